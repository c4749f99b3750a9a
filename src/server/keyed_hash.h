#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace stackmate::server {

// HMAC-SHA-256 under a key of the deployment: what the server keeps of a secret (a room's name
// in Redis, a seat's credential) is this digest, which cannot be reversed or looked up in a
// dictionary without the key.
class KeyedHash {
  public:
    explicit KeyedHash(std::string key) : key_(std::move(key)) {}
    // A key of 32 random bytes, for a server whose digests never leave its process.
    static KeyedHash Random();
    // The digest of `text` in lower-case hex (64 characters).
    std::string Hex(std::string_view text) const;

  private:
    std::string key_;
};

// The key shared by the nodes of one deployment: the contents of `file` when one is named, else
// the environment variable STACKMATE_REDIS_KEY. Nothing, with the reason in `error`, when
// neither is set, the file cannot be read, or the key is shorter than 16 bytes.
std::optional<std::string> LoadDeploymentKey(const std::string& file, std::string& error);

// True when the two texts are equal, in a time that does not depend on where they differ.
bool SameSecret(std::string_view a, std::string_view b);

}  // namespace stackmate::server
