#include <algorithm>
#include <cmath>
#include <utility>

#include "game/game_manager.h"
#include "platform/engine.h"
#include "platform/fps_manager.h"
#include "platform/log.h"
#include "rules/rules_constants.h"
#include "rules/turn_lines.h"
#include "settings/format.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/sound_manager.h"
#include "settings/turn_notation.h"

namespace stackmate {

namespace {

void PlaySound(int sfx) {
    if (SoundManager::instance != nullptr) SoundManager::instance->PlaySFX(sfx);
}

}  // namespace

bool GameManager::MovePiece(Piece* piece, Vec2i newPos, bool skipAnim) {
    return ApplyMove(piece, newPos, skipAnim);
}

bool GameManager::CanEnterMoveFor(const Piece* piece) const {
    if (piece == nullptr) return false;
    const PieceContainer container = ContainerOf(piece);
    if (container == PieceContainer::BOARD) return true;
    if (container != PieceContainer::UNPLACED || piece->type < PAWN || piece->type >= RESERVE_KINDS)
        return false;
    const auto& queue = state_.unassignedPieces[piece->owner].unassigned[piece->type];
    return std::find(queue.begin(), queue.end(), piece) != queue.end();
}

bool GameManager::AwaitsRemoteTurn() const {
    return Mode() == ONLINE && MULTIPLAYER_id >= 0 && Player() != MULTIPLAYER_id;
}

bool GameManager::CanQueueMove(const Piece* piece) const {
    if (piece == nullptr || Mode() == REPLAY || State() != FREE_MOVES) return false;
    // While a move is animated, the side that moves next; online, while the opponent thinks,
    // the local side (a premove). Only a person at this device keeps a move.
    int next = -1;
    if (ANIM_movePiece != 0)
        next = OtherPlayer(Player());
    else if (AwaitsRemoteTurn())
        next = MULTIPLAYER_id;
    else
        return false;
    if (piece->owner != next || HasComputer(next) || (Mode() == ONLINE && next != MULTIPLAYER_id))
        return false;
    return CanEnterMoveFor(piece);
}

bool GameManager::QueueMove(Piece* piece, Vec2i newPos) {
    if (piece == nullptr) return false;
    // Just after the animation, the side that may move now has its move played at once.
    const bool playNow = ANIM_movePiece == 0 && state_.live.game_type != REPLAY &&
                         state_.live.game_state == FREE_MOVES && CanMakeMove(piece->owner) &&
                         CanEnterMoveFor(piece);
    if (!playNow && !CanQueueMove(piece)) return false;
    queuedMove = {piece, newPos, ContainerOf(piece) != PieceContainer::BOARD};
    if (playNow) {
        ApplyQueuedMove();
        return true;
    }
    Notify(&GameObserver::OnKeptMove, static_cast<const Piece*>(piece), newPos);
    if (AwaitsRemoteTurn()) Notify(&GameObserver::OnInfo, PremoveText(*piece, newPos));
    return true;
}

std::string GameManager::PremoveText(const Piece& piece, Vec2i to) const {
    const Piece* top = state_.live.GetPiece(to);
    const int topTier = state_.live.GetTowerTier(to);
    const int landing = LandingTier(top, topTier, piece.owner);
    std::string notation;
    if (const std::optional<Vec3i> from = state_.live.Find(&piece))
        notation = TurnNotation(MOVE, piece.PictureIndex(), *from, {to.x, to.y, landing}, 0);
    else
        notation = TurnNotation(NEW_PIECE, piece.PictureIndex(), {to.x, to.y, topTier + 1}, {}, 0);
    return stackmate::Format(Language::Message(Language::PREMOVE), {notation});
}

bool GameManager::CancelKeptMove() {
    if (queuedMove.piece == nullptr) return false;
    queuedMove = {};
    Notify(&GameObserver::OnKeptMove, static_cast<const Piece*>(nullptr), Vec2i{-1, -1});
    // The info line told of the premove: it tells that it is gone.
    if (AwaitsRemoteTurn())
        Notify(&GameObserver::OnInfo, Language::Message(Language::PREMOVE_CANCELLED));
    return true;
}

Piece* GameManager::PeekReservePiece(int side, int type) const {
    if (side < 0 || side > 1 || type < PAWN || type >= RESERVE_KINDS) return nullptr;
    const auto& queue = state_.unassignedPieces[side].unassigned[type];
    return queue.empty() ? nullptr : queue.front();
}

void GameManager::ApplyQueuedMove() {
    const QueuedMove move = std::exchange(queuedMove, {});
    if (move.piece == nullptr) return;
    Notify(&GameObserver::OnKeptMove, static_cast<const Piece*>(nullptr), Vec2i{-1, -1});
    // A drop takes a piece of its kind out of the reserve now (the table may hold one already).
    Piece* piece = move.drop ? ReservePiece(move.piece->owner, move.piece->type) : move.piece;
    if (piece != nullptr && (move.drop || ContainerOf(piece) == PieceContainer::BOARD) &&
        state_.live.game_state == FREE_MOVES && CanMakeMove(piece->owner) &&
        IsLegalNow(piece, move.square) && MovePiece(piece, move.square, false))
        return;
    if (move.drop) CancelSpawn(piece);
    platform::LogInfo("the kept move is no longer legal");
    DeselectTable();
    // The person is told, unless the game has ended (its dialog says why): why the rules refuse
    // it now, when its piece is still there to name.
    if (State() == ENDED) return;
    Notify(&GameObserver::OnInfo, Language::Message(Language::KEPT_MOVE_REFUSED));
    const Refusal refusal = WhyRefused(move.piece, move.square);
    if (refusal.Refused() && refusal.reason != RefusalReason::NO_PIECE)
        Notify(&GameObserver::OnTurnRefused, static_cast<const Piece*>(move.piece), move.square);
}

bool GameManager::PieceTurnedForDevice() const {
    return (HasComputer(0) && state_.live.game_type != AI_BATTLE) ||
           (Mode() == ONLINE && MULTIPLAYER_id == 1);
}

void GameManager::RefuseMove(Piece* piece) {
    (void)piece;
    state_.isPieceMoving = false;  // nothing is in progress: an AI battle may ask again
}

bool GameManager::ApplyMove(Piece* piece, Vec2i newPos, bool skipAnim) {
    if (piece == nullptr) return false;
    if (beforeMove) beforeMove(piece, newPos);
    state_.isPieceMoving = true;
    if (ANIM_movePiece != 0) {
        platform::LogError("a move arrived while another is being animated");
        return false;  // the running animation's hand-over clears isPieceMoving
    }
    const bool onBoard = ContainerOf(piece) == PieceContainer::BOARD;
    if (!IsMoveAllowed(piece, newPos, onBoard)) {
        RefuseMove(piece);
        return false;
    }
    bool made = false;
    if (!onBoard) {
        made = ScriptAcceptsMove(piece->type, newPos, {-1, -1}) && PlaceDrop(piece, newPos);
    } else {
        const Vec3i from = state_.live.PositionOf(piece);
        made =
            ScriptAcceptsMove(-1, {from.x, from.y}, newPos) && PlaceBoardMove(piece, from, newPos);
    }
    if (!made) {
        RefuseMove(piece);
        return false;
    }
    const PlayerTurns& turn = state_.playerTurns.back();
    Piece* landingPiece = turn.promoted != nullptr ? turn.promoted : piece;
    const int tier = turn.type == NEW_PIECE ? turn.originalPos.z : turn.destinationPos.z;
    if (view_type == MIRROR && piece->owner == 1) SetPieceRotation(landingPiece, 180.0f);
    landing_ = {piece, landingPiece, newPos, tier};
    AddMoveTime(piece->owner);
    ScheduleOnlineSend(piece->owner);
    FinishMove(skipAnim);
    // Sent without a delay once the turn has passed to the opponent (whose move clock starts).
    if (std::exchange(sendNow_, false) && multiplayer != nullptr) multiplayer->MakeMove();
    return true;
}

bool GameManager::IsMoveAllowed(const Piece* piece, Vec2i newPos, bool onBoard) const {
    if (Mode() != BUILDMODE &&
        (State() == ENDED || (onBoard && state_.live.game_state != FREE_MOVES)))
        return false;
    if (Mode() != PRACTICE && state_.live.game_type != BUILDMODE && !state_.playerTurns.empty() &&
        state_.playerTurns.back().piece->owner == piece->owner && !state_.stateTransition) {
        platform::LogError("a side may not move twice in a row");
        return false;
    }
    // Nothing lands off the board, above a full tower or on a king, and a piece on the board
    // moves only from the top of its tower. A capture takes the captured piece's tier; a spawn
    // or a stack lands one tier above the top.
    const int targetTier = state_.live.GetTowerTier(newPos);
    const Piece* target = state_.live.GetPiece(newPos);
    const bool capture = onBoard && target != nullptr && target->owner != piece->owner;
    if (!state_.live.ValidatePiece(newPos) || (!capture && targetTier >= 2) ||
        (target != nullptr && target->type == KING) || target == piece ||
        (onBoard && state_.live.GetPiece(state_.live.SquareOf(piece)) != piece)) {
        platform::LogError("a move to an impossible square was refused");
        return false;
    }
    return true;
}

bool GameManager::ScriptAcceptsMove(int type, Vec2i from, Vec2i to) {
    if (!IsScriptedMode(Mode()) || puzzle == nullptr) return true;
    const bool hadBadMove = puzzle->HasBadMove();
    if (puzzle->IsRightMove(Player(), type, from, to)) return true;
    // A person's second wrong entry is refused; the first is played and marked.
    if (hadBadMove && !HasComputer(Player())) return false;
    puzzle->OnBadMove();
    if (!HasComputer(Player())) TRAINER_OnWrongMove();
    return true;
}

bool GameManager::PlaceDrop(Piece* piece, Vec2i square) {
    if (!state_.live.DoDrop(piece, square, state_.playerTurns)) return false;
    const int owner = piece->owner;
    MoveToContainer(piece, PieceContainer::BOARD);
    SetPieceRotation(piece, PieceTurnedForDevice() ? 180.0f : 0.0f);
    UpdateSpawnMenu(owner);
    Notify(&GameObserver::OnReserveUnmarked, owner);
    if (showLastMove) Notify(&GameObserver::OnLastMove, square, Vec2i{-1, -1});
    return true;
}

bool GameManager::PlaceBoardMove(Piece* piece, Vec3i from, Vec2i to) {
    // The rules say whether the pawn is promoted; the promoted pawn comes from the game's pool.
    Piece* promoted = state_.live.Promotes(*piece, to) ? GetPromotedPiece(piece->owner) : nullptr;
    if (!state_.live.DoMove(piece, from, to, state_.playerTurns, promoted)) {
        if (promoted != nullptr) MoveToContainer(promoted, PieceContainer::PROMOTED);
        return false;
    }
    Piece* captured = state_.playerTurns.back().otherPiece;
    if (captured != nullptr) MoveToContainer(captured, PieceContainer::CAPTURED);
    if (showLastMove) Notify(&GameObserver::OnLastMove, Vec2i{from.x, from.y}, to);
    return true;
}

void GameManager::AddMoveTime(int owner) {
    const GameChoices* settings = Settings();
    if (useTimers && state_.live.game_type != REPLAY && settings != nullptr) {
        state_.timers[owner] += static_cast<float>(settings->playerTimer);
        ShowClock(owner);
    }
}

void GameManager::ScheduleOnlineSend(int owner) {
    if (Mode() != ONLINE || owner != MULTIPLAYER_id || playingReceived_ ||
        !platform::Engine::HasCurrent())
        return;
    platform::Timers& timers = platform::Engine::Get().timers;
    // The side that places last moves first: its last placement may still wait to be sent
    // when its first free move is made. That turn goes now, before the new one waits its turn,
    // so that every turn reaches the server once and in order (the send of the newest alone
    // would lose it, and the server would refuse the move that follows).
    if (timers.IsPending(this, ONLINE_SEND_TIMER) && multiplayer != nullptr &&
        state_.playerTurns.size() >= 2) {
        timers.Cancel(this, ONLINE_SEND_TIMER);
        multiplayer->SendTurn(state_.playerTurns[state_.playerTurns.size() - 2]);
    }
    if (MULTIPLAYER_sendDelay <= 0) {
        sendNow_ = true;
        return;
    }
    canUndo = true;
    timers.Schedule(this, ONLINE_SEND_TIMER, MULTIPLAYER_sendDelay, [this] {
        if (multiplayer != nullptr) multiplayer->MakeMove();
    });
}

void GameManager::FinishMove(bool skipAnim) {
    const GameChoices* settings = Settings();
    if (settings != nullptr && settings->resumed && replay != nullptr) {
        PlaceLandingPiece();
        if (replay->HasMoves()) state_.live.player = OtherPlayer(Player());
        return;
    }
    if (Mode() == ONLINE || !useAnim || skipAnim || !platform::Engine::HasCurrent()) {
        FinishMoveAtOnce(true);
        return;
    }
    AnimateMove();
}

// Ends the move's landing (the table already holds the landing piece); a promotion swaps the
// pawn for the promoted piece in the containers.
void GameManager::PlaceLandingPiece() {
    Piece* landing = landing_.landing;
    if (landing == nullptr) return;
    if (landing != landing_.piece) {
        MoveToContainer(landing_.piece, PieceContainer::CAPTURED);
        MoveToContainer(landing, PieceContainer::BOARD);
    }
    landing_ = {};
}

void GameManager::FinishMoveAtOnce(bool sound) {
    if (sound) QueueLandingSound();
    PlaceLandingPiece();
    OnRoundEnded(false);
}

bool GameManager::REPLAY_MovePiece(Piece* piece, Vec2i newPos, int time, bool skipAnim) {
    if (ANIM_movePiece != 0 || piece == nullptr) return false;
    state_.timers[piece->owner] = static_cast<float>(time);
    ShowClock(piece->owner);
    if (!ApplyMove(piece, newPos, skipAnim)) return false;
    // The turn keeps its stored time, so that a replay or a resumed game saved again keeps its
    // clocks.
    state_.playerTurns.back().SetTimer(static_cast<float>(time));
    return true;
}

Piece* GameManager::GetPromotedPiece(int owner) {
    Piece* piece = nullptr;
    for (Piece* p : state_.promotedPieces)
        if (p->owner == owner) {
            piece = p;
            break;
        }
    if (piece == nullptr) piece = CreatePiece(PROMOTED_PAWN, owner);
    MoveToContainer(piece, PieceContainer::NONE);  // on its way to the board
    SetPieceRotation(piece, PieceTurnedForDevice() ? 180.0f : 0.0f);
    return piece;
}

void GameManager::AnimateMove() {
    if (state_.playerTurns.empty()) return;
    const PlayerTurns& turn = state_.playerTurns.back();
    if (turn.type == NEW_PIECE) {
        PlaceLandingPiece();
        QueueLandingSound();
        OnRoundEnded(false);
        return;
    }
    if (FPSrequest) FPSrequest->Hold(true);
    const Vec3i a = turn.originalPos, b = turn.destinationPos;
    const float dx = static_cast<float>(b.x - a.x), dy = static_cast<float>(b.y - a.y),
                dz = static_cast<float>(b.z - a.z);
    animDuration_ = std::sqrt(dx * dx + dy * dy + dz * dz) * 0.5f;
    animElapsed_ = 0;
    // The pictures follow the travel (piece nodes); the controller keeps its time.
    travel_ = {turn.piece, a, {landing_.square.x, landing_.square.y, landing_.tier}, 0, 0};
    auto& engine = platform::Engine::Get();
    ANIM_movePiece = engine.frames.StartRoutine(this, [this](float dt) {
        if (animElapsed_ < animDuration_) {
            travel_.progress = animElapsed_ / animDuration_;
            travel_.step += 1;
            animElapsed_ += dt;
            return true;
        }
        travel_ = {};
        PlaceLandingPiece();
        ReleaseFrameRate();
        QueueLandingSound();
        ANIM_movePiece = 0;
        OnRoundEnded(false);
        ApplyQueuedMove();
        return false;
    });
}

void GameManager::QueueLandingSound() {
    landingSound_ = !state_.playerTurns.empty() && state_.playerTurns.back().type == CAPTURE
                        ? CAPTURE_PIECE
                        : PLACE_PIECE;
}

void GameManager::PlayLandingSound() {
    const int sound = std::exchange(landingSound_, -1);
    if (sound < 0 || silent) return;
    // A move that checks (or mates) sounds the check; the one channel has room for one sound.
    const bool check =
        State() == FREE_MOVES || State() == ENDED
            ? state_.live.KingSquare(Player()).x >= 0 && state_.live.KingAttacks(Player()) > 0
            : false;
    PlaySound(check ? GIVE_CHECK : sound);
}

void GameManager::ReleaseFrameRate() {
    if (FPSrequest) FPSrequest->Hold(false);
}

void GameManager::StopAnimation() {
    if (ANIM_movePiece == 0) return;
    if (platform::Engine::HasCurrent()) platform::Engine::Get().frames.StopRoutine(ANIM_movePiece);
    ANIM_movePiece = 0;
    CancelKeptMove();
    travel_ = {};
    ReleaseFrameRate();
}

void GameManager::FixedStep(float dt) {
    if (State() == ENDED || Mode() == REPLAY) return;
    if (onlineTimers) {
        // The server referees the move clock (with a grace for the network): it ends the game
        // and says why. Here the clock only counts down to zero.
        state_.MULTIPLAYER_timeLeft -= dt;
        ShowMoveClock(canUndo ? OtherPlayer(Player()) : Player());
    }
    if (useTimers) {
        state_.timers[Player()] -= dt;
        if (state_.timers[Player()] <= 0) {
            OnGameEnded(OUT_OF_TIME);
            return;
        }
        ShowClock(Player());
    }
}

}  // namespace stackmate
