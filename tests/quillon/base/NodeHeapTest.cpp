#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <thread>
#include <vector>

#include "quillon/base/QLNodeHeap.h"

using namespace quillon;

namespace {

bool aligned64(const void* p) { return (reinterpret_cast<std::uintptr_t>(p) & 63) == 0; }

// Fills a block with a pattern of its own and tells whether it still holds it.
void stamp(void* block, std::size_t size, unsigned char seed) { std::memset(block, seed, size); }
bool holds(const void* block, std::size_t size, unsigned char seed) {
    const auto* bytes = static_cast<const unsigned char*>(block);
    for (std::size_t i = 0; i < size; ++i) {
        if (bytes[i] != seed) return false;
    }
    return true;
}

}  // namespace

TEST(NodeHeap, BlocksOfEverySizeAreAlignedSeparateAndFreed) {
    // Across the size classes, their edges and past the largest pooled size (global heap).
    const std::size_t sizes[] = {1, 63, 64, 65, 704, 1216, 4096, 16383, 16384, 16385, 100000};
    const nodeheap::Stats before = nodeheap::stats();
    std::vector<std::pair<void*, std::size_t>> blocks;
    unsigned char seed = 1;
    for (std::size_t size : sizes) {
        for (int i = 0; i < 3; ++i) {
            void* block = nodeheap::allocate(size);
            ASSERT_NE(block, nullptr) << size;
            EXPECT_TRUE(aligned64(block)) << size;
            stamp(block, size, seed++);
            blocks.emplace_back(block, size);
        }
    }
    seed = 1;
    for (auto& [block, size] : blocks) EXPECT_TRUE(holds(block, size, seed++)) << size;
    if (nodeheap::pooled()) {
        // 9 pooled sizes (up to 16 KB) of three blocks each; the two larger ones went elsewhere.
        EXPECT_EQ(nodeheap::stats().liveBlocks, before.liveBlocks + 27);
    }
    for (auto& [block, size] : blocks) nodeheap::release(block);
    nodeheap::release(nullptr);
    EXPECT_EQ(nodeheap::stats().liveBlocks, before.liveBlocks);
}

TEST(NodeHeap, SizesPackTogetherAndFreedBlocksAreReusedFirst) {
    if (!nodeheap::pooled()) GTEST_SKIP() << "blocks come from the global heap in this build";
    // Consecutive blocks of one size lie side by side, no header between them.
    std::vector<char*> sprites;
    for (int i = 0; i < 40; ++i) sprites.push_back(static_cast<char*>(nodeheap::allocate(1216)));
    int adjacent = 0;
    for (std::size_t i = 1; i < sprites.size(); ++i) adjacent += sprites[i] - sprites[i - 1] == 1216;
    EXPECT_GE(adjacent, 38);  // a run boundary may fall among them

    // A freed block is handed out again before untouched ones, for its size only.
    char* freed = sprites[17];
    nodeheap::release(freed);
    void* other = nodeheap::allocate(704);
    EXPECT_NE(other, freed);
    void* again = nodeheap::allocate(1200);  // same 64-byte class as 1216
    EXPECT_EQ(again, freed);
    sprites[17] = static_cast<char*>(again);
    nodeheap::release(other);
    for (char* s : sprites) nodeheap::release(s);
}

TEST(NodeHeap, ALargeSceneGetsHugePageChunksAndGivesThemBackWhenFreed) {
    if (!nodeheap::pooled()) GTEST_SKIP() << "blocks come from the global heap in this build";
    const nodeheap::Stats before = nodeheap::stats();
    // 30,000 sprite-sized blocks: about 35 MB, many chunks.
    std::vector<void*> blocks;
    for (int i = 0; i < 30000; ++i) {
        blocks.push_back(nodeheap::allocate(1216));
        ASSERT_NE(blocks.back(), nullptr);
        static_cast<char*>(blocks.back())[1215] = char(i);
    }
    const nodeheap::Stats full = nodeheap::stats();
    EXPECT_GE(full.chunks, before.chunks + 15);
    EXPECT_EQ(full.liveBlocks, before.liveBlocks + 30000);
    // Every chunk but the first asks for huge pages, where the kernel has them at all.
    if (std::ifstream("/sys/kernel/mm/transparent_hugepage/enabled")) {
        EXPECT_GE(full.hugeChunks + 1, full.chunks);
    }

    // Freed in an order unlike the allocation's: every other first, then the rest.
    for (std::size_t i = 0; i < blocks.size(); i += 2) nodeheap::release(blocks[i]);
    EXPECT_EQ(nodeheap::stats().liveBlocks, before.liveBlocks + 15000);
    for (std::size_t i = 1; i < blocks.size(); i += 2) {
        EXPECT_EQ(static_cast<char*>(blocks[i])[1215], char(i)) << i;
        nodeheap::release(blocks[i]);
    }
    const nodeheap::Stats after = nodeheap::stats();
    EXPECT_EQ(after.liveBlocks, before.liveBlocks);
    // Back to what was mapped before, but for at most the one empty chunk kept.
    EXPECT_LE(after.chunks, before.chunks + 1);
}

TEST(NodeHeap, ThreadsAllocatingAndFreeingAtOnceKeepTheirBlocksIntact) {
    const nodeheap::Stats before = nodeheap::stats();
    auto worker = [](unsigned char seed, bool* ok) {
        std::vector<void*> mine;
        for (int round = 0; round < 20; ++round) {
            for (int i = 0; i < 500; ++i) {
                const std::size_t size = 64 + std::size_t((i * 37 + seed) % 24) * 64;
                void* block = nodeheap::allocate(size);
                if (!block) {
                    *ok = false;
                    return;
                }
                stamp(block, 64, seed);
                mine.push_back(block);
            }
            for (std::size_t i = 0; i < mine.size(); i += 1 + round % 3) {
                if (!holds(mine[i], 64, seed)) *ok = false;
                nodeheap::release(mine[i]);
                mine[i] = nullptr;
            }
            std::vector<void*> kept;
            for (void* b : mine) {
                if (b) kept.push_back(b);
            }
            mine.swap(kept);
        }
        for (void* b : mine) {
            if (!holds(b, 64, seed)) *ok = false;
            nodeheap::release(b);
        }
    };
    bool ok[4] = {true, true, true, true};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) threads.emplace_back(worker, static_cast<unsigned char>(t + 1), &ok[t]);
    for (auto& t : threads) t.join();
    for (bool each : ok) EXPECT_TRUE(each);
    EXPECT_EQ(nodeheap::stats().liveBlocks, before.liveBlocks);
}
