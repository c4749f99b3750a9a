#pragma once

#include <string>

namespace stackmate::online {

// The stored preferences of online play, each with the game's default.
inline constexpr const char* KEY_SERVER_ADDRESS = "ServerAddress";
inline constexpr const char* DEFAULT_SERVER_ADDRESS = "ws://127.0.0.1:7777";
// The signed-in account: its name and its session's token (never the password).
inline constexpr const char* KEY_ACCOUNT_NAME = "AccountName";
inline constexpr const char* KEY_ACCOUNT_TOKEN = "AccountToken";

// The server to connect to when none is stored: the one the program was served from, else
// DEFAULT_SERVER_ADDRESS.
std::string DefaultServerAddress();

// The stored value of a key, or the default when the store has none (or there is no engine).
std::string StoredSetting(const char* key, const char* fallback);
// Stores `value` under `key` (removes the key for ""), written at once.
void StoreSetting(const char* key, const std::string& value);

}  // namespace stackmate::online
