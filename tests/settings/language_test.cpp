/*
 * Checks how a language file becomes a table of numbered messages, when that table is replaced,
 * and how labels get their texts from it. The first fixture points the engine at a temporary
 * folder, where each test writes the files it needs before calling LoadLanguage; the second reads
 * the shipped English table. There the placeholders of each message are compared with the
 * arguments its callers pass.
 */
#include "settings/language.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/text_resources.h"
#include "settings/format.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

using platform::LogLevel;

// A language folder of its own in the test's temporary folder.
class LanguageTest : public test::HeadlessTest {
  protected:
    // The language member is initialised before this body runs, so the folder set here takes
    // effect only because nothing is read until LoadLanguage.
    LanguageTest() {
        std::filesystem::create_directories(temp / "text" / "Languages");
        engine.text = std::make_unique<platform::TextResources>(temp / "text");
    }
    void WriteLanguage(const char* prefix, const std::string& content) {
        // Binary mode keeps the line ends and the byte-order mark exactly as the test spells them.
        // The temporary stream closes at the end of the statement, so the file is complete before
        // it is loaded, and writing the same prefix again replaces the content.
        std::ofstream(temp / "text" / "Languages" / (std::string(prefix) + ".txt"),
                      std::ios::binary)
            << content;
    }
    Language& language = Language::Create();
};

TEST_F(LanguageTest, MessagesAreLinesWithEscapesExpandedAndLineEndsDropped) {
    // An editor's byte-order mark before the first message is not part of it.
    WriteLanguage("EN",
                  "\xEF\xBB\xBF"
                  "zero\r\none\\ntwo\r\n\r\ntab\\there\r\nback\\\\n\r\nlast\r\n");
    language.LoadLanguage(0);
    ASSERT_TRUE(language.IsLoaded());
    EXPECT_EQ(language.GetLanguage(), 0);

    // The blank line keeps number 2, so the messages after it do not shift, and the final line end
    // opens no seventh message. Message 4 is two backslashes and an n in the file: only the second
    // backslash and the n become a line feed, and the first backslash stays.
    const std::pair<int, const char*> cases[] = {
        {0, "zero"},
        {1, "one\ntwo"},
        {2, ""},
        {3, "tab\there"},
        {4, "back\\\n"},
        {5, "last"},
        {-1, "Message Error!"},
        {6, "Message Error!"},  // 6 = number of lines
    };
    for (auto [id, text] : cases)
        EXPECT_EQ(language.GetMessage(id), text) << "message " << id;
    EXPECT_EQ(Language::Message(1), "one\ntwo");
}

TEST_F(LanguageTest, NothingIsShownBeforeALanguageIsLoaded) {
    EXPECT_FALSE(language.IsLoaded());
    EXPECT_EQ(language.GetLanguage(), -1);
    EXPECT_EQ(language.GetMessage(0), "Message Error!");
    // Cleared by hand to reach the static call's path without a shared object, then put back so
    // that the pointer again matches the living object.
    Language::instance = nullptr;
    EXPECT_EQ(Language::Message(0), "Message Error!");
    Language::instance = &language;
}

TEST_F(LanguageTest, LoadingKeepsTheTableUntilAnotherLanguageIsRead) {
    WriteLanguage("EN", "english\n");
    WriteLanguage("FR", "français\n");
    language.LoadLanguage(0);

    // The loaded language is not read again.
    WriteLanguage("EN", "changed\n");
    language.LoadLanguage(0);
    EXPECT_EQ(language.GetMessage(0), "english");

    // A missing file keeps the current table.
    language.LoadLanguage(1);
    // Only EN (index 0) and FR (index 2) were written, so index 1 has no file to read.
    EXPECT_EQ(language.GetLanguage(), 0);
    EXPECT_EQ(language.GetMessage(0), "english");

    language.LoadLanguage(2);
    EXPECT_EQ(language.GetLanguage(), 2);
    EXPECT_EQ(language.GetMessage(0), "français");

    // An index outside the languages falls back to the first, with a diagnostic line.
    platform::LogCapture log;
    // Language 2 is loaded at this point, so falling back to 0 reads the English file afresh and
    // finds the "changed" written above.
    language.LoadLanguage(7);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Language error for 7"));
    EXPECT_EQ(language.GetLanguage(), 0);
    EXPECT_EQ(language.GetMessage(0), "changed");
}

TEST_F(LanguageTest, LabelsNamedWithAMessageNumberReceiveThatMessage) {
    std::string lines;
    // Eighty lines cover the highest number used below, 75.
    for (int i = 0; i < 80; ++i)
        lines += "message " + std::to_string(i) + "\n";
    WriteLanguage("EN", lines);  // shorter than a full table: still loads
    language.LoadLanguage(0);

    // Labels of a scene get their texts when it loads, inactive ones included.
    engine.scenes.Register(0, [](platform::Scene& scene) {
        // A name counts when its leading digits end the name or are followed by an underscore:
        // "74" and "74_title" both give message 74. "7x" and "_5" do not fit, so their labels keep
        // their own text.
        scene.root.AddChild("74")->label.emplace();
        platform::Node* hidden = scene.root.AddChild("panel");
        hidden->active = false;
        hidden->AddChild("74_title")->label.emplace();
        scene.root.AddChild("Title")->label.emplace().text = "kept";
        scene.root.AddChild("7x")->label.emplace().text = "kept";
        scene.root.AddChild("_5")->label.emplace().text = "kept";
        scene.root.AddChild("75")->label.reset();  // no label: nothing to set
    });
    // The table is loaded before the scene, so the texts are available when the scene's labels are
    // set.
    engine.scenes.LoadSceneNow(0);
    platform::Node& root = engine.scenes.Current()->root;
    EXPECT_EQ(root.Find("74")->label->text, "message 74");
    EXPECT_EQ(root.Find("74_title")->label->text, "message 74");
    for (const char* name : {"Title", "7x", "_5"})
        EXPECT_EQ(root.Find(name)->label->text, "kept");

    // Init also covers the persistent objects.
    platform::Node* persistent = engine.scenes.PersistentRoot().AddChild("11_back");
    persistent->label.emplace();
    // Emptied so that the text expected below can come only from Init and not from the scene load.
    // The persistent node was added after that load and has had no text so far.
    root.Find("74")->label->text = "";
    language.Init();
    EXPECT_EQ(persistent->label->text, "message 11");
    EXPECT_EQ(root.Find("74")->label->text, "message 74");
}

// The English table that ships with the game.
class EnglishTableTest : public test::HeadlessTest {
  protected:
    Language& language = Language::Create();
};

TEST_F(EnglishTableTest, HasEveryMessageAndThePlaceholdersItsCallersFill) {
    language.LoadLanguage(0);
    ASSERT_EQ(language.GetLanguage(), 0);
    // Must stop the test: for a number past the end GetMessage returns "Message Error!", which is
    // not empty, so the loop below would pass on a table that is too short.
    ASSERT_GE(language.messages.size(), static_cast<size_t>(Language::MESSAGE_COUNT));
    for (int id = 0; id < Language::MESSAGE_COUNT; ++id)
        EXPECT_FALSE(language.GetMessage(id).empty()) << "message " << id;

    // Placeholders each caller passes: the tutor (97, 98), the move notation (99-101), ...
    const std::map<int, std::set<int>> filled = {
        {Language::TUTOR1, {0, 1, 2, 3}},
        {Language::TUTOR2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {Language::VIEWING_PAST, {0}},
        {Language::MOVE1, {0, 1, 2, 3}},
        {Language::MOVE2, {0, 1, 2, 3, 4, 5, 6, 7}},
        {Language::MOVE_CAPTURE, {0}},
        {Language::LINK_FAILED, {0}},
        {Language::CHECK_LINE, {0}},
        {Language::PREFERENCES_DAMAGED, {0}},
        {Language::SAVE_SLOT_DAMAGED, {0}},
        {Language::SAVE_FAILED, {0}},
        {Language::SAVE_FAILED_QUIT, {0}},
        {Language::SAVE_FAILED_LEAVE, {0}},
        {Language::REVIEW_PROGRESS, {0, 1}},
        {Language::REVIEW_ACCURACY, {0, 1}},
        {Language::POSITION_NOT_PASTED, {0}},
        {Language::REVIEW_REFUSED, {0}},
        {Language::BEST_TURN, {0}},
        {Language::FORMATION_REFUSED, {0}},
        {Language::SIGNED_IN_AS, {0}},
        {Language::RATING_CHANGE, {0, 1, 2}},
        // The refusals of a turn (settings/refusal_text.cpp fills {0} .. {3}), the watchers
        // and the premoves.
        {Language::REFUSED_OUT_OF_REACH, {0, 1}},
        {Language::REFUSED_NO_SQUARE, {0}},
        {Language::REFUSED_BLOCKED, {0, 1, 2}},
        {Language::REFUSED_ONTO_KING, {2}},
        {Language::REFUSED_TOWER_FULL, {1}},
        {Language::REFUSED_FORTRESS_ON_GROUND, {2}},
        {Language::REFUSED_KING_ON_GROUND, {2}},
        {Language::REFUSED_PAWN_ON_OWN_PAWN, {2}},
        {Language::REFUSED_ONTO_ENEMY, {2}},
        {Language::REFUSED_DROP_GIVES_CHECK, {2}},
        {Language::REFUSED_PINNED, {0, 2}},
        {Language::REFUSED_KING_ATTACKED, {1, 3}},
        {Language::REFUSED_CHECK_NOT_ANSWERED, {3}},
        {Language::REFUSED_PIECE_BELOW, {0, 2}},
        {Language::WATCHERS, {0}},
        {Language::PREMOVE, {0}},
        {Language::OPPONENT_AWAY, {0}},
        {Language::TRAINER_RATING, {0}},
        {Language::TRAINER_STREAK, {0, 1}},
        {Language::TRAINER_PUZZLE_TITLE, {0, 1}},
        {Language::TRAINER_DAILY_TITLE, {0}},
    };
    // Group 1 is the argument number and the format after the colon is optional, so {1:D2} counts
    // as 1. Placeholders inside a tag, as in <sprite={0}>, are found too.
    const std::regex placeholder(R"(\{(\d+)(:[^}]*)?\})");
    // Runs to the end of the table, so lines beyond MESSAGE_COUNT are checked as well.
    for (int id = 0; id < static_cast<int>(language.messages.size()); ++id) {
        const std::string text = language.GetMessage(id);
        std::set<int> used;
        for (std::sregex_iterator it(text.begin(), text.end(), placeholder), end; it != end; ++it)
            used.insert(std::stoi((*it)[1]));
        auto expected = filled.find(id);
        // The sets must be equal, so a missing number fails as much as an extra one, while a
        // repeated one counts once. A message not listed above may have no placeholder, so a new
        // message with one needs an entry there.
        EXPECT_EQ(used, expected == filled.end() ? std::set<int>{} : expected->second)
            << "message " << id << ": " << text;
    }

    // A capture by player 1's kind 7 from (6, 2, 0) onto (4, 2, 1), taking a kind-3 piece.
    const std::string capture = Format(language.GetMessage(Language::MOVE_CAPTURE), {3});
    // The numbers shown count from 1 and the middle coordinate is a letter: (6, 2, 0) becomes 7,
    // "C", 1 and (4, 2, 1) becomes 5, "C", 2. The capture text is formatted first and goes in
    // whole as argument 7.
    const std::string line =
        Format(language.GetMessage(Language::MOVE2), {21, 7, "C", 1, 5, "C", 2, capture});
    // No brace may remain, or a placeholder was left unfilled. Sprite 21 comes from argument 0 and
    // sprite 3 from the capture text nested in the line.
    EXPECT_EQ(line.find('{'), std::string::npos) << line;
    EXPECT_NE(line.find("<sprite=21>"), std::string::npos) << line;
    EXPECT_NE(line.find("<sprite=3>"), std::string::npos) << line;
}

}  // namespace
}  // namespace stackmate
