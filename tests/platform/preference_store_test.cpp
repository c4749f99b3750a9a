/*
 * Checks the preferences file from both ends: what a store writes must load again unchanged, and
 * what a crash, a full disk or a stray edit leaves behind must cost as little as possible. Changes
 * live in the store until Flush, which puts the whole file in place or leaves the old one. The
 * tests therefore flush one store and load a second from the same path, or write raw text
 * themselves and look at the entries, the log and the files on disk afterwards.
 */
#include "platform/preference_store.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cmath>
#include <fstream>
#include <limits>

#include "platform/file_io.h"
#include "platform/log.h"
#include "support/forked.h"
#include "support/temp_dir.h"

namespace stackmate::platform {
namespace {

void WriteText(const std::filesystem::path& path, std::string_view text) {
    // Binary mode keeps the line breaks as given. The unnamed stream closes at the end of the
    // statement, so the file is complete when the function returns.
    std::ofstream(path, std::ios::binary) << text;
}

// These texts attack the line format: breaks, tabs and backslashes that need escaping, spaces at
// the ends that could be trimmed, a text that looks like the closing "end" line, and a zero byte,
// which needs the explicit length of 10 to survive construction.
const std::string kTrickyStrings[] = {
    "",
    "two words",
    " leading and trailing ",
    "line\nbreak\r\nand CR",
    "tab\there",
    "back\\slash \\n not a line break \\s",
    "Grüße, 日本語, ♞",
    std::string("nul\0inside", 10),
    "\x01\x1f\x7f control",
    "end 3",
};

TEST(PreferenceStoreTest, RoundTripsTrickyStringsRealsAndInts) {
    test::TempDir temp;
    const auto file = temp / "config" / "preferences";  // the folder is created on flush
    // Includes the largest finite float, a subnormal one (1e-38), negative zero and infinity.
    const float reals[] = {0.1f,
                           -0.0f,
                           1e-38f,
                           3.4028235e38f,
                           123456.789f,
                           1.0f / 3,
                           std::numeric_limits<float>::infinity()};
    {
        // The scope ends this store before the file is loaded, so the second one can know just
        // what was flushed.
        PreferenceStore store(file);
        for (size_t i = 0; i < std::size(kTrickyStrings); ++i) {
            store.SetString("text " + std::to_string(i), kTrickyStrings[i]);
            // The suffix keeps these keys apart from the "text N" ones, and gives the empty string
            // a key that is not empty.
            store.SetString(kTrickyStrings[i] + "#key", "value");  // keys are as free as texts
        }
        for (size_t i = 0; i < std::size(reals); ++i)
            store.SetFloat("real" + std::to_string(i), reals[i]);
        store.SetInt("min", INT_MIN);
        store.SetInt("max", INT_MAX);
        store.SetInt("gone", 1);
        store.DeleteKey("gone");
        ASSERT_TRUE(store.Flush());
    }
    // Captured before the load, because a complaint about the file would come from the
    // constructor.
    LogCapture log;
    const PreferenceStore loaded(file);
    EXPECT_TRUE(log.Lines().empty());
    for (size_t i = 0; i < std::size(kTrickyStrings); ++i) {
        EXPECT_EQ(loaded.GetString("text " + std::to_string(i)), kTrickyStrings[i]) << i;
        EXPECT_EQ(loaded.GetString(kTrickyStrings[i] + "#key"), "value") << i;
    }
    for (size_t i = 0; i < std::size(reals); ++i) {
        const float read = loaded.GetFloat("real" + std::to_string(i));
        EXPECT_EQ(read, reals[i]) << i;
        // Negative zero equals zero, so the comparison above would miss a lost sign.
        EXPECT_EQ(std::signbit(read), std::signbit(reals[i])) << i;
    }
    EXPECT_EQ(loaded.GetInt("min"), INT_MIN);
    EXPECT_EQ(loaded.GetInt("max"), INT_MAX);
    EXPECT_FALSE(loaded.HasKey("gone"));
    // A key read as another type, or never written, gives the fallback.
    EXPECT_EQ(loaded.GetInt("text 1", -1), -1);
    // The key exists but holds an int; it is not converted to a float.
    EXPECT_EQ(loaded.GetFloat("min", 2.5f), 2.5f);
    EXPECT_EQ(loaded.GetString("never", "fallback"), "fallback");
    EXPECT_EQ(loaded.GetInt("never"), 0);
}

TEST(PreferenceStoreTest, OldContentSurvivesAWriteThatDoesNotComplete) {
    test::TempDir temp;
    const auto file = temp / "preferences";
    PreferenceStore store(file);
    store.SetString("Name", "old");
    ASSERT_TRUE(store.Flush());
    // The exact bytes are kept, so that the later comparison would also notice a partial change.
    const std::string before = *ReadWholeFile(file);

    // A process that died between writing its temporary file and the rename left this behind.
    WriteText(temp / ".preferences.999-0.tmp", "stackmate-preferences 1\ns Name new\nend 1\n");
    // The leftover is well formed and holds "new", yet loading looks at the preferences file
    // alone.
    EXPECT_EQ(PreferenceStore(file).GetString("Name"), "old");

    // A write that fails half-way (the disk is full) leaves the old file and no temporary one.
    store.SetString("Name", std::string(64 * 1024, 'x'));
    // The value of 65536 bytes cannot fit under the limit of 4096, so the write breaks off part
    // way.
    const std::optional<bool> flushed = test::RunWithFileSizeLimit(4096, [&] {
        LogCapture quiet;
        return store.Flush();
    });
    ASSERT_TRUE(flushed.has_value());
    EXPECT_FALSE(*flushed);
    EXPECT_EQ(*ReadWholeFile(file), before);
    size_t files = 0;
    // Adding the comparison counts the files other than the planted leftover; the preferences file
    // must be the one that remains.
    for (const auto& entry : std::filesystem::directory_iterator(temp.Path()))
        files += entry.path().filename() != ".preferences.999-0.tmp";
    EXPECT_EQ(files, 1u);

    // The failure did not cost the store its value: without the limit the same store writes all of
    // it.
    ASSERT_TRUE(store.Flush());
    EXPECT_EQ(PreferenceStore(file).GetString("Name").size(), 64u * 1024);
}

TEST(PreferenceStoreTest, DamagedFileKeepsGoodEntriesLogsOnceAndIsReplacedOnlyByFlush) {
    const std::string header = "stackmate-preferences 1\n";
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::string> kept;
    };
    // A good file has the header, then lines of a type letter, a key and a value, and last "end"
    // with the number of entries. The second case has nothing but whole lines, so the absent "end"
    // is the one sign of the cut. In the first, "i C 12" is dropped although it reads as a number,
    // since more digits may have followed.
    const Case cases[] = {
        {"cut inside a line", header + "i A 1\ns B hello\ni C 12", {"A", "B"}},
        {"cut at a line end", header + "i A 1\ns B hello\n", {"A", "B"}},
        {"garbage line", header + "i A 1\n\x01garbage here\ni C 3\nend 2\n", {"A", "C"}},
        {"bad escape and number", header + "s A a\\qb\ni B 12x\nf C 0.5\nend 3\n", {"C"}},
        {"unknown type", header + "z A 1\ni B 2\nend 2\n", {"B"}},
        {"no header", "i A 1\nend 1\n", {"A"}},
        {"binary junk", std::string("\xff\xfe\0\x01", 4), {}},
    };
    for (const Case& c : cases) {
        test::TempDir temp;
        const auto file = temp / "preferences";
        WriteText(file, c.content);
        LogCapture log;
        PreferenceStore store(file);
        // One line in the log however many entries are bad: the case with a bad escape and a bad
        // number has two.
        EXPECT_EQ(log.Lines().size(), 1u) << c.what;
        EXPECT_TRUE(log.Contains(LogLevel::Error, file.string())) << c.what;
        for (const std::string& key : c.kept)
            EXPECT_TRUE(store.HasKey(key)) << c.what << " " << key;
        // Keys that are not expected must be absent, so a bad line may not leave an entry with a
        // made-up value.
        for (const char* key : {"A", "B", "C"})
            if (std::find(c.kept.begin(), c.kept.end(), key) == c.kept.end()) {
                EXPECT_FALSE(store.HasKey(key)) << c.what << " " << key;
            }

        store.SetInt("D", 4);
        EXPECT_EQ(*ReadWholeFile(file), c.content) << c.what;  // untouched until Flush
        ASSERT_TRUE(store.Flush());
        // A second capture for the new load, which must find the file whole again after the flush.
        LogCapture again;
        EXPECT_EQ(PreferenceStore(file).GetInt("D"), 4) << c.what;
        EXPECT_TRUE(again.Lines().empty()) << c.what;
    }
    // Values of a damaged file that did read well keep their value, not just their key.
    test::TempDir temp;
    // The escape "\s" stands for a space, so C reads as "two words"; the last line is cut off
    // after its key.
    WriteText(temp / "p", header + "i A 7\nf B -2.5\ns C two\\swords\ni D");
    LogCapture log;
    const PreferenceStore store(temp / "p");
    EXPECT_EQ(store.GetInt("A"), 7);
    EXPECT_EQ(store.GetFloat("B"), -2.5f);
    EXPECT_EQ(store.GetString("C"), "two words");
}

// A damaged file is copied aside before anything replaces it, an earlier copy is never replaced,
// and a file that cannot be copied is not replaced either.
TEST(PreferenceStoreTest, ADamagedFileIsKeptAsideBeforeItIsReplaced) {
    test::TempDir temp;
    const auto file = temp / "preferences";
    // The first text has a bad number inside a complete file, the second breaks off in its last
    // line. They differ, so a mixed-up copy would show.
    const std::string damaged[] = {"stackmate-preferences 1\ni A 1\ni B 2x\nend 2\n",
                                   "stackmate-preferences 1\ni A 3\ns"};
    const std::filesystem::path aside[] = {temp / "preferences.damaged",
                                           temp / "preferences.damaged-2"};
    // The first round finds "preferences.damaged" free. The second finds it taken and must use
    // "-2"; the inner loop then reads both copies, to show that the first was not replaced.
    for (int i = 0; i < 2; ++i) {
        WriteText(file, damaged[i]);
        LogCapture log;
        PreferenceStore store(file);
        EXPECT_TRUE(store.LoadedDamaged());
        EXPECT_EQ(store.DamagedFile(), aside[i]);
        EXPECT_TRUE(log.Contains(LogLevel::Error, "kept as " + aside[i].string())) << i;
        for (int j = 0; j <= i; ++j)
            EXPECT_EQ(*ReadWholeFile(aside[j]), damaged[j]) << i << " " << j;
        ASSERT_TRUE(store.Flush());
        // The flush wrote a whole file, so loading it again finds no damage.
        EXPECT_FALSE(PreferenceStore(file).LoadedDamaged());
    }

    // A full disk: the copy cannot be made, so the damaged file stays as it is.
    test::TempDir full;
    // The long value puts the file over the limit of 4096 bytes, and the cut "i B" at the end
    // makes it a damaged one.
    const std::string big = "stackmate-preferences 1\ns A " + std::string(8192, 'x') + "\ni B";
    WriteText(full / "preferences", big);
    const std::optional<bool> flushed = test::RunWithFileSizeLimit(4096, [&] {
        LogCapture quiet;
        PreferenceStore store(full / "preferences");
        store.SetInt("C", 1);
        // With no copy made, DamagedFile names the original path, and Flush refuses, because
        // writing would destroy the sole copy of the content.
        return store.DamagedFile() == full / "preferences" && !store.Flush();
    });
    ASSERT_TRUE(flushed.has_value());
    EXPECT_TRUE(*flushed);
    EXPECT_EQ(*ReadWholeFile(full / "preferences"), big);
    EXPECT_FALSE(std::filesystem::exists(full / "preferences.damaged"));
}

// A preferences file kept elsewhere behind a link (dotfiles managed in one folder) stays a link:
// the store writes the file it leads to.
TEST(PreferenceStoreTest, ALinkedFileStaysALinkAndItsTargetTakesTheWrite) {
    test::TempDir temp;
    std::filesystem::create_directories(temp / "dotfiles");
    std::filesystem::create_directories(temp / "config");
    const auto target = temp / "dotfiles" / "preferences";
    const auto link = temp / "config" / "preferences";
    {
        PreferenceStore first(target);
        first.SetString("Name", "old");
        ASSERT_TRUE(first.Flush());
    }
    // The target is relative to the folder of the link, config, and not to the working directory.
    std::filesystem::create_symlink("../dotfiles/preferences", link);
    PreferenceStore store(link);
    EXPECT_EQ(store.GetString("Name"), "old");
    store.SetString("Name", "new");
    ASSERT_TRUE(store.Flush());
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    // Read through both paths: had the write replaced the link by a file, the target would still
    // hold "old".
    EXPECT_EQ(PreferenceStore(target).GetString("Name"), "new");
    EXPECT_EQ(PreferenceStore(link).GetString("Name"), "new");
}

TEST(PreferenceStoreTest, AWriteRemovesTheTemporaryFilesOfProcessesThatNoLongerRun) {
    test::TempDir temp;
    // The child exits at once and is waited for, so its number stands for a process that is gone.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    const std::string stale = ".preferences." + std::to_string(dead) + "-0.tmp";
    // A leftover of some other file in the same folder is swept too; the process number decides,
    // not the file's name.
    const std::string staleOther = ".save_1.rpl." + std::to_string(dead) + "-4.tmp";
    const std::string running = ".preferences." + std::to_string(::getppid()) + "-3.tmp";
    // This process is running as well, so a temporary file under its number may belong to a write
    // under way.
    const std::string own = ".preferences." + std::to_string(::getpid()) + "-7.tmp";
    // Without a process number in its name the file is not taken for a leftover, despite its
    // ending.
    const std::string foreign = ".notes.tmp";
    for (const std::string& name : {stale, staleOther, running, own, foreign})
        WriteText(temp / name, "left behind");

    PreferenceStore store(temp / "preferences");
    store.SetInt("A", 1);
    ASSERT_TRUE(store.Flush());
    EXPECT_FALSE(std::filesystem::exists(temp / stale));
    EXPECT_FALSE(std::filesystem::exists(temp / staleOther));
    for (const std::string& name : {running, own, foreign})
        EXPECT_TRUE(std::filesystem::exists(temp / name)) << name;
}

TEST(PreferenceStoreTest, AFolderThatCannotBeMadeNamesTheRealCause) {
    test::TempDir temp;
    // A plain file takes the place of the parent folder, so the folder below it cannot be created.
    WriteText(temp / "config", "a file where the folder should be");
    const auto file = temp / "config" / "stackmate" / "preferences";
    PreferenceStore store(file);
    store.SetInt("A", 1);
    LogCapture log;
    EXPECT_FALSE(store.Flush());
    ASSERT_EQ(log.Lines().size(), 1u);
    const std::string& line = log.Lines()[0].text;
    // Searching backwards from position 0 can match at the start alone, which makes this a test
    // for the prefix. The system's own wording after it is left open.
    EXPECT_EQ(line.rfind("cannot write " + file.string() + ": cannot create the folder " +
                             (temp / "config" / "stackmate").string() + ": ",
                         0),
              0u)
        << line;
    // That message would describe the later failure to open the file, which merely follows from
    // the folder's.
    EXPECT_EQ(line.find("No such file"), std::string::npos) << line;
}

TEST(PreferenceStoreTest, AByteOrderMarkBeforeTheHeaderIsAccepted) {
    test::TempDir temp;
    WriteText(temp / "p",
              "\xEF\xBB\xBF"
              "stackmate-preferences 1\ni A 7\nend 1\n");
    LogCapture log;
    // The mark must not spoil the header: the entry loads and nothing is logged.
    EXPECT_EQ(PreferenceStore(temp / "p").GetInt("A"), 7);
    EXPECT_TRUE(log.Lines().empty());
}

TEST(PreferenceStoreTest, DefaultFileFollowsXdgConfigHome) {
    const char* savedXdg = std::getenv("XDG_CONFIG_HOME");
    // The value is copied before setenv, which may invalidate the pointer; the pointer itself
    // later tells just whether the variable was set.
    const std::string saved = savedXdg ? savedXdg : "";
    setenv("XDG_CONFIG_HOME", "/somewhere/config", 1);
    EXPECT_EQ(PreferenceStore::DefaultFile(), "/somewhere/config/stackmate/preferences");
    // A relative path is passed over, and the default under the home folder applies as if the
    // variable were not set.
    setenv("XDG_CONFIG_HOME", "relative/is/ignored", 1);
    const std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    if (!home.empty()) {
        EXPECT_EQ(PreferenceStore::DefaultFile(),
                  std::filesystem::path(home) / ".config/stackmate/preferences");
    }
    // An unset variable is unset again, not set to an empty text, so later tests find the
    // environment as it was.
    if (savedXdg)
        setenv("XDG_CONFIG_HOME", saved.c_str(), 1);
    else
        unsetenv("XDG_CONFIG_HOME");

    // A store without a path has nothing to write, and its Flush counts as a success.
    PreferenceStore memoryOnly;
    memoryOnly.SetInt("A", 1);
    EXPECT_TRUE(memoryOnly.Flush());
    EXPECT_TRUE(memoryOnly.File().empty());
}

}  // namespace
}  // namespace stackmate::platform
