/*
 * Serves 64-byte-aligned blocks of up to 16 KB from pooled memory and passes larger requests to
 * the global aligned operator new. Memory is mapped in 2 MB chunks, each cut into 32 runs of 64
 * KB, and a run in use serves a single block size. An allocation takes a block from the first run
 * with room for its size; a release finds chunk and run from the address alone, so blocks carry no
 * header. One mutex guards the pool's lists, chunk table and counters. Under AddressSanitizer the
 * pool is left out and every request goes to the global heap, where the sanitizer can track each
 * block.
 */
#include "quillon/base/QLNodeHeap.h"

#include <sys/mman.h>

#include <cstdint>
#include <mutex>
#include <new>
#include <unordered_map>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define QL_NODEHEAP_POOLED 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define QL_NODEHEAP_POOLED 0
#endif
#endif
#ifndef QL_NODEHEAP_POOLED
#define QL_NODEHEAP_POOLED 1
#endif

namespace quillon {
namespace nodeheap {
namespace {

constexpr std::size_t kAlign = 64;
constexpr std::align_val_t kGlobalAlign{kAlign};

void* globalAllocate(std::size_t size) noexcept { return ::operator new(size, kGlobalAlign, std::nothrow); }
// The alignment must be passed here too: memory from an aligned operator new has to go back
// through the matching aligned delete.
void globalRelease(void* block) noexcept { ::operator delete(block, kGlobalAlign); }

#if QL_NODEHEAP_POOLED

constexpr std::size_t kChunk = std::size_t(2) << 20;
constexpr std::size_t kRun = std::size_t(64) << 10;
constexpr std::size_t kRunsPerChunk = kChunk / kRun;
constexpr std::size_t kMaxBlock = kRun / 4;
// Classes are indexed by block size in 64-byte units, 1 to 256. Slot 0 stays empty because a
// request for 0 bytes is raised to 1 first.
constexpr std::size_t kClasses = kMaxBlock / kAlign + 1;

struct Chunk;

// A run of one block size. Freed blocks are linked through their first word; blocks never
// handed out lie past `bump`.
struct Run {
    Chunk* chunk = nullptr;
    std::uint32_t blockSize = 0;  // 0: the run is free
    // Offset in bytes from the run's start to the first block never handed out.
    std::uint32_t bump = 0;
    std::uint32_t live = 0;
    void* freed = nullptr;
    // In its size's list of runs with room.
    Run* prev = nullptr;
    Run* next = nullptr;
    // True exactly while the run is linked in _withRoom; a full run is in no list until one of its
    // blocks is freed.
    bool listed = false;
};

struct Chunk {
    char* base = nullptr;
    bool huge = false;
    std::uint32_t runsInUse = 0;
    Run runs[kRunsPerChunk];
};

class Heap {
public:
    void* allocate(std::size_t size) {
        // Rounds up to whole 64-byte units: 100 bytes gives (100 + 63) / 64 = 2, a 128-byte block.
        const std::size_t sizeClass = (size + kAlign - 1) / kAlign;
        std::lock_guard<std::mutex> lock(_mutex);
        Run* run = _withRoom[sizeClass];
        if (!run) {
            run = takeRun(std::uint32_t(sizeClass * kAlign));
            if (!run) return nullptr;
            link(sizeClass, run);
        }
        void* block;
        // Freed blocks are reused before the untouched part of the run, so fewer new pages are
        // touched.
        if (run->freed) {
            block = run->freed;
            run->freed = *static_cast<void**>(block);
        } else {
            block = runBase(run) + run->bump;
            run->bump += run->blockSize;
        }
        ++run->live;
        ++_liveBlocks;
        // The run leaves the list as soon as it cannot serve another block, so a listed run always
        // has room. With 192-byte blocks that is after 341 of them: 65472 + 192 exceeds 65536, and
        // the last 64 bytes stay unused.
        if (!run->freed && run->bump + run->blockSize > kRun) unlink(sizeClass, run);
        return block;
    }

    // False when the block is not in a chunk (it came from the global heap).
    bool release(void* block) {
        const auto address = reinterpret_cast<std::uintptr_t>(block);
        std::lock_guard<std::mutex> lock(_mutex);
        // Chunks are aligned to their size, so clearing the low 21 bits gives the base: 0x412080
        // becomes 0x400000, and the remaining 0x12080 / 0x10000 selects run 1.
        auto found = _chunks.find(address & ~(kChunk - 1));
        if (found == _chunks.end()) return false;
        Chunk* chunk = found->second;
        Run* run = &chunk->runs[(address - reinterpret_cast<std::uintptr_t>(chunk->base)) / kRun];
        // Read before freeRun sets blockSize to 0; the unlink below still needs the class.
        const std::size_t sizeClass = run->blockSize / kAlign;
        *static_cast<void**>(block) = run->freed;
        run->freed = block;
        --run->live;
        --_liveBlocks;
        if (run->live > 0) {
            if (!run->listed) link(sizeClass, run);
            return true;
        }
        // An empty run must leave its list before it is freed, since takeRun may next give it to
        // another block size.
        if (run->listed) unlink(sizeClass, run);
        freeRun(run);
        return true;
    }

    Stats stats() {
        std::lock_guard<std::mutex> lock(_mutex);
        Stats s;
        s.chunks = _chunkList.size();
        for (Chunk* chunk : _chunkList) {
            if (chunk->huge) ++s.hugeChunks;
            s.runsInUse += chunk->runsInUse;
        }
        s.liveBlocks = _liveBlocks;
        return s;
    }

private:
    static char* runBase(const Run* run) {
        return run->chunk->base + (run - run->chunk->runs) * kRun;
    }

    void link(std::size_t sizeClass, Run* run) {
        run->prev = nullptr;
        run->next = _withRoom[sizeClass];
        if (run->next) run->next->prev = run;
        _withRoom[sizeClass] = run;
        run->listed = true;
    }

    void unlink(std::size_t sizeClass, Run* run) {
        if (run->prev) run->prev->next = run->next;
        else _withRoom[sizeClass] = run->next;
        if (run->next) run->next->prev = run->prev;
        run->prev = run->next = nullptr;
        run->listed = false;
    }

    Run* takeRun(std::uint32_t blockSize) {
        Chunk* chunk = nullptr;
        for (Chunk* candidate : _chunkList) {
            if (candidate->runsInUse < kRunsPerChunk) {
                chunk = candidate;
                break;
            }
        }
        if (!chunk) chunk = mapChunk();
        if (!chunk) return nullptr;
        for (Run& run : chunk->runs) {
            if (run.blockSize != 0) continue;
            run.blockSize = blockSize;
            run.bump = 0;
            run.live = 0;
            run.freed = nullptr;
            ++chunk->runsInUse;
            return &run;
        }
        return nullptr;  // unreachable: runsInUse said there was one
    }

    void freeRun(Run* run) {
        Chunk* chunk = run->chunk;
        run->blockSize = 0;
        run->freed = nullptr;
        --chunk->runsInUse;
        // A free run's small pages go back now; a huge page would be split by that, and goes
        // back with its chunk.
        if (!chunk->huge) madvise(runBase(run), kRun, MADV_DONTNEED);
        if (chunk->runsInUse > 0) return;
        // One empty chunk stays mapped; a second goes back.
        std::size_t empty = 0;
        for (Chunk* other : _chunkList) {
            if (other->runsInUse == 0) ++empty;
        }
        // The count includes this chunk, so it is unmapped only if another empty one remains. The
        // chunk and its runs are then deleted, and callers must not touch the run again.
        if (empty > 1) unmapChunk(chunk);
    }

    Chunk* mapChunk() {
        // Twice the size, then trimmed to an aligned chunk, so a block's chunk is its address
        // rounded down.
        void* mapped = mmap(nullptr, 2 * kChunk, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (mapped == MAP_FAILED) return nullptr;
        auto start = reinterpret_cast<std::uintptr_t>(mapped);
        // With a mapping from 3 MB to 7 MB, aligned is 4 MB: the first and last megabyte are
        // unmapped and 4 to 6 MB is kept.
        const std::uintptr_t aligned = (start + kChunk - 1) & ~(kChunk - 1);
        if (aligned > start) munmap(mapped, aligned - start);
        const std::uintptr_t tail = aligned + kChunk;
        const std::uintptr_t end = start + 2 * kChunk;
        if (end > tail) munmap(reinterpret_cast<void*>(tail), end - tail);

        auto* chunk = new (std::nothrow) Chunk;
        if (!chunk) {
            munmap(reinterpret_cast<void*>(aligned), kChunk);
            return nullptr;
        }
        chunk->base = reinterpret_cast<char*>(aligned);
        for (Run& run : chunk->runs) run.chunk = chunk;
        // The first chunk stays on small pages: a scene of a few hundred nodes would otherwise
        // hold a whole 2 MB page for them.
        if (!_chunkList.empty()) chunk->huge = madvise(chunk->base, kChunk, MADV_HUGEPAGE) == 0;
        try {
            _chunkList.push_back(chunk);
            _chunks.emplace(aligned, chunk);
        } catch (...) {
            // Either insertion can throw; the chunk is in the list only if it was the second.
            if (!_chunkList.empty() && _chunkList.back() == chunk) _chunkList.pop_back();
            munmap(chunk->base, kChunk);
            delete chunk;
            return nullptr;
        }
        return chunk;
    }

    void unmapChunk(Chunk* chunk) {
        _chunks.erase(reinterpret_cast<std::uintptr_t>(chunk->base));
        for (std::size_t i = 0; i < _chunkList.size(); ++i) {
            if (_chunkList[i] == chunk) {
                _chunkList.erase(_chunkList.begin() + std::ptrdiff_t(i));
                break;
            }
        }
        munmap(chunk->base, kChunk);
        delete chunk;
    }

    std::mutex _mutex;
    Run* _withRoom[kClasses] = {};
    std::vector<Chunk*> _chunkList;
    std::unordered_map<std::uintptr_t, Chunk*> _chunks;
    std::size_t _liveBlocks = 0;
};

// Never destroyed: nodes may be freed by other statics' destructors at exit.
Heap& heap() {
    static Heap* instance = new Heap;
    return *instance;
}

#endif

}  // namespace

#if QL_NODEHEAP_POOLED

void* allocate(std::size_t size) noexcept {
    if (size == 0) size = 1;
    // Blocks above 16 KB never enter the pool, so a run always holds at least four blocks.
    if (size > kMaxBlock) return globalAllocate(size);
    return heap().allocate(size);
}

void release(void* block) noexcept {
    if (!block) return;
    if (!heap().release(block)) globalRelease(block);
}

Stats stats() { return heap().stats(); }

bool pooled() { return true; }

#else

void* allocate(std::size_t size) noexcept { return globalAllocate(size ? size : 1); }

void release(void* block) noexcept {
    if (block) globalRelease(block);
}

Stats stats() { return Stats{}; }

bool pooled() { return false; }

#endif

}  // namespace nodeheap
}  // namespace quillon
