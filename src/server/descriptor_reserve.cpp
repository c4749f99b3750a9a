/*
 * Holds open descriptors on /dev/null as placeholders, to be closed when real ones run short.
 */
#include "server/descriptor_reserve.h"

#include <fcntl.h>
#include <unistd.h>

namespace stackmate::server {

bool DescriptorReserve::Take() {
    while (static_cast<int>(held_.size()) < count_) {
        const int descriptor = ::open("/dev/null", O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            // All or none: a partial hold would keep the last descriptors from others.
            GiveBack();
            return false;
        }
        held_.push_back(descriptor);
    }
    return true;
}

void DescriptorReserve::GiveBack() {
    for (int descriptor : held_)
        ::close(descriptor);
    held_.clear();
}

}  // namespace stackmate::server
