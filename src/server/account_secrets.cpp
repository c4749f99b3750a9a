/*
 * Wraps libsodium for the account code: argon2id for passwords, random bytes for session tokens
 * and SHA-256 for their digests. StartSecrets has to succeed before the other functions are used.
 */
#include "server/account_secrets.h"

#include <sodium.h>

namespace stackmate::server {

namespace {

std::string Hex(const unsigned char* bytes, size_t size) {
    // sodium_bin2hex also writes a closing zero: 32 bytes need 65 characters, and pop_back leaves
    // 64.
    std::string out(size * 2 + 1, '\0');
    sodium_bin2hex(out.data(), out.size(), bytes, size);
    out.pop_back();
    return out;
}

// A hash of a password nobody has, checked when the name is unknown.
const std::string& DecoyHash() {
    // Made once, on first use, by HashPassword itself, so it carries the same costs as a stored
    // hash.
    static const std::string decoy = HashPassword("a password no account has").value_or("");
    return decoy;
}

}  // namespace

bool StartSecrets() {
    // sodium_init gives 1 when it has already run, which counts as success too.
    return sodium_init() >= 0;
}

std::optional<std::string> HashPassword(std::string_view password) {
    char hash[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(
            hash, password.data(), password.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
            crypto_pwhash_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2ID13) != 0)
        return std::nullopt;
    return std::string(hash);
}

bool VerifyPassword(const std::string& hash, std::string_view password) {
    const std::string& checked = hash.empty() ? DecoyHash() : hash;
    const bool match =
        crypto_pwhash_str_verify(checked.c_str(), password.data(), password.size()) == 0;
    // The second test keeps a match with the decoy from ever counting as a sign-in.
    return match && !hash.empty();
}

std::string NewSessionToken() {
    unsigned char bytes[SESSION_TOKEN_LENGTH / 2];
    randombytes_buf(bytes, sizeof bytes);
    return Hex(bytes, sizeof bytes);
}

// Accepts just the form NewSessionToken produces, so upper-case hex is refused.
bool IsSessionToken(std::string_view text) {
    if (text.size() != SESSION_TOKEN_LENGTH) return false;
    for (char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

std::string TokenDigest(std::string_view token) {
    unsigned char digest[crypto_hash_sha256_BYTES];
    crypto_hash_sha256(digest, reinterpret_cast<const unsigned char*>(token.data()), token.size());
    return Hex(digest, sizeof digest);
}

}  // namespace stackmate::server
