/*
 * Turns a time point into a date for display, trying the environment's locale first and the game's
 * language second. LocalDate breaks the time into local calendar fields and passes them to
 * SystemDate with the locale name from the environment. An empty string is the signal between the
 * steps: it means no system form was found, so FormatDay writes the language's pattern instead.
 */
#include "settings/local_date.h"

#include <cstdlib>
#include <iomanip>
#include <locale>
#include <sstream>

#include "settings/language.h"

namespace stackmate {

namespace {

// The locale the environment names for dates, the first set of LC_ALL, LC_TIME and LANG.
std::string DateLocaleName() {
    // A variable set to an empty string counts as unset, so the search goes on to the next one.
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"})
        if (const char* value = std::getenv(variable); value != nullptr && *value != '\0')
            return value;
    return {};
}

bool IsPlainLocale(const std::string& name) {
    return name.empty() || name == "C" || name == "POSIX" || name.rfind("C.", 0) == 0;
}

}  // namespace

std::string FormatDay(const std::tm& day, const std::string& pattern) {
    char text[64];
    // strftime returns 0 when the text does not fit, leaving the buffer unspecified, so the string
    // is built from the length and comes out empty.
    const size_t length = std::strftime(text, sizeof text, pattern.c_str(), &day);
    return std::string(text, length);
}

std::string SystemDate(const std::tm& day, const std::string& name) {
    if (IsPlainLocale(name)) return {};
    try {
        // The constructor throws for a name the system does not know, which the catch below turns
        // into the empty result.
        const std::locale locale(name);
        std::ostringstream out;
        out.imbue(locale);
        out << std::put_time(&day, "%x");
        std::string text = out.str();
        // "%x" writes two-digit years in many locales: the year is written in full instead.
        const std::string shortYear = FormatDay(day, "%y"), fullYear = FormatDay(day, "%Y");
        // For 2024, "09.03.24" becomes "09.03.2024"; a text already ending in "2024" also ends in
        // "24", so the second test keeps it from growing to "09.03.202024".
        if (text.size() >= shortYear.size() &&
            text.compare(text.size() - shortYear.size(), shortYear.size(), shortYear) == 0 &&
            (text.size() < fullYear.size() ||
             text.compare(text.size() - fullYear.size(), fullYear.size(), fullYear) != 0))
            text.replace(text.size() - shortYear.size(), shortYear.size(), fullYear);
        return text;
    } catch (const std::exception&) {
        return {};
    }
}

std::string LocalDate(std::chrono::system_clock::time_point when) {
    const std::time_t t = std::chrono::system_clock::to_time_t(when);
    std::tm local{};
    localtime_r(&t, &local);
    if (std::string text = SystemDate(local, DateLocaleName()); !text.empty()) return text;
    return FormatDay(local, Language::Message(Language::DATE_FORMAT));
}

}  // namespace stackmate
