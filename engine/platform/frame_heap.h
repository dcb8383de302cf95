// How the C heap treats the memory a windowed frame frees. A software GL driver bins
// every frame's triangles into ~10 MB of fresh heap blocks and frees them when the frame
// is drawn; by default the allocator hands that memory back to the kernel at once and
// faults it in again page by page the next frame, and the rising threshold it uses for
// large blocks lets them fragment the heap. A windowed run calls it first, before any
// large block is allocated and freed.
#pragma once

namespace nf {

void KeepFrameMemoryInHeap();

}  // namespace nf
