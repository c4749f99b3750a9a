/*
 * Turns texts into HMAC-SHA-256 digests under a secret key, obtains that key and compares secrets.
 * Random draws a new key at each call, so digests made under one do not match those of another;
 * LoadDeploymentKey reads a key that several nodes can have in common.
 */
#include "server/keyed_hash.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace stackmate::server {

namespace {

constexpr size_t MIN_KEY_BYTES = 16;
constexpr const char* KEY_VARIABLE = "STACKMATE_REDIS_KEY";

}  // namespace

KeyedHash KeyedHash::Random() {
    std::string key(32, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), static_cast<int>(key.size())) !=
        1) {
        std::random_device device;
        for (char& c : key)
            c = static_cast<char>(device());
    }
    return KeyedHash(std::move(key));
}

// The digest's 32 bytes become 64 lowercase digits, high half first: byte 0x3f gives "3f".
std::string KeyedHash::Hex(std::string_view text) const {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha256(), key_.data(), static_cast<int>(key_.size()),
         reinterpret_cast<const unsigned char*>(text.data()), text.size(), digest, &length);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += HEX[digest[i] >> 4];
        out += HEX[digest[i] & 15];
    }
    return out;
}

// A named file takes precedence: if it cannot be opened the call fails and does not fall back to
// the environment variable. `error` is set only on failure.
std::optional<std::string> LoadDeploymentKey(const std::string& file, std::string& error) {
    std::string key;
    if (!file.empty()) {
        std::ifstream in(file, std::ios::binary);
        if (!in) {
            error = "cannot read the key file " + file;
            return std::nullopt;
        }
        std::ostringstream text;
        text << in.rdbuf();
        key = text.str();
        // A key file written by an editor or `echo` ends with a line feed that is no part of it.
        while (!key.empty() && (key.back() == '\n' || key.back() == '\r'))
            key.pop_back();
    } else if (const char* value = std::getenv(KEY_VARIABLE)) {
        // Taken as it stands: trailing line ends are stripped only from a file's key.
        key = value;
    } else {
        error = std::string("no key for Redis: give --redis-key-file FILE or set ") + KEY_VARIABLE +
                " (the same on every node, at least 16 bytes)";
        return std::nullopt;
    }
    // Measured after the trimming, so a file of 15 characters and a line feed is refused although
    // it has 16 bytes.
    if (key.size() < MIN_KEY_BYTES) {
        error = "the key for Redis is shorter than 16 bytes";
        return std::nullopt;
    }
    return key;
}

bool SameSecret(std::string_view a, std::string_view b) {
    // CRYPTO_memcmp takes the same time wherever the bytes differ, so timing does not tell how
    // much of a guess was right. The sizes must be compared first, since it reads a.size() bytes
    // from both.
    return a.size() == b.size() && CRYPTO_memcmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace stackmate::server
