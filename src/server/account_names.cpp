/*
 * Reduces names to a key for comparison, and adds or recognises the mark of a guest. The mark is
 * looked for in the key, so a mark typed in capitals or full-width letters counts too.
 */
#include "server/account_names.h"

#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

#include "online/protocol.h"

namespace stackmate::server {

namespace {

// Compared with folded keys, so it must stay in folded form itself. Being ASCII, its 8 bytes are
// also 8 code points, which GuestName's subtraction relies on.
constexpr std::string_view GUEST_MARK = " (guest)";

}  // namespace

std::string AccountNameKey(std::string_view name) {
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* fold = icu::Normalizer2::getNFKCCasefoldInstance(status);
    if (U_FAILURE(status) || fold == nullptr) return std::string(name);
    const icu::UnicodeString folded =
        fold->normalize(icu::UnicodeString::fromUTF8(
                            icu::StringPiece(name.data(), static_cast<int32_t>(name.size()))),
                        status);
    if (U_FAILURE(status)) return std::string(name);
    std::string key;
    folded.toUTF8String(key);
    return key;
}

std::string GuestName(const std::string& name) {
    // Whole code points are kept, as many as leave room for the mark.
    const size_t room = online::MAX_NAME_CODE_POINTS - GUEST_MARK.size();
    size_t points = 0, end = 0;
    while (end < name.size() && points < room) {
        ++end;
        // UTF-8 continuation bytes have the form 10xxxxxx, so a two-byte "é" moves `end` by 2 but
        // `points` by 1.
        while (end < name.size() && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80)
            ++end;
        ++points;
    }
    return name.substr(0, end) + std::string(GUEST_MARK);
}

bool IsGuestMarked(std::string_view name) {
    const std::string key = AccountNameKey(name);
    return key.size() >= GUEST_MARK.size() &&
           key.compare(key.size() - GUEST_MARK.size(), GUEST_MARK.size(), GUEST_MARK) == 0;
}

}  // namespace stackmate::server
