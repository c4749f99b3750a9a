#pragma once

#include <string>

namespace stackmate {

// The addresses the menus open, each a stored preference (so that an operator can point them
// elsewhere) with the game's own default. They open through the device's link opener, which
// takes http and https addresses only.
struct Link {
    const char* key;
    const char* fallback;
};
inline constexpr Link LINK_COMMUNITY{"Link_Community", "https://stackmate.example.org/community"};
inline constexpr Link LINK_STORE{"Link_Store", "https://stackmate.example.org/rate"};
inline constexpr Link LINK_SOCIAL{"Link_Social", "https://stackmate.example.org/news"};
inline constexpr Link LINK_TERMS{"Link_Terms", "https://stackmate.example.org/terms"};
inline constexpr Link LINK_PRIVACY{"Link_Privacy", "https://stackmate.example.org/privacy"};

// The stored address of a link, or its default.
std::string LinkAddress(const Link& link);

}  // namespace stackmate
