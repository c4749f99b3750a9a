/*
 * Checks that text files are found by name below a root folder, that names leading out of it are
 * refused, and how the default root is chosen. Load and Exists take names without the .txt ending,
 * while PathOf takes the full relative file name.
 */
#include "platform/text_resources.h"

#include <gtest/gtest.h>

#include <fstream>

#include "support/temp_dir.h"

namespace stackmate::platform {
namespace {

TEST(TextResourcesTest, LoadsByNameAndRefusesUnsafeNames) {
    test::TempDir temp;
    std::filesystem::create_directories(temp / "data/Languages");
    std::ofstream(temp / "data/Languages/EN.txt", std::ios::binary) << "Back\nNext\r\n";
    // This file really exists next to the root, so the names below that point to it fail because
    // they leave the root, not because nothing is there.
    std::ofstream(temp / "secret.txt") << "outside";
    const TextResources text(temp / "data");

    EXPECT_EQ(text.Load("Languages/EN"), "Back\nNext\r\n");  // exactly as stored
    EXPECT_TRUE(text.Exists("Languages/EN"));
    EXPECT_EQ(text.Load("Languages/XX"), std::nullopt);
    EXPECT_FALSE(text.Exists("Languages"));  // a folder is no resource
    for (const std::string& name : {(temp / "secret").string(), std::string("../secret"),
                                    std::string("Languages/../../secret"), std::string("")}) {
        EXPECT_EQ(text.Load(name), std::nullopt) << name;
        EXPECT_FALSE(text.Exists(name)) << name;
    }
    EXPECT_EQ(text.PathOf("patterns/standard.txt"), temp / "data/patterns/standard.txt");
    EXPECT_TRUE(text.PathOf("../x.txt").empty());
}

TEST(TextResourcesTest, DefaultRootIsTheEnvironmentsDataDirElseTheConfiguredOne) {
    const char* saved = std::getenv("STACKMATE_DATA_DIR");
    // The value is copied before the variable changes, so it can be put back at the end.
    const std::string savedValue = saved ? saved : "";
    setenv("STACKMATE_DATA_DIR", "/opt/stackmate/data", 1);
    EXPECT_EQ(TextResources::DefaultRoot(), "/opt/stackmate/data");
    unsetenv("STACKMATE_DATA_DIR");
    EXPECT_EQ(TextResources::DefaultRoot(), STACKMATE_DEFAULT_DATA_DIR);
    if (saved) setenv("STACKMATE_DATA_DIR", savedValue.c_str(), 1);
}

}  // namespace
}  // namespace stackmate::platform
