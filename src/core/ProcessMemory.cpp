#include "core/ProcessMemory.h"

#include <malloc.h>

namespace velkar {

void KeepFreedMemoryForReuse()
{
    constexpr int kHeapBufferLimit = 16 * 1024 * 1024;
    constexpr int kKeptFreeMemory = 64 * 1024 * 1024;
    // Setting either turns off the library's own adjustment of both, so both are set.
    mallopt(M_MMAP_THRESHOLD, kHeapBufferLimit);
    mallopt(M_TRIM_THRESHOLD, kKeptFreeMemory);
}

}  // namespace velkar
