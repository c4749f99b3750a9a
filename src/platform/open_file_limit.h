#pragma once

#include <cstdint>

namespace stackmate::platform {

// Raises this process's soft open-file limit to its hard limit (every socket is a descriptor;
// only the operator can raise the hard limit) and returns the soft limit now in force.
uint64_t RaiseOpenFileLimit();

}  // namespace stackmate::platform
