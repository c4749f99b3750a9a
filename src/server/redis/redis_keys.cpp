/*
 * Turns a room's secret into its SHA-1 digest in lowercase hex, always 40 characters, so that
 * equal secrets give equal keys on each node.
 */
#include "server/redis/redis_keys.h"

#include <boost/beast/core/detail/sha1.hpp>

namespace stackmate::server::redis {

std::string SecretDigest(const std::string& secret) {
    namespace sha1 = boost::beast::detail;
    sha1::sha1_context context;
    sha1::init(context);
    sha1::update(context, secret.data(), secret.size());
    unsigned char digest[sha1::sha1_context::digest_size];
    sha1::finish(context, digest);
    static constexpr char HEX[] = "0123456789abcdef";
    std::string text;
    for (unsigned char byte : digest) {
        // High half first: the byte 0x3f becomes "3f".
        text += HEX[byte >> 4];
        text += HEX[byte & 15];
    }
    return text;
}

}  // namespace stackmate::server::redis
