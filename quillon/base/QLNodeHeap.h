#pragma once
// Where the scene graph's nodes live. A frame sweeps every node once per pass (move, update,
// visit, draw); with each node its own heap block, ten thousand sprites spread over thousands
// of pages and the passes wait on the TLB more than on the caches. This heap packs nodes of a
// size together, 64-byte aligned with no block header, in 2 MB chunks that it asks the kernel to
// back with huge pages once the scene holds more than one chunk of nodes (a small scene pays for
// the pages it touches, as before).
//
// Blocks come from 64 KB runs of one size each; a run whose blocks are all freed goes back to
// its chunk for any size, and a chunk whose runs are all free goes back to the system (one empty
// chunk is kept, so that a node made and freed each frame does not map and unmap a chunk each
// time). Sizes above a quarter run go to the global heap, as do all blocks under
// AddressSanitizer, so that its checks of use after free and leaks still see every node.
// Thread-safe.
#include <cstddef>

namespace quillon {
namespace nodeheap {

// A block of at least `size` bytes, 64-byte aligned, or nullptr when memory is exhausted.
void* allocate(std::size_t size) noexcept;
// Frees a block from allocate(); nullptr is ignored.
void release(void* block) noexcept;

struct Stats {
    std::size_t chunks = 0;       // mapped, the kept empty one included
    std::size_t hugeChunks = 0;   // of those, asked to be backed by huge pages
    std::size_t runsInUse = 0;
    std::size_t liveBlocks = 0;   // blocks handed out by the chunks (not those of the global heap)
};
Stats stats();

// Whether blocks come from the chunks in this build (false under AddressSanitizer).
bool pooled();

}  // namespace nodeheap
}  // namespace quillon
