/*
 * Keeps one online seat in the settings as a single blank-separated record plus two separate
 * names, and rebuilds it on loading only when the record's fields pass their checks. The keys are
 * fixed, so storing again replaces the previous seat.
 */
#include "online/stored_seat.h"

#include "online/online_settings.h"
#include "online/protocol.h"

namespace stackmate::online {

namespace {

constexpr const char* KEY_SEAT = "OnlineSeat";  // "ROOMID SECRET CREDENTIAL SEAT VARIANT"
constexpr const char* KEY_SEAT_NAME0 = "OnlineSeatName0";
constexpr const char* KEY_SEAT_NAME1 = "OnlineSeatName1";

}  // namespace

void StoreSeat(const StoredSeat& s) {
    StoreSetting(KEY_SEAT, s.roomid + " " + s.secret + " " + s.credential + " " +
                               std::to_string(s.seat) + " " + std::to_string(s.variant));
    // Names have their own keys because a name may hold blanks, which would shift the record's
    // fields.
    StoreSetting(KEY_SEAT_NAME0, s.names[0]);
    StoreSetting(KEY_SEAT_NAME1, s.names[1]);
}

std::optional<StoredSeat> LoadStoredSeat() {
    const std::string text = StoredSetting(KEY_SEAT, "");
    // The fields are views into text, which must outlive them; the seat below takes copies.
    const auto f = SplitFields(text);
    if (f.size() != 5 || f[0].empty() || f[1].empty() || !IsSeatCredential(f[2])) return {};
    const auto seat = ParseInt(f[3]);
    const auto variant = ParseInt(f[4]);
    if (!seat || (*seat != 0 && *seat != 1) || !variant || *variant < 0 || *variant >= VARIANTS)
        return {};
    StoredSeat s{std::string(f[0]), std::string(f[1]), std::string(f[2]), *seat, *variant, {}};
    s.names = {StoredSetting(KEY_SEAT_NAME0, ""), StoredSetting(KEY_SEAT_NAME1, "")};
    return s;
}

void ForgetStoredSeat() {
    for (const char* key : {KEY_SEAT, KEY_SEAT_NAME0, KEY_SEAT_NAME1})
        StoreSetting(key, "");
}

}  // namespace stackmate::online
