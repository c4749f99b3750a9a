#include "scene/table.h"

#include <algorithm>

#include "game/game_controller.h"
#include "platform/engine.h"
#include "rules/player_turns.h"
#include "scene/board_space.h"
#include "scene/looks.h"
#include "scene/piece_nodes.h"
#include "scene/user_interface.h"
#include "settings/refusal_text.h"
#include "settings/turn_notation.h"

namespace stackmate {

namespace {

constexpr Vec2i kExcluded{-1, -1};
constexpr const char* HIDE_REFUSAL_TIMER = "HideRefusal";

}  // namespace

Table::~Table() {
    if (platform::Engine::HasCurrent()) platform::Engine::Get().timers.CancelAll(this);
}

Vec2i Table::CoordCalculator(const platform::Vec3& boardPoint) const {
    return SquareOf(boardPoint);
}

Vec2i Table::CoordCalculator(platform::Vec2 screen, platform::Vec2 screenSize) const {
    if (cam == nullptr) return kExcluded;
    return SquareOf(WorldToBoard(cam->ScreenToWorld(screen, screenSize)));
}

bool Table::Contains(Vec2i square) const {
    return std::find(positions.begin(), positions.end(), square) != positions.end();
}

void Table::OnTouch(const platform::Vec3& boardPoint) {
    if (controller == nullptr) return;
    if (controller->Mode() == REPLAY) {
        REPLAY_OnMouseDown(boardPoint);
        return;
    }
    HandleTouch(CoordCalculator(boardPoint));
}

void Table::HandleTouch(Vec2i square) {
    if (!IsOnBoard(square, controller->Tiles())) return;
    if (tipsOn) HideTips();
    Piece* piece = controller->GetPiece(square);

    if (selected == nullptr) {
        // A target of the previewed piece, entered while the other side's move is animated,
        // is kept for when the turn comes; at another time the rules say why it is not played.
        if (KeepPreviewMove(square)) return;
        if (movesPreview != nullptr && Contains(square) && ShowRefusal(movesPreview, square)) {
            HideSelectMarker();
            HideMoves();
            movesPreview = nullptr;
            return;
        }
        // A touch on an empty square that is no target cancels a kept move.
        if (piece == nullptr && !Contains(square) && controller->CancelKeptMove()) {
            if (pieceNodes != nullptr) pieceNodes->Unpark();
            HideSelectMarker();
            HideMoves();
            movesPreview = nullptr;
            return;
        }
        if (piece != nullptr) {
            if (!controller->CanMakeMove(piece->owner)) {
                if (piece == movesPreview) {
                    HideSelectMarker();
                    HideMoves();
                    movesPreview = nullptr;
                    return;
                }
                movesPreview = piece;
            } else {
                selected = piece;
                selectedFromReserve = false;
                movesPreview = nullptr;
            }
            ShowStack(square);
            ShowSelectMarker(square);
            ShowMoves(piece);
            // A piece of the side to move with no turn at all says why.
            if (movesPreview == nullptr && positions.empty()) ShowRefusal(piece, kExcluded);
        } else if (movesPreview != nullptr) {
            HideSelectMarker();
            HideMoves();
            movesPreview = nullptr;
        }
        return;
    }

    if (piece != nullptr && piece == selected) {
        Deselect();
        return;
    }
    if (Choose(square)) return;
    // An excluded square says why and keeps the selection; any other square drops it and is
    // touched again (another piece is selected or previewed). A square the piece may not go to
    // that holds no piece of its side says why.
    Piece* mover = selected;
    if (Contains(square) || Contains(kExcluded)) {
        ShowRefusal(mover, square);
        return;
    }
    const bool ownPiece = piece != nullptr && piece->owner == mover->owner;
    if (!Deselect()) return;
    HandleTouch(square);
    if (!ownPiece) ShowRefusal(mover, square);
}

bool Table::IsChoosable(Vec2i square) const {
    return controller != nullptr && IsOnBoard(square, controller->Tiles()) &&
           Contains(square) != Contains(kExcluded);
}

bool Table::Choose(Vec2i square) {
    if (selected == nullptr || !IsChoosable(square)) return false;
    if (!controller->MovePiece(selected, square, false)) return false;
    // An animated move hands the turn over when it lands; until then nothing stays selected,
    // so that the next side's touches preview (and may keep) its own moves.
    if (selected != nullptr && controller->Travel() != nullptr) {
        HideMoves();
        HideSelectMarker();
        SelectNothing();
    }
    return true;
}

bool Table::KeepPreviewMove(Vec2i square) {
    if (movesPreview == nullptr || !IsChoosable(square)) return false;
    // One move is kept: the piece of one kept before goes back to its place.
    if (pieceNodes != nullptr) pieceNodes->Unpark();
    if (!controller->QueueMove(movesPreview, square)) return false;
    HideMoves();
    ShowSelectMarker(square);
    movesPreview = nullptr;
    return true;
}

void Table::REPLAY_OnMouseDown(const platform::Vec3& boardPoint) {
    if (controller->IsAutoPlay()) return;
    const Vec2i square = CoordCalculator(boardPoint);
    HideTips();
    HideMoves();
    if (!IsOnBoard(square, controller->Tiles())) return;
    Piece* piece = controller->GetPiece(square);
    if (piece == nullptr) return;
    ShowStack(square);
    ShowSelectMarker(square);
    positions = controller->CalculateMoves(piece);
    MARKER_SetMarkers();
}

bool Table::SpawnPiece(int player, int element) {
    if (controller == nullptr) return false;
    if (selected != nullptr) {
        HideMoves();
        if (HoldsUnplacedReservePiece()) {
            controller->CancelSpawn(selected);
            SelectNothing();
            return false;
        }
        // A board piece gives way to the reserve piece; its marker goes with it.
        HideSelectMarker();
        SelectNothing();
    }
    if (!controller->CanSpawn(player)) return false;
    Piece* piece = controller->SelectPiece(player, element);
    if (piece == nullptr) {
        SelectNothing();
        return false;
    }
    positions = controller->CalculateSpawnPositions(piece);
    if (positions.empty()) {
        controller->CancelSpawn(piece);
        return false;
    }
    selected = piece;
    selectedFromReserve = true;
    if (!Contains(kExcluded)) MARKER_SetMarkers();
    return true;
}

bool Table::Deselect() {
    // The hand-over (or an undo) settles the kept move: its waiting piece moves on.
    if (pieceNodes != nullptr) pieceNodes->Unpark();
    if (controller != nullptr && !controller->CanDeselect(selected)) return false;
    HideSelectMarker();
    HideMoves();
    if (selected == nullptr) return false;
    if (HoldsUnplacedReservePiece()) controller->CancelSpawn(selected);
    SelectNothing();
    return true;
}

void Table::ReleaseReservePiece() {
    if (!HoldsUnplacedReservePiece()) return;
    HideSelectMarker();
    HideMoves();
    controller->CancelSpawn(selected);
    SelectNothing();
}

bool Table::HoldsUnplacedReservePiece() const {
    // Once placed, the reserve piece stands on the board and stays there.
    return controller != nullptr && selected != nullptr && selectedFromReserve &&
           !controller->IsOnBoard(selected);
}

void Table::SelectNothing() {
    selected = nullptr;
    selectedFromReserve = false;
}

void Table::ShowMoves(Piece* piece) {
    positions = controller->CalculateMoves(piece);
    if (positions.empty()) {
        SelectNothing();
        HideSelectMarker();
        return;
    }
    if (showMoves) MARKER_SetMarkers();
}

void Table::HideMoves() {
    MARKER_moves.Hide();
    positions.clear();
}

std::vector<Vec2i> Table::SquaresOf(const std::vector<Piece*>& pieces) const {
    std::vector<Vec2i> squares;
    if (controller == nullptr) return squares;
    squares.reserve(pieces.size());
    for (const Piece* piece : pieces)
        if (const std::optional<Vec3i> cell = controller->CellOf(piece))
            squares.push_back({cell->x, cell->y});
    return squares;
}

void Table::ShowMoves() {
    if (tipsOn) {
        HideTips();
        return;
    }
    if (controller == nullptr) return;
    const std::vector<Piece*> movable = controller->GetMoves();
    if (movable.empty()) return;
    Deselect();
    tipsOn = true;
    // Marks on the pieces themselves: drawn as on a stack, around each piece.
    const std::vector<Vec2i> squares = SquaresOf(movable);
    MARKER_moves.Show(squares, std::vector<MarkerTarget>(squares.size(), MarkerTarget::Stack));
}

void Table::HideTips() {
    MARKER_moves.Hide();
    tipsOn = false;
}

void Table::ShowSelectMarker(Vec2i position) {
    if (MARKER_select != nullptr) PlaceMarker(MARKER_select, position);
}

void Table::HideSelectMarker() {
    if (MARKER_select == nullptr) return;
    MARKER_select->localPosition = BoardToWorld(MARKER_selectOriginalPosition);
    MARKER_select->active = false;
}

void Table::MARKER_SetMarkers() {
    std::vector<Vec2i> squares;
    std::vector<MarkerTarget> targets;
    squares.reserve(positions.size());
    targets.reserve(positions.size());
    const Piece* mover = selected != nullptr ? selected : movesPreview;
    for (Vec2i p : positions) {
        if (p == kExcluded) continue;
        squares.push_back(p);
        targets.push_back(TargetOf(mover, p));
    }
    MARKER_moves.Show(squares, targets);
}

MarkerTarget Table::TargetOf(const Piece* mover, Vec2i square) const {
    if (controller == nullptr || mover == nullptr || !IsOnBoard(square, controller->Tiles()))
        return MarkerTarget::Empty;
    const std::vector<Piece*> stack = controller->GetStack(square);
    if (stack.empty()) return MarkerTarget::Empty;
    return stack.back()->owner == mover->owner ? MarkerTarget::Stack : MarkerTarget::Capture;
}

void Table::ShowAttacked(const std::vector<Piece*>& pieces) {
    MARKER_attacked.Show(SquaresOf(pieces));
}

void Table::HideAttacks() {
    MARKER_attacked.Hide();
}

void Table::ShowLastMove(Vec2i pos1, Vec2i pos2) {
    if (MARKERS_lastMove[0] != nullptr) PlaceMarker(MARKERS_lastMove[0], pos1);
    if (MARKERS_lastMove[1] == nullptr) return;
    if (pos2 == kExcluded)
        ParkMarker(MARKERS_lastMove[1]);
    else
        PlaceMarker(MARKERS_lastMove[1], pos2);
}

void Table::HideLastMove() {
    for (platform::Node* marker : MARKERS_lastMove)
        if (marker != nullptr) ParkMarker(marker);
}

std::string Table::StackText(Vec2i coords) const {
    if (controller == nullptr || !IsOnBoard(coords, controller->Tiles())) return "";
    const std::vector<Piece*> stack = controller->GetStack(coords);
    if (stack.empty()) return "";
    // Each piece as the notation writes a piece on its square and tier, from the ground up.
    std::string text;
    for (size_t i = 0; i < stack.size(); ++i) {
        if (i > 0) text += "  ";
        text += PieceNotation(stack[i]->PictureIndex(), {coords.x, coords.y, static_cast<int>(i)});
    }
    return text;
}

void Table::ShowStack(Vec2i coords) {
    const std::string text = StackText(coords);
    if (!text.empty() && ui != nullptr) ui->ShowMessage(text);
}

bool Table::ShowRefusal(const Piece* piece, Vec2i square) {
    if (controller == nullptr || piece == nullptr) return false;
    const Refusal refusal = controller->WhyRefused(piece, square);
    if (!refusal.Refused()) return false;
    if (ui != nullptr) ui->ShowMessage(RefusalText(refusal, *piece, controller->CellOf(piece)));
    // The square asked about and what the reason names; for a piece without any turn, the
    // square its reason concerns when it names nothing else (a full tower).
    std::vector<Vec2i> squares;
    const bool asked = IsOnBoard(square, controller->Tiles());
    if (IsOnBoard(refusal.at, controller->Tiles()) && (asked || refusal.details.empty()))
        squares.push_back(refusal.at);
    for (const RefusalDetail& detail : refusal.details)
        squares.push_back({detail.cell.x, detail.cell.y});
    MARKER_refused.Show(squares);
    if (platform::Engine::HasCurrent())
        platform::Engine::Get().timers.Schedule(this, HIDE_REFUSAL_TIMER, REFUSAL_SECONDS,
                                                [this] { HideRefusal(); });
    return true;
}

void Table::HideRefusal() {
    MARKER_refused.Hide();
}

void Table::ShowKeptMove(const Piece* piece, Vec2i square) {
    if (piece == nullptr || controller == nullptr) {
        MARKER_kept.Hide();
        return;
    }
    std::vector<Vec2i> squares;
    if (const std::optional<Vec3i> cell = controller->CellOf(piece))
        squares.push_back({cell->x, cell->y});
    squares.push_back(square);
    MARKER_kept.Show(squares);
}

void Table::CustomiseMarkers() {
    if (!platform::Engine::HasCurrent()) return;
    const platform::PreferenceStore& prefs = *platform::Engine::Get().preferences;
    MarkerStyle style;
    if (FindMarkerLook(MarkerKind::Select, prefs.GetInt("MarkerSelect"), style)) {
        // A look without a picture of its own draws the scene's selection picture.
        if (style.picture.empty()) style.picture = TEXTURE_select;
        ApplyMarkerStyle(MARKER_select, style);
    }
    if (FindMarkerLook(MarkerKind::LastMove, prefs.GetInt("MarkerLastMove"), style))
        for (platform::Node* marker : MARKERS_lastMove)
            ApplyMarkerStyle(marker, style);
    if (FindMarkerLook(MarkerKind::Move, prefs.GetInt("MarkerMove"), style))
        MARKER_moves.SetStyle(style);
    if (FindMarkerLook(MarkerKind::Attacked, prefs.GetInt("MarkerAttacked"), style))
        MARKER_attacked.SetStyle(style);
}

}  // namespace stackmate
