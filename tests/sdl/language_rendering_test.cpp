// Every language drawn with the game's font: no character without a glyph, and no label whose
// text reaches outside its box on the 540x960 canvas or that keeps an English text.

#include <SDL_ttf.h>

#include <iomanip>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "label_fit.h"
#include "language_screens.h"
#include "platform/pictures.h"
#include "platform/rich_text.h"
#include "platform/sdl/font_set.h"
#include "platform/sdl/label_textures.h"
#include "sdl_fixture.h"
#include "settings/language.h"

namespace stackmate::platform::sdl::test {
namespace {

// At the canvas's own size one canvas unit is one pixel.
constexpr int kCanvasWidth = 540, kCanvasHeight = 960;
constexpr float kCanvasScale = 1.0f;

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

    // Draws every visible label of the canvas and expects its text inside its box, every
    // character with a glyph.
    void ExpectLabelsFit(Node& root, const std::string& where) {
        root.Visit([&](Node& node) {
            if (node.label && !node.label->text.empty() && node.ActiveInHierarchy() &&
                node.EffectiveSpace() == Space::Screen) {
                EXPECT_EQ(MissingGlyphs(node.label->text), "") << where << ", " << node.Name();
            }
        });
        test::ExpectLabelsFit(fonts, root, kCanvasScale, where);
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

// A visible label that still shows an English message the chosen language translates
// differently: a text that does not come from the table, or was not renewed when the
// language changed.
void ExpectNoEnglishLeft(Node& root, const std::vector<std::string>& english,
                         const std::string& where) {
    const std::vector<std::string>& chosen = Language::instance->messages;
    root.Visit([&](Node& node) {
        if (!node.label || !node.ActiveInHierarchy()) return;
        for (size_t i = 0; i < english.size() && i < chosen.size(); ++i)
            EXPECT_FALSE(node.label->text == english[i] && chosen[i] != english[i])
                << where << ": label " << node.Name() << " shows English message " << i << " \""
                << english[i] << "\"";
    });
}

TEST_F(LanguageRenderingTest, EveryLabelIsInTheChosenLanguageAndFitsItsBox) {
    const std::vector<Screen> screens = {GameScreen(VERSUS_PLAYER), GameScreen(VERSUS_AI),
                                         GameScreen(PRACTICE),      GameScreen(AI_BATTLE),
                                         GameScreen(TUTORIAL),      GameScreen(PUZZLE),
                                         GameScreen(BUILDMODE),     MenuScreen(),
                                         MenuScreenAfterChoosing(), CustomiseScreen()};
    Language::Create().LoadLanguage(0);
    const std::vector<std::string> english = Language::instance->messages;
    for (int l = 0; l < Language::LANGUAGES; ++l) {
        Language::Create().LoadLanguage(l);
        ASSERT_EQ(Language::instance->GetLanguage(), l);
        for (const Screen& screen : screens) {
            screen.load(*engine);
            Scene& scene = *engine->scenes.Current();
            ASSERT_EQ(Language::instance->GetLanguage(), l) << screen.name;
            const std::string where =
                std::string(Language::language_prefix[l]) + ", " + screen.name + ", ";
            screen.walk(scene, [&](const std::string& state) {
                ExpectLabelsFit(scene.root, where + state);
                ExpectNoEnglishLeft(scene.root, english, where + state);
            });
        }
    }
}

}  // namespace
}  // namespace stackmate::platform::sdl::test
