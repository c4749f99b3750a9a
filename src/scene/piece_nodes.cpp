/*
 * Keeps one drawn node per piece and brings the nodes in line with the game on each Sync. The
 * pieces and cells come from the controller, or from a past position while one is set. A piece is
 * held, parked, travelling, settling or at rest, and Sync tests for them in that order. An entry's
 * `drawn` position, in board units, carries over from frame to frame, so a piece that changes
 * state moves on from where it was last seen.
 */
#include "scene/piece_nodes.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "game/game_controller.h"
#include "platform/engine.h"
#include "scene/board_space.h"
#include "scene/looks.h"

namespace stackmate {

using platform::Node;

namespace {

// How many tiers a travelling piece is drawn above its origin.
constexpr float TRAVEL_LIFT = 3;
// A settling piece this close to its cell (board units) is put on it.
constexpr float SETTLED = 0.02f;

}  // namespace

PieceNodes::~PieceNodes() {
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
}

PieceNodes::Entry* PieceNodes::Find(const Piece* piece) {
    for (Entry& e : entries_)
        if (e.piece == piece) return &e;
    return nullptr;
}

const PieceNodes::Entry* PieceNodes::Find(const Piece* piece) const {
    for (const Entry& e : entries_)
        if (e.piece == piece) return &e;
    return nullptr;
}

// Adding a piece twice returns its existing node. A new node stays inactive until Sync finds its
// piece on the board or held.
Node* PieceNodes::Add(const Piece* piece) {
    if (piece == nullptr || parent == nullptr) return nullptr;
    if (Entry* existing = Find(piece)) return existing->node;
    Node* node = parent->AddChild("piece_" + std::to_string(piece->id));
    node->image.emplace();
    node->image->size = {pieceSize, pieceSize};
    node->active = false;
    // Stored before ApplySkin, which looks the entry up. The -1 is the travel step of a piece that
    // is not travelling.
    entries_.push_back({piece, node, {}, -1});
    ApplySkin(piece);
    return node;
}

Node* PieceNodes::NodeOf(const Piece* piece) const {
    const Entry* e = Find(piece);
    return e != nullptr ? e->node : nullptr;
}

void PieceNodes::ApplySkin(const Piece* piece) {
    if (const Entry* e = Find(piece))
        e->node->image->picture = PiecePictureId(skin, piece->PictureIndex());
}

void PieceNodes::Follow(Entry& e, const PieceTravel* travel, bool view2) const {
    if (travel != nullptr && travel->piece == e.piece) {
        // Lifted above the other pieces, then eased towards the landing cell: each frame
        // covers the travel's progress of what is left.
        // A piece let go from a drag starts where it was dropped.
        if (e.travelStep < 0) {
            // A settling piece keeps its drawn position and travels on from there. Any other
            // starts lifted above the move's first cell.
            if (!e.settling) {
                e.drawn = DrawnPosition({travel->from.x, travel->from.y}, travel->from.z, view2);
                e.drawn.z += TRAVEL_LIFT;
            }
            // Cleared so that the piece goes straight onto its cell once the travel ends, instead
            // of settling a second time.
            e.settling = false;
            e.travelStep = 0;
        }
        // Eases once per travel step, however often Sync runs within it. At a progress of 0.5, a
        // distance of 4 shrinks to 2, then 1.
        if (travel->step != e.travelStep) {
            const platform::Vec3 target =
                DrawnPosition({travel->to.x, travel->to.y}, travel->to.z, view2);
            e.drawn = platform::Lerp(e.drawn, target, travel->progress);
            e.travelStep = travel->step;
        }
        return;
    }
    e.travelStep = -1;
    const std::optional<Vec3i> cell = ShownCell(e.piece);
    if (!cell) return;
    const platform::Vec3 target = DrawnPosition({cell->x, cell->y}, cell->z, view2);
    if (e.settling) {
        e.drawn = platform::Lerp(e.drawn, target, SETTLE_STEP);
        const platform::Vec3 d{target.x - e.drawn.x, target.y - e.drawn.y, target.z - e.drawn.z};
        // Sums the three axis distances: 0.01 off on each axis gives 0.03, which is above 0.02, so
        // the piece keeps settling.
        e.settling = std::abs(d.x) + std::abs(d.y) + std::abs(d.z) > SETTLED;
        if (e.settling) return;
    }
    e.drawn = target;
}

// Until the past position is cleared, ShownPieces and ShownCell answer from it and not from the
// controller. An empty list still counts as a past position, one with no pieces.
void PieceNodes::ShowPast(std::vector<PieceCell> cells) {
    past_ = std::move(cells);
}

std::vector<const Piece*> PieceNodes::ShownPieces() const {
    std::vector<const Piece*> pieces;
    if (past_) {
        for (const PieceCell& c : *past_)
            pieces.push_back(c.piece);
        return pieces;
    }
    const std::vector<Piece*> live = controller->BoardPieces();
    return {live.begin(), live.end()};
}

std::optional<Vec3i> PieceNodes::ShownCell(const Piece* piece) const {
    if (!past_) return controller->CellOf(piece);
    for (const PieceCell& c : *past_)
        if (c.piece == piece) return c.cell;
    return std::nullopt;
}

void PieceNodes::Hold(const Piece* piece, platform::Vec3 world) {
    if (piece == nullptr) return;
    // Lets go of the former piece before heldAt_ is overwritten, because Release takes the drop
    // point from it. Holding the same piece again just moves it.
    if (held_ != piece) Release();
    if (Find(piece) == nullptr && Add(piece) == nullptr) return;
    held_ = piece;
    heldAt_ = world;
}

// Ends a hold. With `park` the piece stays at the drop point until Unpark; without it, Sync eases
// it to its cell or hands it to a travel that starts there. With nothing held this does nothing,
// as no entry has a null piece.
void PieceNodes::Release(bool park) {
    Entry* e = Find(held_);
    held_ = nullptr;
    if (e == nullptr) return;
    // From the point where it was let go, lifted as a travelling piece is.
    const platform::Vec3 board = WorldToBoard(heldAt_);
    e->drawn = {board.x, board.y, TRAVEL_LIFT};
    e->settling = !park;
    e->parked = park;
    e->travelStep = -1;
}

void PieceNodes::Unpark() {
    for (Entry& e : entries_)
        if (e.parked) {
            e.parked = false;
            e.settling = true;
        }
}

void PieceNodes::ShowHeld(Entry& e) {
    Node* node = e.node;
    node->active = true;
    node->localPosition = {heldAt_.x, heldAt_.y, 0};
    node->localRotation = controller->PieceRotation(e.piece);
    node->sortingOrder = HELD_ORDER;
    node->localScale = {HELD_SCALE, HELD_SCALE, 1};
    ShowHeight(node, 0);
}

void PieceNodes::Sync() {
    if (controller == nullptr) return;
    const std::vector<const Piece*> onBoard = ShownPieces();
    for (const Piece* piece : onBoard)
        if (Find(piece) == nullptr) Add(piece);
    // A past position stands still: no move travels in it.
    const PieceTravel* travel = past_ ? nullptr : controller->Travel();
    const bool view2 = controller->SecondSideView();
    // The highest tier on each square: its piece is the tower's top and shows the height.
    std::array<int, TOWER_SQUARES> topTier;
    // -1 marks a square without pieces, so a piece on tier 0 already counts as higher.
    topTier.fill(-1);
    for (const Piece* piece : onBoard)
        if (const std::optional<Vec3i> cell = ShownCell(piece)) {
            if (const int at = SquareIndex(*cell); at >= 0)
                topTier[at] = std::max(topTier[at], cell->z);
        }
    for (Entry& e : entries_) {
        Node* node = e.node;
        // Tested before the board check, so a held piece is drawn even when it is not among the
        // shown pieces.
        if (e.piece == held_) {
            ShowHeld(e);
            continue;
        }
        if (e.parked) {
            node->active = true;
            node->localPosition = BoardToWorld(e.drawn);
            // Ten orders per tier: a piece parked at the lift of 3 gets 20 + 30 = 50.
            node->sortingOrder = 20 + static_cast<int>(std::lround(e.drawn.z * 10));
            node->localScale = {1, 1, 1};
            continue;
        }
        node->active = std::find(onBoard.begin(), onBoard.end(), e.piece) != onBoard.end();
        if (!node->active) {
            e.settling = false;  // a reserve piece put back comes in afresh
            continue;
        }
        Follow(e, travel, view2);
        node->localPosition = BoardToWorld(e.drawn);
        node->localRotation = controller->PieceRotation(e.piece);
        // Tiers are drawn bottom up; a lifted (moving) piece above every tower.
        node->sortingOrder = 20 + static_cast<int>(std::lround(e.drawn.z * 10));
        // Higher tiers are drawn a little smaller so the tower below stays visible.
        const float tier = std::clamp(e.drawn.z, 0.0f, 2.0f);
        // Tier 0 is drawn at 1, tier 1 at 0.88 and tier 2 or higher at 0.76. The floor makes the
        // size change in steps while a piece moves between tiers.
        const float scale = 1.0f - 0.12f * std::floor(tier);
        node->localScale = {scale, scale, 1};
        const std::optional<Vec3i> cell = ShownCell(e.piece);
        const int at = cell ? SquareIndex(*cell) : -1;
        // Only the top piece of a tower of two or more gets a height: on tier 2 it shows 3. A lone
        // piece on tier 0 passes 0, which hides its badge.
        const bool top = at >= 0 && topTier[at] == cell->z && cell->z > 0;
        ShowHeight(node, top ? cell->z + 1 : 0);
    }
}

// Numbers the squares column by column, so (2, 3) becomes 2 * TOWER_SIDE + 3. Cells outside give
// -1, which callers must check before indexing topTier.
int PieceNodes::SquareIndex(Vec3i cell) {
    if (cell.x < 0 || cell.y < 0 || cell.x >= TOWER_SIDE || cell.y >= TOWER_SIDE) return -1;
    return cell.x * TOWER_SIDE + cell.y;
}

// The badge is made the first time a height of 2 or more is needed and is hidden, not removed,
// below that. It is looked up as the node's first child, so no other child may be added before it.
void PieceNodes::ShowHeight(Node* node, int height) {
    Node* badge = node->ChildCount() > 0 ? node->Child(0) : nullptr;
    if (height < 2) {
        if (badge != nullptr) badge->active = false;
        return;
    }
    if (badge == nullptr) {
        badge = node->AddChild("height");
        badge->localPosition = {pieceSize * 0.36f, pieceSize * 0.36f, 0};
        badge->image.emplace();
        badge->image->picture = HEIGHT_BADGE_PICTURE;
        badge->image->size = {pieceSize * 0.34f, pieceSize * 0.34f};
        badge->label.emplace();
        badge->label->fontSize = pieceSize * 0.26f;
        badge->label->size = {pieceSize * 0.34f, pieceSize * 0.34f};
        badge->label->align = platform::TextAlign::Center;
        badge->label->color = {1, 1, 1, 1};
    }
    badge->active = true;
    // Half a tier above its own piece: a badge on tier 1 gets 35, still below a tier 2 piece at
    // 40. The node's own order must therefore be set before this call.
    badge->sortingOrder = node->sortingOrder + 5;
    badge->label->text = std::to_string(height);
}

}  // namespace stackmate
