#pragma once

#include <chrono>
#include <ctime>
#include <string>

namespace stackmate {

// A day as the player reads it: the system's own date form when the environment names a
// locale for dates (LC_ALL, LC_TIME or LANG, other than C or POSIX, and installed), otherwise
// the form of the chosen language (message DATE_FORMAT), both with the year in full.
std::string LocalDate(std::chrono::system_clock::time_point when);

// `day` written by `pattern`, a strftime form of day, month and year ("%d.%m.%Y"); empty when
// the pattern writes nothing.
std::string FormatDay(const std::tm& day, const std::string& pattern);

// The system's date form for `day` in the locale `name` ("de_DE.UTF-8"), with the year in
// full; empty for C, POSIX, an empty name or a locale that is not installed.
std::string SystemDate(const std::tm& day, const std::string& name);

}  // namespace stackmate
