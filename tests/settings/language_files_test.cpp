// The language files that ship with the game: each one a complete translation of the English
// table, with the placeholders, rich-text tags and line-break escapes of every English line.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/text_resources.h"
#include "settings/language.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

// The lines of a language file as the table reads them (a final line feed ends the last line).
std::vector<std::string> FileLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // An empty line in the middle is kept, because a message is found by its line number:
    // "a\n\nb\n" gives a, an empty line and b. Empty text gives no lines.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // A last line without a line feed runs to the end of the text; start then lands past the
        // end and the loop stops.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(std::move(line));
        start = end + 1;
    }
    return lines;
}

// Placeholders ({0}, {1:D2}), rich-text tags (<b>, </size>, <sprite={0}>) and the escapes
// \n and \t of a line, counted.
std::map<std::string, int> Markup(const std::string& line) {
    // The escapes are matched as two characters, a backslash and a letter, not as a real line
    // break. A tag is taken whole, so <sprite={0}> counts as one token and its {0} is not counted
    // again.
    static const std::regex token(R"(\{[^{}]*\}|<[^<>]*>|\\[nt])");
    std::map<std::string, int> counts;
    for (std::sregex_iterator it(line.begin(), line.end(), token), end; it != end; ++it)
        ++counts[it->str()];
    return counts;
}

// What a translated line lacks or has beyond the English one ("" when they agree; the order
// may differ).
std::string MarkupDifference(const std::string& english, const std::string& translated) {
    const std::map<std::string, int> want = Markup(english), have = Markup(translated);
    std::string out;
    // Counts are compared, not mere presence. For "<b>Title</b>" against "<b>Titel<b>" the maps
    // are <b>:1, </b>:1 and <b>:2, which gives " lacks </b> adds <b>". An item is named once
    // however many are missing, and the map keeps the items sorted, so the text is predictable.
    for (const auto& [item, n] : want)
        if (auto it = have.find(item); it == have.end() || it->second < n) out += " lacks " + item;
    for (const auto& [item, n] : have)
        if (auto it = want.find(item); it == want.end() || it->second < n) out += " adds " + item;
    return out;
}

TEST(LanguageMarkupTest, FindsWhatATranslationLostOrAddedInAnyOrder) {
    const struct {
        const char* english;
        const char* translated;
        const char* difference;
    } cases[] = {
        {"<sprite={0}> {2}{1}/{3}", "{2}{1}/{3} <sprite={0}>", ""},
        {"Tip: bring <sprite={0}> onto {2}{1}", "Consejo: <sprite={0}> a {1}", " lacks {2}"},
        {"{1:D2} left", "{1} restan", " lacks {1:D2} adds {1}"},
        {"<b>Title</b>\\n\\nText", "<b>Titre</b>\\nTexte", " lacks \\n"},
        {"<b>Title</b>", "<b>Titel<b>", " lacks </b> adds <b>"},
        {"Check", "Шах {0}", " adds {0}"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MarkupDifference(c.english, c.translated), c.difference) << c.translated;
}

// A line's words with its markup and escapes taken out.
std::string Words(const std::string& line) {
    // Markup becomes a space instead of vanishing: otherwise the words on both sides of a tag or
    // \n would merge and could look like one mixed-script word. Taking it out also keeps the colon
    // of {1:D2} away from the French rule.
    static const std::regex markup(R"(\{[^{}]*\}|<[^<>]*>|\\[nt])");
    return std::regex_replace(line, markup, " ");
}

// Where a line breaks its language's writing conventions (those of docs/glossary.md); "" when
// it keeps them.
std::string WritingFault(std::string_view prefix, const std::string& line) {
    const std::string text = Words(line);
    if (prefix == "RO") {
        // ș and ț take the comma below; the cedilla forms are another letter.
        for (const char* cedilla : {"ş", "ţ", "Ş", "Ţ"})
            if (text.find(cedilla) != std::string::npos)
                return std::string(cedilla) + " with cedilla";
    } else if (prefix == "FR") {
        if (text.find('\'') != std::string::npos) return "straight apostrophe";
        // Going byte by byte is sound in UTF-8, since these four ASCII marks cannot occur inside a
        // longer character.
        for (size_t i = 0; i < text.size(); ++i) {
            if (std::string_view("!?:;").find(text[i]) == std::string_view::npos) continue;
            // The no-break spaces take several bytes, so they are compared as endings of the text
            // before the mark. A preceding ! or ? is accepted so that "?!" needs one space, not
            // two. A mark at the very start, or directly after markup, is reported.
            const std::string_view before = std::string_view(text).substr(0, i);
            if (!before.ends_with("\u00A0") && !before.ends_with("\u202F") &&
                !before.ends_with('!') && !before.ends_with('?'))
                return std::string("no no-break space before ") + text[i];
        }
    } else if (prefix == "ES") {
        const auto count = [&text](std::string_view mark) {
            int n = 0;
            for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1))
                ++n;
            return n;
        };
        // Totals are compared, not pairs or their order: "¡Vamos! Otra vez!" has two closing marks
        // and one opening mark, so it fails.
        if (count("?") != count("¿")) return "? without ¿";
        if (count("!") != count("¡")) return "! without ¡";
    } else if (prefix == "RU") {
        // A Latin letter inside a Cyrillic word looks the same and is not found by a search.
        bool latin = false, cyrillic = false;
        // The loop runs one step past the end and reads a space there, so that the last word is
        // judged too. In "Шaх" the bytes D0 A8 set cyrillic, 61 sets latin, D1 85 sets cyrillic
        // again, and that final space reports the mix.
        for (size_t i = 0; i <= text.size(); ++i) {
            // The cast matters: isalpha must not be given the negative values that a plain char
            // can hold for UTF-8 bytes.
            const auto c = i < text.size() ? static_cast<unsigned char>(text[i]) : ' ';
            if (std::isalpha(c)) {
                latin = true;
            } else if (c == 0xD0 || c == 0xD1) {
                // D0 and D1 are the UTF-8 lead bytes of the Russian letters; the step after this
                // skips the second byte.
                cyrillic = true;
                ++i;
            } else if (c < 0x80) {
                // An ASCII character that is no letter ends the word, so "PC-игра" passes. Other
                // non-ASCII characters, such as long dashes, neither end a word nor count as a
                // script.
                if (latin && cyrillic) return "Latin and Cyrillic letters in one word";
                latin = cyrillic = false;
            }
        }
    }
    // Prefixes without a branch above, such as EN and DE, pass with any text.
    return "";
}

TEST(LanguageWritingTest, FindsTheLettersAndPunctuationEachLanguageGetsWrong) {
    const struct {
        const char* prefix;
        const char* line;
        const char* fault;
    } cases[] = {
        {"RO", "Mutare în afara tablei: șah", ""},
        {"RO", "Mutare: şah", "ş with cedilla"},
        {"RO", "Piesa ţintă", "ţ with cedilla"},
        {"FR", "Échec\u00A0! Vous jouez\u00A0? {1:D2} <link=0>a</link>", ""},
        {"FR", "Échec !", "no no-break space before !"},
        {"FR", "Temps\u00A0: {0}; fin", "no no-break space before ;"},
        {"FR", "l'échec", "straight apostrophe"},
        {"ES", "¿Quieres jugar? ¡Vamos!", ""},
        {"ES", "Quieres jugar?", "? without ¿"},
        {"ES", "¡Vamos! Otra vez!", "! without ¡"},
        {"RU", "Шах {0}\\nМат <b>PC</b>", ""},
        {"RU", "Шaх", "Latin and Cyrillic letters in one word"},  // a Latin a
    };
    for (const auto& c : cases)
        EXPECT_EQ(WritingFault(c.prefix, c.line), c.fault) << c.line;
}

class LanguageFilesTest : public test::HeadlessTest {
  protected:
    // Reads a language through the engine's text resources, as raw lines. A missing file is
    // recorded as a failure and gives an empty list, so callers go on and must check sizes before
    // they index. ASSERT_TRUE is not possible in a function that returns a value.
    std::vector<std::string> Lines(std::string_view prefix) {
        std::optional<std::string> text = engine.text->Load("Languages/" + std::string(prefix));
        EXPECT_TRUE(text.has_value()) << "no file for language " << prefix;
        return text ? FileLines(*text) : std::vector<std::string>{};
    }
};

TEST_F(LanguageFilesTest, EveryLanguageTranslatesEveryEnglishLineWithItsMarkup) {
    const std::vector<std::string> english = Lines("EN");
    // The English table is the yardstick. If it were short or missing, the loops below would
    // compare little or nothing, so the test stops.
    ASSERT_GE(english.size(), static_cast<size_t>(Language::MESSAGE_COUNT));
    for (std::string_view prefix : Language::language_prefix) {
        if (prefix == "EN") continue;
        const std::vector<std::string> lines = Lines(prefix);
        EXPECT_EQ(lines.size(), english.size()) << prefix << " has a different number of lines";
        // A wrong line count has already failed above; the shorter length keeps the indexes valid
        // while the shared lines are still compared.
        for (size_t i = 0; i < std::min(lines.size(), english.size()); ++i) {
            // Names the line from 1, as an editor shows it, and the message from 0, as the table
            // is indexed.
            const std::string where = std::string(prefix) + " line " + std::to_string(i + 1) +
                                      " (message " + std::to_string(i) + "): " + lines[i];
            // A line of nothing but spaces counts as empty.
            EXPECT_NE(lines[i].find_first_not_of(' '), std::string::npos) << where << " is empty";
            EXPECT_EQ(MarkupDifference(english[i], lines[i]), "") << where;
        }
    }
}

TEST_F(LanguageFilesTest, EveryLanguageKeepsItsWritingConventions) {
    for (std::string_view prefix : Language::language_prefix) {
        const std::vector<std::string> lines = Lines(prefix);
        for (size_t i = 0; i < lines.size(); ++i)
            EXPECT_EQ(WritingFault(prefix, lines[i]), "")
                << prefix << " line " << i + 1 << ": " << lines[i];
    }
}

// The cells of a Markdown table row ("| a | b |" gives a, b); empty for any other line.
std::vector<std::string> TableCells(const std::string& row) {
    std::vector<std::string> cells;
    // An empty result doubles as the sign "not a table row" for the glossary test below.
    if (row.size() < 2 || row.front() != '|') return cells;
    size_t start = 1;
    // A cell ends at a bar, so text after the last bar is dropped.
    for (size_t bar; (bar = row.find('|', start)) != std::string::npos; start = bar + 1) {
        std::string cell = row.substr(start, bar - start);
        // For a blank cell both searches find nothing: the first erase clears the string, and npos
        // + 1 wraps to 0 in the second, which leaves it empty.
        cell.erase(0, cell.find_first_not_of(' '));
        cell.erase(cell.find_last_not_of(' ') + 1);
        cells.push_back(cell);
    }
    return cells;
}

TEST_F(LanguageFilesTest, ThePiecesHaveTheGlossarysNamesInEveryLanguage) {
    // The docs folder is looked up beside the data folder. With a trailing slash in the macro,
    // parent_path would give the data folder itself.
    const auto file =
        std::filesystem::path(STACKMATE_DEFAULT_DATA_DIR).parent_path() / "docs" / "glossary.md";
    std::ifstream glossary(file);
    ASSERT_TRUE(glossary) << file;
    const std::vector<std::string> english = Lines("EN");
    // The first table of the glossary names the pieces; its header names the languages as
    // the language list does.
    std::vector<std::string> line, header;
    int pieces = 0;
    for (std::string row; std::getline(glossary, row);) {
        line = TableCells(row);
        if (line.empty()) {
            // Prose before the table is skipped; the first line after it that is no row ends the
            // reading, so later tables are not touched.
            if (!header.empty()) break;
            continue;
        }
        if (header.empty()) {
            header = line;
            continue;
        }
        // The rule under the header is recognised by its first cell, which has to begin with three
        // dashes.
        if (line[0].starts_with("---")) continue;
        ASSERT_EQ(line.size(), header.size()) << row;
        // The first cell is the English name, and its position among the English lines is the
        // message index used for the other languages. When it is not found, id equals the size and
        // the next check stops the test.
        const auto id = std::find(english.begin(), english.end(), line[0]) - english.begin();
        ASSERT_LT(static_cast<size_t>(id), english.size()) << "no English message " << line[0];
        ++pieces;
        for (size_t column = 1; column < header.size(); ++column) {
            const auto* name = std::find(Language::language_name.begin(),
                                         Language::language_name.end(), header[column]);
            ASSERT_NE(name, Language::language_name.end()) << "no language " << header[column];
            // The position of the name in language_name also selects the prefix, so the two lists
            // must stay in the same order.
            const std::vector<std::string> lines =
                Lines(Language::language_prefix[name - Language::language_name.begin()]);
            ASSERT_LT(static_cast<size_t>(id), lines.size());
            EXPECT_EQ(lines[id], line[column]) << header[column] << ", " << line[0];
        }
    }
    // Guards against a table that is missing or cut short, which would otherwise pass with few or
    // no names compared.
    EXPECT_EQ(pieces, 14);
}

// The letters on the pieces: one word for each of the 14 kinds, none twice in a language.
TEST_F(LanguageFilesTest, EveryLanguageLettersEachKindApart) {
    for (std::string_view prefix : Language::language_prefix) {
        const std::vector<std::string> lines = Lines(prefix);
        ASSERT_GT(lines.size(), static_cast<size_t>(Language::PIECE_LETTERS)) << prefix;
        std::istringstream line(lines[Language::PIECE_LETTERS]);
        std::set<std::string> words;
        int count = 0;
        for (std::string word; line >> word; ++count)
            words.insert(word);
        EXPECT_EQ(count, 14) << prefix;
        EXPECT_EQ(words.size(), 14u) << prefix << ": a word twice";
    }
}

TEST_F(LanguageFilesTest, EachLanguageOfTheListLoadsItsOwnFile) {
    Language& language = Language::Create();
    const size_t messages = Lines("EN").size();
    for (int l = 0; l < Language::LANGUAGES; ++l) {
        language.LoadLanguage(l);
        // The language reported back is what shows that the load worked; the message count then
        // has to match the English file.
        EXPECT_EQ(language.GetLanguage(), l) << Language::language_prefix[l] << " did not load";
        EXPECT_EQ(language.messages.size(), messages) << Language::language_prefix[l];
    }
    // The choices stored before German was added keep their language.
    EXPECT_EQ(Language::language_prefix[4], "RU");
    // The position in the list is what LoadLanguage takes, so an entry inserted before these two
    // would shift their numbers.
    EXPECT_EQ(Language::language_prefix[5], "DE");
}

}  // namespace
}  // namespace stackmate
