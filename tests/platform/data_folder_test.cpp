/*
 * Exercises DataFolder on a real directory inside a temporary folder: writing, listing, reading,
 * replacing and deleting files, refusing names that lead outside the root, surviving a failed
 * write and reporting creation times. The root is a subdirectory of the temporary folder, so tests
 * can place files beside it or slip files into it with plain streams and then compare the disk
 * with what DataFolder reports. The last test works without the fixture and checks how the default
 * root follows the environment.
 */
#include "platform/data_folder.h"

#include <gtest/gtest.h>

#include <fstream>

#include "platform/log.h"
#include "support/forked.h"
#include "support/temp_dir.h"

namespace stackmate::platform {
namespace {

class DataFolderTest : public ::testing::Test {
  protected:
    // Must be declared before folder: members are initialised in declaration order, and folder's
    // root path is built from temp.
    test::TempDir temp;
    DataFolder folder{temp / "stackmate"};
};

TEST_F(DataFolderTest, WriteReadListAndDelete) {
    EXPECT_TRUE(folder.Write("Replays/b game.rpl", "2"));  // creates the folders
    EXPECT_TRUE(folder.Write("Replays/a.rpl", "1"));
    EXPECT_TRUE(folder.Write("Replays/a.rpl.bak", "x"));
    EXPECT_TRUE(folder.Write("Replays/c1.gsf", "x"));
    EXPECT_TRUE(folder.CreateFolder("Replays/Sub.rpl"));  // folders are not listed
    std::ofstream(temp / "stackmate/Replays/.a.rpl.77-0.tmp") << "left by a crash";

    EXPECT_EQ(folder.List("Replays", "*.rpl"), (std::vector<std::string>{"a.rpl", "b game.rpl"}));
    EXPECT_EQ(folder.List("Replays", "?1.*"), std::vector<std::string>{"c1.gsf"});
    // The leftover .a.rpl.77-0.tmp would fit this pattern too, so it is List that leaves it out,
    // not the pattern.
    EXPECT_EQ(folder.List("Replays", "*a*l*"),
              (std::vector<std::string>{"a.rpl", "a.rpl.bak", "b game.rpl"}));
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
    // This file sits beside the root, so the first two names below point at something that exists;
    // a name let through would be read, overwritten or deleted.
    std::ofstream(temp / "outside.rpl") << "secret";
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
    std::ifstream in(temp / "outside.rpl");
    std::string content;
    in >> content;
    EXPECT_EQ(content, "secret");
    // Names that merely contain dots are fine.
    EXPECT_TRUE(folder.Write("Replays/..hidden..rpl", "ok"));
}

TEST_F(DataFolderTest, FailedWriteLeavesTheOldFile) {
    ASSERT_TRUE(folder.Write("Save/save_0.rpl", "old game"));
    const std::optional<bool> written = test::RunWithFileSizeLimit(1024, [&] {
        LogCapture quiet;
        return folder.Write("Save/save_0.rpl", std::string(100000, 'n'));
    });
    // The outer optional is checked first because dereferencing an empty one is undefined; the
    // inner bool is the result of Write.
    ASSERT_TRUE(written.has_value());
    EXPECT_FALSE(*written);
    EXPECT_EQ(folder.Read("Save/save_0.rpl"), "old game");
    // Counted straight from the directory, since List skips leftover temporary files and would
    // hide one.
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry :
         std::filesystem::directory_iterator(temp / "stackmate/Save"))
        ++entries;
    EXPECT_EQ(entries, 1u);  // no temporary file left behind
}

TEST_F(DataFolderTest, CreationTimeIsWhenTheFileWasMade) {
    const auto before = std::chrono::system_clock::now() - std::chrono::seconds(2);
    ASSERT_TRUE(folder.Write("Formations/f.gsf", "x"));
    const auto created = folder.CreationTime("Formations/f.gsf");
    ASSERT_TRUE(created.has_value());
    EXPECT_GE(*created, before);
    EXPECT_LE(*created, std::chrono::system_clock::now() + std::chrono::seconds(2));
    EXPECT_FALSE(folder.CreationTime("Formations/none.gsf").has_value());
}

TEST(DataFolderRootTest, DefaultRootFollowsXdgDataHome) {
    const char* saved = std::getenv("XDG_DATA_HOME");
    // Copied because setenv and unsetenv may invalidate the pointer; after this, saved only tells
    // whether the variable was set.
    const std::string savedValue = saved ? saved : "";
    setenv("XDG_DATA_HOME", "/data/home", 1);
    EXPECT_EQ(DataFolder::DefaultRoot(), "/data/home/stackmate");
    unsetenv("XDG_DATA_HOME");
    if (const char* home = std::getenv("HOME")) {
        EXPECT_EQ(DataFolder::DefaultRoot(),
                  std::filesystem::path(home) / ".local/share/stackmate");
    }
    if (saved) setenv("XDG_DATA_HOME", savedValue.c_str(), 1);
}

}  // namespace
}  // namespace stackmate::platform
