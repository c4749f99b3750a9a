/*
 * Reads the process's resident size from Linux's procfs and has glibc trim its heap.
 */
#include "server/process_memory.h"

#include <malloc.h>
#include <unistd.h>

#include <fstream>

namespace stackmate::server {

uint64_t ResidentMemoryBytes() {
    std::ifstream statm("/proc/self/statm");
    uint64_t size = 0, resident = 0;
    if (!(statm >> size >> resident)) return 0;
    // statm counts in pages, hence the page size.
    return resident * static_cast<uint64_t>(::sysconf(_SC_PAGESIZE));
}

void ReturnFreeMemory() {
    ::malloc_trim(0);
}

}  // namespace stackmate::server
