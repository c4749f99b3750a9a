// Dates in the lists of files: the system's date form where the environment names one, else
// the chosen language's, never the two-digit month-first form whatever the language.
#include "settings/local_date.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "settings/language.h"
#include "support/headless_test.h"

namespace stackmate {
namespace {

// Sets an environment variable for the test's time and puts the old value back.
class ScopedEnvironment {
  public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr)
            setenv(name, value, 1);
        else
            unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (old_)
            setenv(name_, old_->c_str(), 1);
        else
            unsetenv(name_);
    }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    const char* name_;
    std::optional<std::string> old_;
};

class LocalDateTest : public test::HeadlessTest {
  protected:
    Language& language = Language::Create();
};

// 3 January 2027, noon: day and month differ, and the year has two more digits in full.
std::tm ThirdOfJanuary() {
    std::tm day{};
    day.tm_year = 2027 - 1900;
    day.tm_mon = 0;
    day.tm_mday = 3;
    day.tm_hour = 12;
    return day;
}

TEST_F(LocalDateTest, WithoutASystemDateFormEachLanguageWritesTheDayInItsOwnOrder) {
    const std::pair<std::string_view, const char*> expected[] = {
        {"EN", "2027-01-03"}, {"ES", "03/01/2027"}, {"FR", "03/01/2027"},
        {"RO", "03.01.2027"}, {"RU", "03.01.2027"}, {"DE", "03.01.2027"}};
    ASSERT_EQ(std::size(expected), static_cast<size_t>(Language::LANGUAGES));
    const ScopedEnvironment all("LC_ALL", nullptr), time("LC_TIME", nullptr),
        lang("LANG", "C.UTF-8");
    std::tm day = ThirdOfJanuary();
    const std::time_t when = std::mktime(&day);
    for (int l = 0; l < Language::LANGUAGES; ++l) {
        language.LoadLanguage(l);
        ASSERT_EQ(Language::language_prefix[l], expected[l].first);
        EXPECT_EQ(LocalDate(std::chrono::system_clock::from_time_t(when)), expected[l].second)
            << expected[l].first;
    }
}

TEST_F(LocalDateTest, PlainOrMissingLocalesGiveNoSystemDateForm) {
    for (const char* name : {"", "C", "POSIX", "C.UTF-8", "xx_XX.no-such-locale"})
        EXPECT_EQ(SystemDate(ThirdOfJanuary(), name), "") << name;
}

TEST_F(LocalDateTest, APatternWritesTheDayAndABadOneNothing) {
    EXPECT_EQ(FormatDay(ThirdOfJanuary(), "%d.%m.%Y"), "03.01.2027");
    EXPECT_EQ(FormatDay(ThirdOfJanuary(), ""), "");
}

}  // namespace
}  // namespace stackmate
