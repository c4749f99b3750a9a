#pragma once

#include <string>
#include <string_view>

namespace stackmate::platform::sdl {

// True for an absolute http:// or https:// address with a host and no blanks or control
// characters: the only addresses the game hands to the system's opener.
bool IsWebUrl(std::string_view url);

// Starts `opener` (a program name looked up in PATH, or a path) with the URL as its one argument,
// without a shell, and does not wait for it. False when the URL is refused or the program cannot
// be started.
bool OpenUrlWith(const std::string& opener, const std::string& url);

}  // namespace stackmate::platform::sdl
