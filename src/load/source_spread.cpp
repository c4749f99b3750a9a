/*
 * Deals connections out over loopback addresses from several threads without a lock, using atomic
 * counters.
 */
#include "load/source_spread.h"

#include <algorithm>

namespace stackmate::load {

// At least one slot must exist, as Take divides by their number.
SourceSpread::SourceSpread(int sources)
    : open_(static_cast<size_t>(std::clamp(sources, 1, MAX_SOURCES))) {}

int SourceSpread::Take() {
    const int source = static_cast<int>(next_.fetch_add(1) % open_.size());
    const int now = open_[static_cast<size_t>(source)].fetch_add(1) + 1;
    int peak = peak_.load();
    // A failed exchange reloads peak, so the loop ends once this or another thread has stored a
    // value no lower than now.
    while (now > peak && !peak_.compare_exchange_weak(peak, now)) {
    }
    return source;
}

void SourceSpread::Give(int source) {
    open_[static_cast<size_t>(source)].fetch_sub(1);
}

boost::asio::ip::address_v4 SourceSpread::Address(int source) const {
    // 127.0.0.1 + source: every address of 127.0.0.0/8 is this machine's own.
    return boost::asio::ip::address_v4(boost::asio::ip::address_v4::loopback().to_uint() +
                                       static_cast<uint32_t>(source));
}

}  // namespace stackmate::load
