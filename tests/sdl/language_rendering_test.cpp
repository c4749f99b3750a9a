// Every language drawn with the game's font: no character without a glyph, and no label whose
// text reaches outside its box on the 540x960 canvas.

#include <SDL_ttf.h>

#include <functional>
#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "ai/planned_move.h"
#include "game/game_manager.h"
#include "game/user_interface.h"
#include "platform/pictures.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/label_textures.h"
#include "rules/player_turns.h"
#include "sdl_fixture.h"
#include "settings/game_settings.h"
#include "settings/language.h"
#include "settings/preferences.h"
#include "ui/customise.h"
#include "ui/customise_scene.h"
#include "ui/game_scene_builder.h"
#include "ui/widgets/select_button.h"

namespace stackmate::platform::sdl::test {
namespace {

// At the canvas's own size one canvas unit is one pixel.
constexpr int kCanvasWidth = 540, kCanvasHeight = 960;
constexpr float kCanvasScale = 1.0f;
// Glyph surfaces are whole pixels: an edge may round out by this much.
constexpr float kRounding = 1.0f;

// The code points of UTF-8 text; false at the first malformed sequence.
bool DecodeUtf8(std::string_view text, std::set<char32_t>& out) {
    for (size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        const int length = lead < 0x80       ? 1
                           : lead >> 5 == 6  ? 2
                           : lead >> 4 == 14 ? 3
                           : lead >> 3 == 30 ? 4
                                             : 0;
        if (length == 0 || i + length > text.size()) return false;
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if (next >> 6 != 2) return false;
            c = c << 6 | (next & 0x3F);
        }
        out.insert(c);
        i += length;
    }
    return true;
}

class LanguageRenderingTest : public SdlTest {
  protected:
    LanguageRenderingTest() {
        width = kCanvasWidth;
        height = kCanvasHeight;
    }
    void SetUp() override {
        SdlTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        ASSERT_TRUE(fonts.LoadDefault()) << "DejaVu Sans is not installed";
    }
    void TearDown() override {
        fonts = FontSet();  // closed while the engine still holds the font library open
        SdlTest::TearDown();
    }

    // The characters of `text` that the regular or the bold face cannot draw, as "U+XXXX".
    std::string MissingGlyphs(std::string_view text) {
        std::set<char32_t> chars;
        if (!DecodeUtf8(text, chars)) return "(not UTF-8)";
        std::ostringstream missing;
        for (uint8_t flags : {uint8_t{0}, uint8_t{BOLD}}) {
            TTF_Font* font = fonts.Get(20, flags);
            for (char32_t c : chars)
                if (c >= 0x20 && !TTF_GlyphIsProvided32(font, c))
                    missing << " U+" << std::hex << std::uppercase << std::setw(4)
                            << std::setfill('0') << static_cast<uint32_t>(c)
                            << (flags ? " (bold)" : "");
        }
        return missing.str();
    }

    // Draws every visible label of the canvas and expects its text inside its box.
    void ExpectLabelsFit(Node& root, const std::string& where) {
        LabelTextures textures(nullptr, fonts, Pictures::Shared());
        root.Visit([&](Node& node) {
            if (!node.label || node.label->text.empty() || !node.ActiveInHierarchy() ||
                node.EffectiveSpace() != Space::Screen)
                return;
            const Label& label = *node.label;
            EXPECT_EQ(MissingGlyphs(label.text), "") << where << ", " << node.Name();
            LabelTextures::Entry drawn;
            if (!textures.Compose(label, kCanvasScale, drawn)) return;
            const bool fits = drawn.left >= -kRounding && drawn.top >= -kRounding &&
                              drawn.right <= label.size.x + kRounding &&
                              drawn.bottom <= label.size.y + kRounding;
            EXPECT_TRUE(fits) << where << ": label " << node.Name() << " (" << label.size.x << "x"
                              << label.size.y << ") draws " << drawn.right - drawn.left << "x"
                              << drawn.bottom - drawn.top << " from (" << drawn.left << ", "
                              << drawn.top << "): \"" << label.text << "\"";
        });
    }

    FontSet fonts;
};

TEST_F(LanguageRenderingTest, TheFontHasAGlyphForEveryCharacterOfEveryLanguage) {
    for (std::string_view prefix : Language::language_prefix) {
        std::optional<std::string> text = engine->text->Load("Languages/" + std::string(prefix));
        ASSERT_TRUE(text.has_value()) << prefix;
        EXPECT_EQ(MissingGlyphs(*text), "") << prefix;
    }
}

// One thing a screen can show; its labels are checked after each.
struct ScreenState {
    std::string name;
    std::function<void(Scene&)> enter;
};

// A screen: how it is loaded and the states it goes through.
struct Screen {
    std::string name;
    std::function<void(Engine&)> load;
    std::vector<ScreenState> states;
};

void LoadGameScene(Engine& engine) {
    Preferences::Init();
    GameSettings& settings = GameSettings::Create();
    settings.Reset();
    settings.SetGameMode(VERSUS_PLAYER);
    RegisterGameScene(engine.scenes);
    engine.scenes.LoadSceneNow(GAME_SCENE);
}

UserInterface& Hud(Scene& scene) {
    return *scene.root.Find("UserInterface")->Get<UserInterface>();
}

// The piece with the highest picture number: the longest sprite numbers in a text.
Piece* LastPiece() {
    Piece* last = nullptr;
    const GameManager& game = *GameManager::instance;
    for (const std::vector<Piece*>* container : {&game.pieces, &game.unplacedPieces})
        for (Piece* piece : *container)
            if (last == nullptr || piece->PictureIndex() > last->PictureIndex()) last = piece;
    return last;
}

// The game scene: its HUD with every line it writes, the pause menu and every game end.
Screen GameScreen() {
    Screen screen{"game", LoadGameScene, {{"start", [](Scene&) {}}}};
    auto info = [&screen](std::string name, std::function<std::string()> text) {
        screen.states.push_back(
            {"info line, " + name, [text](Scene& scene) { Hud(scene).ShowMessage(text()); }});
    };
    for (int id : {Language::RIGHT_MOVE, Language::WRONG_MOVE, Language::TIP1})
        info("message " + std::to_string(id), [id] { return Language::Message(id); });
    info("drop tip", [] {
        return TipText(*LastPiece(), PlannedMove::RESERVE, {8, 8}, 0, {8, 8}, 2);
    });
    info("move tip", [] {
        return TipText(*LastPiece(), PlannedMove::PLAIN, {8, 8}, 2, {7, 8}, 2);
    });
    screen.states.push_back(
        {"last move, check and capture", [](Scene& scene) {
             Piece* piece = LastPiece();
             PlayerTurns turn(CAPTURE, piece, {8, 8, 2}, {7, 8, 2}, piece, nullptr);
             Hud(scene).EnableCheckMessage(true);
             Hud(scene).LogLastMove(turn.Move2String());
         }});
    screen.states.push_back({"pause menu", [](Scene&) { GameManager::instance->ShowMenu(true); }});
    for (GAME_ENDED end : {MATE, REPETITION, OUT_OF_TIME, LEAVE, CONCEDE})
        screen.states.push_back({"game end " + std::to_string(end),
                                 [end](Scene&) { GameManager::instance->MENU_OnGameEnded(end); }});
    screen.states.push_back({"conceded for a rematch", [](Scene& scene) {
                                 Hud(scene).ShowMenu(Language::Message(Language::CONCEDE1),
                                                     Language::Message(Language::CONCEDE2), true);
                             }});
    return screen;
}

// The appearance screen on each of its categories.
Screen CustomiseScreen() {
    Screen screen{"customise",
                  [](Engine& engine) {
                      Preferences::Init();
                      RegisterCustomiseScene(engine.scenes);
                      engine.scenes.LoadSceneNow(CUSTOMISE_SCENE);
                  },
                  {}};
    for (int category = 0; category < Customise::CATEGORY_COUNT; ++category)
        screen.states.push_back({"category " + std::to_string(category), [category](Scene& scene) {
                                     scene.root.FindAttached<Customise>()->SELECT_Object->SetButton(
                                         category);
                                 }});
    return screen;
}

TEST_F(LanguageRenderingTest, NoLabelOverflowsItsBoxInAnyLanguage) {
    const std::vector<Screen> screens = {GameScreen(), CustomiseScreen()};
    for (int l = 0; l < Language::LANGUAGES; ++l) {
        Language::Create().LoadLanguage(l);
        ASSERT_EQ(Language::instance->GetLanguage(), l);
        for (const Screen& screen : screens) {
            screen.load(*engine);
            Scene& scene = *engine->scenes.Current();
            for (const ScreenState& state : screen.states) {
                state.enter(scene);
                ExpectLabelsFit(scene.root, std::string(Language::language_prefix[l]) + ", " +
                                                screen.name + ", " + state.name);
            }
        }
    }
}

}  // namespace
}  // namespace stackmate::platform::sdl::test
