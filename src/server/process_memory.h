#pragma once

#include <cstdint>

namespace stackmate::server {

// The process's resident memory in bytes (0 when it cannot be read).
uint64_t ResidentMemoryBytes();
// Gives the allocator's free memory back to the system (after many connections or rooms went).
void ReturnFreeMemory();

}  // namespace stackmate::server
