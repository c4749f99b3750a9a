#pragma once

#include <string>
#include <string_view>

namespace stackmate::server {

// The form in which account names are compared: Unicode's NFKC case folding (NFKC_Casefold),
// so that names differing only in case or width ("Anna", "anna", "ＡＮＮＡ") are one name.
// `name` is a cleaned player name (valid UTF-8).
std::string AccountNameKey(std::string_view name);

// What a guest whose name is an account's plays under: the name marked " (guest)", cut to fit
// the name limit. Names so marked cannot be registered.
std::string GuestName(const std::string& name);
bool IsGuestMarked(std::string_view name);

}  // namespace stackmate::server
