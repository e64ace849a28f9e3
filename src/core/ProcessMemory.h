#pragma once

namespace velkar {

// Every picture object allocates buffers of some hundred KB (its pixels, its index map, its memory
// image) and frees them again. By default the C library hands a freed heap top back to the system
// and the next picture faults the same pages in anew, which costs more than decoding a C64 picture.
// A program that makes many pictures calls this once at start: freed memory up to 64 MiB is kept for
// reuse, and buffers up to 16 MiB come from the heap.
void KeepFreedMemoryForReuse();

}  // namespace velkar
