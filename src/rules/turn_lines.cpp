/*
 * Builds the text of turns and refusals as single lines of blank-separated words and numbers, and
 * flattens marked-up notation into plain text by parsing it and joining the items.
 */
#include "rules/turn_lines.h"

#include "platform/rich_text.h"

namespace stackmate {

// A top piece on tier 1 gives 1 when it is an enemy and 2 when it is an own one. Nothing caps the
// result: an own top on tier 2 gives 3, so callers must rule out full towers.
int LandingTier(const Piece* top, int topTier, int side) {
    if (top == nullptr) return 0;
    return top->owner != side ? topTier : topTier + 1;
}

std::string MoveLine(Vec3i from, Vec2i to, int landingTier) {
    return "move " + std::to_string(from.x) + ' ' + std::to_string(from.y) + ' ' +
           std::to_string(from.z) + ' ' + std::to_string(to.x) + ' ' + std::to_string(to.y) + ' ' +
           std::to_string(landingTier);
}

std::string DropLine(PIECE_TYPE kind, Vec2i square, int landingTier) {
    return "drop " + std::string(PieceTypeName(kind)) + ' ' + std::to_string(square.x) + ' ' +
           std::to_string(square.y) + ' ' + std::to_string(landingTier);
}

std::string RefusalLine(const Refusal& refusal) {
    std::string line = "illegal " + std::string(RefusalName(refusal.reason));
    for (const RefusalDetail& d : refusal.details) {
        line += d.NamesPiece() ? " by " + std::string(PieceTypeName(d.kind)) : " at";
        for (const int v : {d.cell.x, d.cell.y, d.cell.z})
            line += ' ' + std::to_string(v);
    }
    return line;
}

std::string PlainNotation(std::string_view notation) {
    std::string plain;
    const platform::RichText parsed =
        platform::ParseRichText(notation, platform::TextStyle{}, platform::TextAlign::Left);
    for (const platform::RichItem& item : parsed.items) {
        switch (item.kind) {
            case platform::RichItem::Kind::Text:
                plain += item.text;
                break;
            case platform::RichItem::Kind::Sprite:
                // The sprite number holds kind and owner together: with 14 kinds, 15 splits into
                // kind 1 and owner 1.
                plain += PieceTypeName(item.sprite % GetPiecesTypes());
                plain += ':';
                plain += std::to_string(item.sprite / GetPiecesTypes());
                break;
            // A blank keeps the result on one line; at the end it is trimmed below.
            case platform::RichItem::Kind::LineBreak:
                plain += ' ';
                break;
        }
    }
    // The notation of a plain move ends in a blank where a capture's text would stand.
    while (!plain.empty() && plain.back() == ' ')
        plain.pop_back();
    return plain;
}

}  // namespace stackmate
