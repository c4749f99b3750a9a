// The main menu's rules pages: two pages of text, a page per piece kind with its moves per tier
// drawn from the pattern table, the promoted pawn, two closing pages; and the swipe hint.
#include "platform/engine.h"
#include "platform/log.h"
#include "rules/authored_data.h"
#include "scene/looks.h"
#include "settings/format.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/piece_moves_view.h"
#include "ui/start_menu.h"
#include "widgets/clickable.h"
#include "widgets/select_button.h"

namespace stackmate {

namespace {

constexpr int FIRST_PIECE_PAGE = 2;
constexpr int PROMOTED_PAGE = 15;
constexpr int PROMOTED_KIND = 13;
constexpr int PIECE_NAME_BASE = 136;  // + page: the piece's name (the king on page 2)
constexpr int PIECE_TEXT_BASE = 121;  // + page: the page's text
constexpr int CLOSING_TEXT_BASE = 120;
constexpr int PROMOTED_TEXT = 220;

const char* const PIECE_PAGE_FORMAT =
    "\n<align=center><size=48><font=\"lumberjack\">{2}</font> <sprite={0}> "
    "<sprite={1}></size></align>\n\n{3}";

void SetText(platform::Node* node, const std::string& text) {
    if (node == nullptr) return;
    if (!node->label) node->label.emplace();
    node->label->text = text;
}

void Show(platform::Node* node, bool on) {
    if (node != nullptr) node->active = on;
}

// The tier selector is left out where every tier moves alike (the king, the fortress on the
// ground) or the moves are borrowed (the captain).
bool HasTierChoice(int page) {
    return page != 2 && page != 4 && page != 6;
}

}  // namespace

void StartMenu::InitTextSprites() {
    platform::Engine& engine = platform::Engine::Get();
    const int skin = engine.preferences->GetInt(Preferences::KEY_PIECE_SKIN);
    piecePictureSet = PieceSetId(skin);
    if (TEXT_PieceRules != nullptr && TEXT_PieceRules->label)
        TEXT_PieceRules->label->pictureSet = piecePictureSet;
    if (pieceSprite != nullptr && pieceSprite->label)
        pieceSprite->label->pictureSet = piecePictureSet;
    if (pieceMoves == nullptr) return;
    pieceMoves->piecePictureSet = piecePictureSet;
    MarkerStyle style;
    if (FindMarkerLook(MarkerKind::Move, engine.preferences->GetInt(Preferences::KEY_MARKER_MOVE),
                       style))
        pieceMoves->markerColor = style.tint;
    // The table of the rules variant last chosen against the computer.
    std::string error;
    const int format = engine.preferences->GetInt(Preferences::KEY_AI_GAMEMODE);
    if (!LoadPatternsForFormat(engine.text->Root(), format, pieceMoves->patterns, error))
        platform::LogError("rules pages: " + error);
}

void StartMenu::RULES_NextPage(int step) {
    if ((step < 0 && RULES_page == 0) || (step > 0 && RULES_page == RULES_MAX_PAGES - 1)) return;
    RULES_page += step;
    const int page = RULES_page;
    SetText(TEXT_PageCounter, Format("{0} / {1}", {static_cast<long long>(page + 1),
                                                   static_cast<long long>(RULES_MAX_PAGES)}));
    Show(BUTTON_Pages_Left, page != 0);
    Show(BUTTON_Pages_Right, page != RULES_MAX_PAGES - 1);

    const bool pieceView = page >= FIRST_PIECE_PAGE && page <= PROMOTED_PAGE;
    Show(TEXT_Rules, !pieceView);
    Show(PANEL_PieceView, pieceView);
    if (!pieceView) {
        SetText(TEXT_Rules, Language::Message(page < FIRST_PIECE_PAGE ? PIECE_TEXT_BASE + page
                                                                      : CLOSING_TEXT_BASE + page));
        return;
    }
    const bool promoted = page == PROMOTED_PAGE;
    const int kind = promoted ? PROMOTED_KIND : page - FIRST_PIECE_PAGE;
    const std::string name =
        Language::Message(promoted ? Language::PIECE_PROMOTED : PIECE_NAME_BASE + page);
    const std::string text = Language::Message(promoted ? PROMOTED_TEXT : PIECE_TEXT_BASE + page);
    SetText(TEXT_PieceRules,
            Format(PIECE_PAGE_FORMAT, {static_cast<long long>(kind),
                                       static_cast<long long>(kind + PIECE_TYPES), name, text}));
    SetText(pieceSprite, Format("<sprite={0}>", {static_cast<long long>(kind)}));
    if (tableSprite != nullptr) {
        if (!tableSprite->material) tableSprite->material.emplace();
        tableSprite->material->floats["_Kind"] = static_cast<float>(kind);
    }
    const bool tiers = promoted || HasTierChoice(page);
    if (SELECT_PieceTier != nullptr) {
        Show(SELECT_PieceTier->text != nullptr ? SELECT_PieceTier->text->Parent() : nullptr, tiers);
        SELECT_PieceTier->SetButton(0);  // also draws the moves of tier 0
    }
}

void StartMenu::ShowPieceMoves(int, int newObjectid) {
    if (tableSprite == nullptr) return;
    if (!tableSprite->material) tableSprite->material.emplace();
    tableSprite->material->floats["_Tier"] = static_cast<float>(newObjectid + 1);
    if (pieceMoves != nullptr)
        pieceMoves->Show(static_cast<int>(tableSprite->material->GetFloat("_Kind")), newObjectid);
}

void StartMenu::EnableSkipSwipe() {
    if (TUTORIAL_Swipe == nullptr) return;
    if (TEXT_TUTORIAL_Swipe != nullptr && TEXT_TUTORIAL_Swipe->label)
        SetText(TEXT_TUTORIAL_Swipe, Format("{0}\n\n<align=\"center\">{1}</align>",
                                            {TEXT_TUTORIAL_Swipe->label->text,
                                             Language::Message(Language::CONTINUE_SWIPE_TUTOR)}));
    if (BUTTON_TUTORIAL_Swipe != nullptr) BUTTON_TUTORIAL_Swipe->SetInteractable(true);
}

void StartMenu::FinishSwipeTutor() {
    platform::Engine& engine = platform::Engine::Get();
    engine.preferences->SetInt(Preferences::KEY_TUTORIAL_SWIPE, 1);
    engine.preferences->Flush();
    // Hidden for good (this runs inside the hint's own button, which must outlive the click).
    Show(TUTORIAL_Swipe, false);
    TUTORIAL_Swipe = nullptr;
    TEXT_TUTORIAL_Swipe = nullptr;
    BUTTON_TUTORIAL_Swipe = nullptr;
}

}  // namespace stackmate
