/*
 * Builds the fixture's engine on paths inside its temporary folder, then resets what tests share:
 * the current engine and the random generator.
 */
#include "support/headless_test.h"

#include "platform/random.h"

namespace stackmate::test {
namespace {

platform::HeadlessOptions OptionsIn(const TempDir& temp) {
    platform::HeadlessOptions options;
    options.preferenceFile = temp / "preferences";
    options.dataRoot = temp / "data";
    return options;
}

}  // namespace

// temp is declared before engine, so its folder exists when OptionsIn reads it.
HeadlessTest::HeadlessTest() : engine(OptionsIn(temp)) {
    engine.MakeCurrent();
    platform::Random::Shared() = platform::Random();
}

HeadlessTest::~HeadlessTest() = default;

}  // namespace stackmate::test
