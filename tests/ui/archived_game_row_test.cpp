// A line of "My games" in every language: how the game ended in words, never the archive's
// code, and which games have a replay to open.
#include <gtest/gtest.h>

#include "online/protocol.h"
#include "settings/language.h"
#include "support/headless_test.h"
#include "ui/archived_game_row.h"

namespace stackmate::test {
namespace {

class ArchivedGameRowTest : public HeadlessTest {};

TEST_F(ArchivedGameRowTest, AnUnratedRowTellsTheVariantAndTheEndInThePlayersLanguage) {
    // The server's words for a game's end (online/protocol.h and the lobby's disconnects).
    const std::vector<std::string> codes{
        online::END_MATE,          online::END_REPETITION, online::END_NO_MOVES,
        online::END_BARE_MATERIAL, online::END_TIME,       online::END_RESIGN,
        online::END_DISCONNECT,    online::END_FORFEIT,    online::END_AGREEMENT};
    // The index in the list picks both the code and the message expected for it, so the codes must
    // stand in the order of the messages from END_REASONS on. The count check stops the test when
    // only one of the two gains an entry.
    ASSERT_EQ(codes.size(), static_cast<size_t>(Language::END_REASON_COUNT));
    for (int l = 0; l < Language::LANGUAGES; ++l) {
        Language::Create().LoadLanguage(l);
        for (size_t i = 0; i < codes.size(); ++i) {
            online::ArchivedGameLine game;
            game.opponent = "Bob";
            // Nine codes over three formats show each variant name three times: code 5 goes with
            // format 2, code 6 with format 0 again.
            game.format = static_cast<int>(i % 3);
            game.reason = codes[i];
            const ArchivedGameRow row = RowOfArchivedGame(game);
            const std::string where = std::string(Language::language_prefix[l]) + " " + codes[i];
            const std::string ending =
                Language::Message(Language::END_REASONS + static_cast<int>(i));
            EXPECT_NE(row.title.find(ending), std::string::npos) << where << ": " << row.title;
            EXPECT_NE(row.title.find(Language::Message(Language::VARIANT_NAMES + game.format)),
                      std::string::npos)
                << where << ": " << row.title;
            EXPECT_EQ(row.detail, "") << where << ": an unrated game has no rating change";
            EXPECT_TRUE(row.replay) << where;
        }
    }
    // A code this client does not know is shown as it came, but never as markup.
    EXPECT_EQ(EndReasonText("agreed<b>"), "agreed\u2039b\u203A");
}

TEST_F(ArchivedGameRowTest, AGamePlacedByHandHasAReplayOnceBothKingsStand) {
    struct Case {
        int format;
        std::optional<int64_t> turns;
        bool replay;
    };
    // Both the row and the expected reason are read from the loaded language, so one is loaded
    // before the first case.
    Language::Create().LoadLanguage(0);
    // Formats 0 and 2 have no replay at 1 turn and gain one at 2, while format 1 has one from its
    // first turn. A game without a turn count keeps its replay.
    for (const Case& c : {Case{0, 1, false}, Case{2, 1, false}, Case{0, 2, true}, Case{2, 80, true},
                          Case{1, 1, true}, Case{0, std::nullopt, true}}) {
        online::ArchivedGameLine game;
        game.format = c.format;
        game.turns = c.turns;
        game.rated = true;
        game.ratingBefore = 1500;
        game.ratingAfter = 1510;
        const ArchivedGameRow row = RowOfArchivedGame(game);
        // An absent turn count is printed as -1.
        const std::string where = "format " + std::to_string(c.format) + ", turns " +
                                  std::to_string(c.turns.value_or(-1));
        EXPECT_EQ(row.replay, c.replay) << where;
        // Compares two truths, so the message must be there without a replay and must be missing
        // with one.
        EXPECT_EQ(
            row.title.find(Language::Message(Language::NO_REPLAY_PLACEMENT)) != std::string::npos,
            !c.replay)
            << where << ": the row says why it has no replay";
        // Each case is rated, so the rating change must show whether or not the row has a replay.
        EXPECT_EQ(row.detail, "1500 → 1510") << where;
    }
}

}  // namespace
}  // namespace stackmate::test
