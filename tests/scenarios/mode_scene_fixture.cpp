/*
 * Fills the global game settings and builds a scene from them, then plays turns straight on its
 * manager. Start and Resume both end in Build, which sets the scene and game the play helpers use,
 * so one of the three must run first.
 */
#include "scenarios/mode_scene_fixture.h"

#include <filesystem>

#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/game_scene_builder.h"

namespace stackmate::test {

ModeSceneTest::ModeSceneTest() {
    Preferences::Init();
    Language::Create().LoadLanguage(0);
    GameSettings::Create();
    engine.preferences->SetInt(Preferences::KEY_ANIMATED_MOVE, 0);
    engine.preferences->SetInt(Preferences::KEY_TUTOR, 0);
    engine.preferences->SetInt(Preferences::KEY_AUTOSAVE, 1);
}

ModeSceneTest::~ModeSceneTest() {
    scene.reset();
}

GameManager& ModeSceneTest::Build() {
    game = nullptr;
    // Frees the old scene before the new one is constructed; assigning alone would keep both alive
    // for a while. References from an earlier build dangle after this.
    scene.reset();
    scene = std::make_unique<platform::Scene>();
    game = BuildGameScene(*scene);
    EXPECT_NE(game, nullptr);
    return *game;
}

GameManager& ModeSceneTest::Start(GAME_TYPE mode, const std::string& name, int formationType,
                                  int person) {
    GameSettings& s = settings();
    s.gamemode = mode;
    s.formationType = formationType;
    s.formationFile = name;
    s.gameType = 0;
    s.tiles = 9;
    s.player = person;
    s.resumed = false;
    return Build();
}

GameManager& ModeSceneTest::Resume(GAME_TYPE mode) {
    GameSettings& s = settings();
    // The slot is read as a replay; the mode asked for only picks the file name.
    s.gamemode = REPLAY;
    s.formationFile = GameManager::SaveSlotName(mode);
    s.resumed = true;
    return Build();
}

bool ModeSceneTest::Play(int type, Vec2i from, Vec2i to) {
    // Play(7, {6, 1}) drops reserve kind 7 on (6, 1); Play(-1, {5, 7}, {6, 7}) moves the piece on
    // (5, 7).
    Piece* piece = type >= 0 ? game->ReservePiece(game->Player(), type) : game->GetPiece(from);
    if (piece == nullptr) return false;
    return game->MovePiece(piece, type >= 0 ? from : to, true);
}

bool ModeSceneTest::PlayAnyMove() {
    for (Piece* piece : game->GetMovablePieces(game->Player())) {
        const std::vector<Vec2i> targets = game->Live().CalculateMoves(piece);
        // Pieces without targets are passed over, but a refused move returns false without trying
        // another.
        if (!targets.empty()) return game->MovePiece(piece, targets.front(), true);
    }
    return false;
}

bool ModeSceneTest::SlotExists(GAME_TYPE mode) const {
    return std::filesystem::exists(DataRoot() / "Save" /
                                   (GameManager::SaveSlotName(mode) + ".rpl"));
}

}  // namespace stackmate::test
