#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stackmate::server {

// Passwords are kept as argon2id hashes (libsodium's string form, with its salt and costs);
// session tokens are 256 random bits given to the client once and kept only as their SHA-256
// digest. Nothing here logs or keeps a password or a token.
inline constexpr size_t MIN_PASSWORD_BYTES = 8;
inline constexpr size_t MAX_PASSWORD_BYTES = 256;
inline constexpr size_t SESSION_TOKEN_LENGTH = 64;  // hex digits

// False when libsodium cannot start (the server then refuses accounts).
bool StartSecrets();
// The hash, or nothing when hashing failed (no memory for argon2id).
std::optional<std::string> HashPassword(std::string_view password);
// True when `password` is the one `hash` was made of. With an empty `hash` (no such account) a
// hash is still checked, so that a name that does not exist takes as long to refuse.
bool VerifyPassword(const std::string& hash, std::string_view password);
std::string NewSessionToken();
bool IsSessionToken(std::string_view text);
// The SHA-256 digest of the token in lower-case hex: what the database keeps (compared with
// SameSecret, in constant time).
std::string TokenDigest(std::string_view token);

}  // namespace stackmate::server
