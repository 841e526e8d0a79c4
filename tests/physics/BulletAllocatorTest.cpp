#include <gtest/gtest.h>

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/physics/BulletAllocator.h"

namespace eng::test {
namespace {

// Bullet's own allocation calls reach the pool: a freed block of a size is the next one handed out,
// blocks are aligned as asked and hold their bytes, and large or over-aligned ones work too.
TEST(BulletAllocator, BulletsAllocationsReuseFreedBlocksAlignedAsAsked) {
    const size_t liveBefore = BulletAllocator::liveBlocks();
    void* a = btAlignedAlloc(80, 16);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(BulletAllocator::liveBlocks(), liveBefore + 1) << "Bullet allocates through the pool";
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % 16, 0u);
    btAlignedFree(a);
    void* b = btAlignedAlloc(72, 16);
    EXPECT_EQ(b, a) << "same size class: the freed block comes back";
    btAlignedFree(b);

    struct Block {
        unsigned char* p;
        size_t size;
    };
    std::vector<Block> blocks;
    for (size_t size : {1u, 16u, 17u, 512u, 513u, 5000u}) {
        for (int align : {4, 16, 64}) {
            auto* p = static_cast<unsigned char*>(btAlignedAlloc(int(size), align));
            ASSERT_NE(p, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % uintptr_t(align), 0u) << size << " " << align;
            std::memset(p, int(blocks.size() + 1), size);
            blocks.push_back({p, size});
        }
    }
    for (size_t i = 0; i < blocks.size(); ++i)
        for (size_t at : {size_t(0), blocks[i].size - 1})
            EXPECT_EQ(blocks[i].p[at], static_cast<unsigned char>(i + 1)) << "no block overlaps another";
    for (const Block& b : blocks) btAlignedFree(b.p);
    EXPECT_EQ(BulletAllocator::liveBlocks(), liveBefore);
}

}  // namespace
}  // namespace eng::test
