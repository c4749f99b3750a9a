/*
 * Reviews the current game's replay in the background of play and shows the outcome as a progress
 * strip, a graph, a score bar, an arrow and notes in the move list. Build makes the nodes and
 * hooks Layout to layout changes and Update to each frame. Start hands the replay to review_;
 * Update then polls it, redraws the graph and notes when results arrive, and lets FollowStep show
 * the best turn for the position on the board. turnsShown_ and step_ remember what was last drawn,
 * and resetting them forces a redraw.
 */
#include "ui/review_panel.h"

#include <algorithm>
#include <cstdio>

#include "ai/master/search_text.h"
#include "game/game_manager.h"
#include "game/replay.h"
#include "platform/engine.h"
#include "rules/authored_data.h"
#include "rules/piece_type.h"
#include "rules/player_turns.h"
#include "scene/user_interface.h"
#include "scene/views.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/game_scene_layout.h"
#include "ui/game_scene_nodes.h"
#include "ui/hud_widgets.h"
#include "ui/move_list.h"
#include "ui/study_launch.h"

namespace stackmate {

using platform::Node;
using platform::Rect;

namespace {
constexpr platform::Color FILL{0.20f, 0.42f, 0.75f, 1};
constexpr float PROGRESS_HEIGHT = 30;
constexpr float BUTTON_WIDTH = 96;
constexpr float WIDE_PANEL_HEIGHT = 170;
// Over the reserve's buttons and counts.
constexpr int PANEL_ORDER = kHudOrder + 4;

std::string Percent(double value) {
    char text[16];
    std::snprintf(text, sizeof text, "%.1f", value);
    return text;
}

// A turn short enough to stand beside an entry of the move list: the piece's picture and its
// squares ("<sprite=9> D6-F4", "<sprite=7> *E5" for a drop).
std::string ShortTurn(const master::Move& m, int side) {
    // Side 1's pictures are numbered after all of side 0's, as RegisterPieceSet numbers them, so
    // the side shifts the index by the number of kinds.
    const int kind = m.IsDrop() ? m.dropKind : m.mover;
    const std::string picture = "<sprite=" + std::to_string(kind + GetPiecesTypes() * side) + "> ";
    if (m.IsDrop()) return picture + "*" + SquareName({m.toX, m.toY});
    return picture + SquareName({m.fromX, m.fromY}) + "-" + SquareName({m.toX, m.toY});
}

// "#RRGGBB" of a colour, for a label's markup.
std::string Hex(platform::Color c) {
    // Room for '#', six digits and the ending null. Channels must lie in 0..1, or a value would
    // need more than two digits; fractions are cut, so 0.5 gives 127, written 7F.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", static_cast<int>(c.r * 255),
                  static_cast<int>(c.g * 255), static_cast<int>(c.b * 255));
    return text;
}
}  // namespace

// The frame callback holds this object's address, so it has to be removed before the object goes;
// the engine may already be gone by then.
ReviewPanel::~ReviewPanel() {
    review_.Stop();
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.RemoveAll(this);
}

void ReviewPanel::Build(GameSceneParts& parts, GameManager& game) {
    game_ = &game;
    ui_ = parts.ui;
    views_ = parts.views;
    moveList_ = parts.moveList;
    moveListNode_ = parts.canvas->Find("MoveList");
    limits.movetimeMs = MOVETIME_MS;
    limits.threads = Preferences::MasterThreads();

    root_ = parts.canvas->AddChild("REVIEW_Panel");
    // Over the far side's reserve in a tall window.
    root_->sortingOrder = PANEL_ORDER;
    root_->image.emplace();
    root_->image->tint = kOpaquePanelColor;
    fill_ = root_->AddChild("progress");
    fill_->sortingOrder = PANEL_ORDER + 1;
    fill_->image.emplace();
    fill_->image->tint = FILL;
    text_ = AddLabel(root_, "text", {}, {300, PROGRESS_HEIGHT}, 16, kTextColor);
    text_->sortingOrder = PANEL_ORDER + 2;
    button_ = AddButton(root_, "BUTTON_ReviewStop", "", {}, {BUTTON_WIDTH, PROGRESS_HEIGHT - 4},
                        PANEL_ORDER + 2, [this] {
                            if (review_.Running())
                                Stop();
                            else
                                Start();
                        });
    // Hidden until Start, though the first Layout below already places it.
    root_->active = false;
    graph_.Build(parts.canvas);
    graph_.onSelect = [this](int turn) { GoTo(turn); };
    bar_.Build(parts.canvas);
    arrow_.Build(parts.world);

    // Comes after the graph and bar are built because Layout places them. The direct call covers
    // the layout already in force; the callback covers later ones.
    if (GameSceneLayout* layout = parts.canvas->Get<GameSceneLayout>()) {
        layout->onApplied.push_back([this](const GameLayout& l) { Layout(l); });
        Layout(layout->Current());
    }
    platform::Engine::Get().frames.OnUpdate(this, [this](float) { Update(); });
}

void ReviewPanel::Layout(const GameLayout& l) {
    Rect area;
    if (l.shape == LayoutShape::Wide) {
        const Rect& list = l.moveListAlone;
        // A list 500 high gives the panel 170; one 300 high gives it 135, so the panel takes less
        // than half of a short list.
        const float height = std::min(WIDE_PANEL_HEIGHT, list.height * 0.45f);
        area = {list.x, Top(list) - height, list.width, height};
        // The move list keeps the rest of its area.
        if (moveListNode_ != nullptr && moveList_ != nullptr) {
            // Without a review the list has its whole area; with one, a list 500 high keeps 500 -
            // 170 - 4 = 326.
            const Rect rest{list.x, list.y, list.width, list.height - height - 4};
            moveListNode_->localPosition = Centre(shown_ ? rest : list);
            moveList_->Resize({(shown_ ? rest : list).width / l.sideScale,
                               (shown_ ? rest : list).height / l.sideScale});
        }
    } else {
        // The band between the board and the far side's name, over its reserve.
        area = {Left(l.screen), Top(l.board) + 1, l.screen.width,
                Bottom(l.player[1]) - Top(l.board) - 2};
    }
    progressArea_ = {area.x, Top(area) - PROGRESS_HEIGHT, area.width, PROGRESS_HEIGHT};
    root_->localPosition = Centre(progressArea_);
    root_->image->size = {progressArea_.width, progressArea_.height};
    // Children are placed from the strip's middle. In a strip 400 wide the text is 296 wide and
    // spans -196 to 100, and the button spans 100 to 196, leaving 4 at each end.
    const float textWidth = progressArea_.width - BUTTON_WIDTH - 8;
    text_->localPosition = {-progressArea_.width / 2 + textWidth / 2 + 4, 0, 0};
    text_->label->size = {textWidth, PROGRESS_HEIGHT};
    button_->localPosition = {progressArea_.width / 2 - BUTTON_WIDTH / 2 - 4, 0, 0};
    graph_.Place({area.x, area.y, area.width, area.height - PROGRESS_HEIGHT - 2});
    bar_.Place(l);
    // The fill's width follows from progressArea_, so it is worked out again for the new size.
    ShowProgress();
}

void ReviewPanel::Start() {
    std::string error;
    ReviewGame game;
    const std::optional<AuthoredRules> rules =
        LoadAuthoredRules(platform::Engine::Get().text->Root(), error);
    // Either loading step can refuse; its error goes into the message and a review already on show
    // is left as it was.
    if (!rules || !LoadReviewGame(ReplayOfGame(*game_), "review", *rules, game, error)) {
        if (ui_ != nullptr)
            ui_->ShowMessage(Format(Language::Message(Language::REVIEW_REFUSED), {error}));
        return;
    }
    // Stepping back through the replay is no undo of a game: it is always allowed here.
    game_->SetCanUndo(true);
    review_.Start(std::move(game), limits);
    turnsShown_ = 0;
    // No game has -1 turns, so the next FollowStep is sure to draw.
    step_ = -1;
    if (!shown_) {
        // Set before Layout, which reads it to decide whether the move list gives up room.
        shown_ = true;
        if (GameSceneLayout* layout = root_->Parent()->Get<GameSceneLayout>())
            Layout(layout->Current());
    }
    root_->active = true;
    graph_.SetActive(true);
    // A game of n turns has n + 1 positions, hence the minus one.
    graph_.SetTurns({}, review_.Positions() - 1);
    ShowNotes();
    ShowProgress();
}

void ReviewPanel::Stop() {
    review_.Stop();
    // Updates at once so that the button and text change without waiting for the next frame; the
    // panel stays open.
    Update();
}

void ReviewPanel::Update() {
    if (!shown_) {
        // A finished game opened for its review starts at once.
        GameSettings* settings = GameSettings::instance;
        if (settings != nullptr && settings->review && game_->GetReplay() != nullptr &&
            game_->GetReplay()->HasMoves()) {
            // Cleared before Start so that a refused review is not tried again every frame.
            settings->review = false;
            Start();
        }
        return;
    }
    if (review_.Poll() || review_.Turns().size() != turnsShown_) {
        turnsShown_ = review_.Turns().size();
        graph_.SetTurns(review_.Turns(), review_.Positions() - 1);
        ShowNotes();
        // New results may cover the position on the board, so FollowStep must draw it again even
        // though the step is the same.
        step_ = -1;
    }
    ShowProgress();
    FollowStep();
}

void ReviewPanel::ShowProgress() {
    // Layout calls this before any review has started, when there is nothing to show.
    if (root_ == nullptr || !shown_) return;
    // At least 1, so that the division holds with no positions.
    const int positions = std::max(1, review_.Positions());
    const double done = static_cast<double>(review_.Searched()) / positions;
    // With 10 of 40 positions searched and a strip 400 wide, the fill is 100 wide and centred at
    // -150, which keeps its left edge on the strip's.
    fill_->image->size = {static_cast<float>(done) * progressArea_.width, progressArea_.height};
    fill_->localPosition = {-progressArea_.width / 2 + fill_->image->size.x / 2, 0, 0};
    const bool running = review_.Running();
    fill_->active = running;
    std::string text;
    if (review_.Complete()) {
        const auto white = master::Summarise(review_.Turns(), 0);
        const auto black = master::Summarise(review_.Turns(), 1);
        text = Format(Language::Message(Language::REVIEW_ACCURACY),
                      {Percent(white.accuracy), Percent(black.accuracy)});
    } else {
        text = Format(Language::Message(Language::REVIEW_PROGRESS),
                      {static_cast<long long>(review_.Searched()),
                       static_cast<long long>(review_.Positions())});
    }
    text_->label->text = text;
    if (Node* face = button_->Find("text"); face != nullptr && face->label)
        face->label->text = Language::Message(running ? Language::REVIEW_STOP : Language::REVIEW);
}

void ReviewPanel::ShowNotes() {
    if (moveList_ == nullptr) return;
    std::vector<std::string> notes;
    for (const master::TurnReview& t : review_.Turns()) {
        const char* mark = ClassMark(t.turnClass);
        if (mark[0] == '\0') {
            // An empty note holds the place of an unmarked turn, so that later notes stay beside
            // their own entries.
            notes.emplace_back();
            continue;
        }
        notes.push_back('<' + Hex(ClassColour(t.turnClass)) + ">" + mark + "</color> (" +
                        ShortTurn(t.best, t.side) + ")");
    }
    moveList_->SetNotes(std::move(notes));
}

void ReviewPanel::FollowStep() {
    // The number of turns made is also the index of the next turn's review: after 3 turns,
    // turns[3] judges the fourth.
    const int step = static_cast<int>(game_->Turns().size());
    if (step == step_) return;
    step_ = step;
    graph_.SetCurrent(step);
    const auto& turns = review_.Turns();
    const int footSide = views_ != nullptr && views_->view2 ? 1 : 0;
    if (step < static_cast<int>(turns.size())) {
        // The position before turn step + 1: its best turn and score.
        const master::TurnReview& next = turns[static_cast<size_t>(step)];
        arrow_.Show(next.best);
        const double mover = master::WinProbability(next.bestScore);
        // The bar takes side 0's share, so side 1's chance is turned round: 0.7 for side 1 shows
        // as 0.3.
        bar_.Show(next.side == 0 ? mover : 1 - mover, footSide);
        if (ui_ != nullptr && !game_->IsAnimating())
            ui_->ShowMessage(Format(Language::Message(Language::BEST_TURN),
                                    {master::TurnLogNotation(next.best, next.side) + "  " +
                                     master::FormatScore(next.bestScore)}));
    } else if (step > 0 && step == static_cast<int>(turns.size()) && review_.Complete()) {
        // After the last turn there is no next one to advise, so only the bar stays, taken from
        // the last turn's review; step > 0 ensures that there is one.
        arrow_.Hide();
        bar_.Show(SideZeroShare(turns.back()), footSide);
    } else {
        // The position has no result yet, or the review was stopped before reaching it.
        arrow_.Hide();
        bar_.Hide();
    }
}

void ReviewPanel::GoTo(int turn) {
    // The cast gives null when the game has no replay or one of another type, and the pick then
    // does nothing. The arrow and bar follow in a later Update, once the number of turns has
    // changed.
    if (auto* replay = dynamic_cast<Replay*>(game_->GetReplay())) replay->GoTo(turn);
}

}  // namespace stackmate
