#pragma once

#include <gtest/gtest.h>

#include "platform/headless/headless_engine.h"
#include "support/temp_dir.h"

namespace stackmate::test {

// Base fixture for tests that need the engine:
//
//   class MyTest : public stackmate::test::HeadlessTest {};
//   TEST_F(MyTest, Something) { engine.Advance(1.0); ... Engine::Get() is `engine` ... }
//
// It makes a HeadlessEngine current for the test, with a preference file and a data folder in
// a fresh temporary folder (`temp`), the authored data/ folder as text root, a 540x960 screen
// and no scene loaded. Random::Shared() is reseeded with its default seed so runs repeat.
// Everything is torn down (and the folder removed) after the test.
class HeadlessTest : public ::testing::Test {
  protected:
    HeadlessTest();
    ~HeadlessTest() override;

    std::filesystem::path PreferenceFile() const { return temp / "preferences"; }
    std::filesystem::path DataRoot() const { return temp / "data"; }

    TempDir temp;
    platform::HeadlessEngine engine;
};

}  // namespace stackmate::test
