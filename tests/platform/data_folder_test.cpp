/*
 * Exercises the data folder against a real temporary directory, with many results checked through
 * the file system and not just through the class itself. The tests follow a file's life: written,
 * listed, read, replaced, deleted, or set aside when damaged. Others cover names that lead out of
 * the folder, a write that fails half-way, symbolic links and leftovers of dead processes. The
 * last one changes the process's environment and puts it back, so that other tests see the old
 * value.
 */
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <iterator>

#include "platform/log.h"
#include "support/forked.h"
#include "support/temp_dir.h"

namespace stackmate::platform {
namespace {

class DataFolderTest : public ::testing::Test {
  protected:
    test::TempDir temp;
    // The path does not exist yet when a test begins; temp is declared first because this
    // initialiser uses it, and it is therefore also destroyed last.
    DataFolder folder{temp / "stackmate"};
};

TEST_F(DataFolderTest, WriteReadListAndDelete) {
    EXPECT_TRUE(folder.Write("Replays/b game.rpl", "2"));  // creates the folders
    EXPECT_TRUE(folder.Write("Replays/a.rpl", "1"));
    EXPECT_TRUE(folder.Write("Replays/a.rpl.bak", "x"));
    EXPECT_TRUE(folder.Write("Replays/c1.gsf", "x"));
    EXPECT_TRUE(folder.CreateFolder("Replays/Sub.rpl"));  // folders are not listed
    // This name matches the pattern "*a*l*" below, so its absence from that list shows that
    // temporary files are left out, not merely unmatched.
    std::ofstream(temp / "stackmate/Replays/.a.rpl.77-0.tmp") << "left by a crash";

    EXPECT_EQ(folder.List("Replays", "*.rpl"), (std::vector<std::string>{"a.rpl", "b game.rpl"}));
    // The question mark stands for exactly one character, here the "c".
    EXPECT_EQ(folder.List("Replays", "?1.*"), std::vector<std::string>{"c1.gsf"});
    EXPECT_EQ(folder.List("Replays", "*a*l*"),
              (std::vector<std::string>{"a.rpl", "a.rpl.bak", "b game.rpl"}));
    // The four are a.rpl, a.rpl.bak, b game.rpl and c1.gsf; the folder and the temporary file do
    // not count.
    EXPECT_EQ(folder.List("Replays").size(), 4u);
    EXPECT_TRUE(folder.List("Missing").empty());

    EXPECT_EQ(folder.Read("Replays/b game.rpl"), "2");
    EXPECT_TRUE(folder.Write("Replays/a.rpl", "replaced"));
    EXPECT_EQ(folder.Read("Replays/a.rpl"), "replaced");
    EXPECT_TRUE(folder.Exists("Replays/a.rpl"));
    EXPECT_TRUE(folder.Delete("Replays/a.rpl"));
    EXPECT_FALSE(folder.Exists("Replays/a.rpl"));
    EXPECT_FALSE(folder.Delete("Replays/a.rpl"));
    EXPECT_FALSE(folder.Delete("Replays/Sub.rpl"));  // not a file
    EXPECT_EQ(folder.Read("Replays/a.rpl"), std::nullopt);
}

TEST_F(DataFolderTest, UnsafeNamesAreRefused) {
    std::ofstream(temp / "outside.rpl") << "secret";
    // The names climb out directly or by way of a subfolder, are absolute, are empty, or name a
    // folder: "Replays/.." is the data folder itself.
    for (const char* name :
         {"../outside.rpl", "Replays/../../outside.rpl", "/etc/passwd", "", "..", "Replays/.."}) {
        EXPECT_FALSE(folder.Write(name, "x")) << name;
        EXPECT_EQ(folder.Read(name), std::nullopt) << name;
        EXPECT_FALSE(folder.Exists(name)) << name;
        EXPECT_FALSE(folder.Delete(name)) << name;
        EXPECT_FALSE(folder.CreateFolder(name)) << name;
        EXPECT_FALSE(folder.CreationTime(name).has_value()) << name;
        EXPECT_FALSE(folder.Resolve(name).has_value()) << name;
    }
    EXPECT_TRUE(folder.List("..").empty());
    // Read past the class, to show that the refused writes and deletes did not touch the file
    // outside.
    std::ifstream in(temp / "outside.rpl");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "secret");
    // Names that merely contain dots are fine.
    EXPECT_TRUE(folder.Write("Replays/..hidden..rpl", "ok"));
}

TEST_F(DataFolderTest, FailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(folder.Write("Save/save_0.rpl", "old game"));
    // The new content of 100000 bytes is far over the limit of 1024, so the write starts and
    // cannot finish. The outer optional tells whether the run gave a result at all, the inner bool
    // what Write returned.
    const std::optional<bool> written = test::RunWithFileSizeLimit(1024, [&] {
        LogCapture quiet;
        return folder.Write("Save/save_0.rpl", std::string(100000, 'n'));
    });
    ASSERT_TRUE(written.has_value());
    EXPECT_FALSE(*written);
    EXPECT_EQ(folder.Read("Save/save_0.rpl"), "old game");
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(temp / "stackmate/Save"))
        ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left behind
}

TEST_F(DataFolderTest, CreationTimeIsWhenTheFileWasMade) {
    // Two seconds of slack on both sides allow for file times that are coarser than the system
    // clock.
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
    ASSERT_TRUE(folder.Write("Formations/f.gsf", "x"));
    const auto created = folder.CreationTime("Formations/f.gsf");
    ASSERT_TRUE(created.has_value());
    EXPECT_GE(*created, before);
    EXPECT_LE(*created, std::chrono::system_clock::now() + std::chrono::seconds(2));
    EXPECT_FALSE(folder.CreationTime("Formations/none.gsf").has_value());
}

// A file that is a symbolic link (a relative or an absolute one, or a chain of them) is written
// through: the link stays and the file it names takes the new content.
TEST_F(DataFolderTest, AWriteThroughALinkKeepsTheLinkAndReachesItsTarget) {
    namespace fs = std::filesystem;
    fs::create_directories(temp / "elsewhere");
    fs::create_directories(temp / "stackmate" / "Save");
    struct Case {
        const char* name;
        fs::path target;   // what the link holds
        fs::path written;  // the file that takes the content
    };
    // A relative target counts from the link's own folder, so "../../elsewhere" climbs from
    // stackmate/Save to the temporary root. The chain goes through absolute.rpl to a.rpl, and the
    // dangling link names a file that the write has to create.
    const Case cases[] = {
        {"Save/absolute.rpl", temp / "elsewhere" / "a.rpl", temp / "elsewhere" / "a.rpl"},
        {"Save/relative.rpl", "../../elsewhere/r.rpl", temp / "elsewhere" / "r.rpl"},
        {"Save/chain.rpl", "absolute.rpl", temp / "elsewhere" / "a.rpl"},
        {"Save/dangling.rpl", temp / "elsewhere" / "new.rpl", temp / "elsewhere" / "new.rpl"},
    };
    std::ofstream(temp / "elsewhere" / "a.rpl") << "old";
    std::ofstream(temp / "elsewhere" / "r.rpl") << "old";
    for (const Case& c : cases)
        fs::create_symlink(c.target, temp / "stackmate" / c.name);
    // Two cases share a.rpl, so each is checked straight after its own write, before the next one
    // replaces the content.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(folder.Write(c.name, std::string("new ") + c.name));
        EXPECT_TRUE(fs::is_symlink(temp / "stackmate" / c.name));
        std::ifstream in(c.written);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
                  std::string("new ") + c.name);
        EXPECT_EQ(*folder.Read(c.name), std::string("new ") + c.name);
    }
}

// At start-up the temporary files that killed writes left in the data folders go, those of
// running processes stay; a damaged file set aside keeps its content under a free name.
TEST_F(DataFolderTest, StaleTemporaryFilesGoAtStartUpAndDamagedFilesAreSetAside) {
    // A child that has exited and been waited for supplies a process number that no longer belongs
    // to a running process.
    const pid_t dead = ::fork();
    if (dead == 0) ::_exit(0);
    ::waitpid(dead, nullptr, 0);
    // Both names start from the same prefix and differ just in the process number: 4321 gives
    // ".save_1.rpl.4321-0.tmp".
    std::string stale = ".save_1.rpl.", live = stale;
    stale += std::to_string(dead);
    stale += "-0.tmp";
    // The parent of the test program is a process other than this one that is still running.
    live += std::to_string(::getppid());
    live += "-0.tmp";
    // The empty name stands for the data folder itself, which is swept like its subfolders.
    for (const char* sub : {"Save", "Replays", "Formations", "Puzzles", ""})
        for (const std::string& name : {stale, live}) {
            std::filesystem::create_directories(temp / "stackmate" / sub);
            std::ofstream(temp / "stackmate" / sub / name) << "left behind";
        }
    folder.RemoveStaleTemporaryFiles();
    for (const char* sub : {"Save", "Replays", "Formations", "Puzzles", ""}) {
        EXPECT_FALSE(std::filesystem::exists(temp / "stackmate" / sub / stale)) << sub;
        EXPECT_TRUE(std::filesystem::exists(temp / "stackmate" / sub / live)) << sub;
    }

    ASSERT_TRUE(folder.Write("Save/save_2.rpl", "broken 1"));
    EXPECT_EQ(folder.SetAside("Save/save_2.rpl"), "Save/save_2.damaged.rpl");
    ASSERT_TRUE(folder.Write("Save/save_2.rpl", "broken 2"));
    // The first free name is taken, so the copy from the earlier damage is kept and the second
    // gets "-2".
    EXPECT_EQ(folder.SetAside("Save/save_2.rpl"), "Save/save_2.damaged-2.rpl");
    EXPECT_FALSE(folder.Exists("Save/save_2.rpl"));
    EXPECT_EQ(*folder.Read("Save/save_2.damaged.rpl"), "broken 1");
    EXPECT_EQ(*folder.Read("Save/save_2.damaged-2.rpl"), "broken 2");
    LogCapture quiet;
    EXPECT_FALSE(folder.SetAside("Save/none.rpl").has_value());
}

TEST(DataFolderRootTest, DefaultRootFollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because setenv may invalidate the pointer that getenv returned.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(DataFolder::DefaultRoot(), "/data/home/stackmate");
    unsetenv("XDG_DATA_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(DataFolder::DefaultRoot(),
                  std::filesystem::path(home) / ".local/share/stackmate");
    }
    // If the variable was not set before, the unsetenv above has already restored that state.
    if (saved) setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
}

}  // namespace
}  // namespace stackmate::platform
