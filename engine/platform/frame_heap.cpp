#include "engine/platform/frame_heap.h"

#include <cstdlib>  // defines __GLIBC__ where the C library is glibc
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace nf {

// A free heap top is given back only beyond 64 MiB, well above a frame's bins. Setting
// it also pins the size from which blocks get their own mapping at glibc's 128 KiB:
// otherwise every large block freed raises that size, and textures and buffers then
// come from the heap and leave holes in it (4 MiB more at the peak of a mission).
void KeepFrameMemoryInHeap() {
#if defined(__GLIBC__)
  mallopt(M_TRIM_THRESHOLD, 64 << 20);
#endif
}

}  // namespace nf
