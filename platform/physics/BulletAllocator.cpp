/*
 * Serves small requests from free lists, one for each 16-byte size step, and larger or more
 * strictly aligned ones straight from the heap. The header in front of a payload records which way
 * the block came, so Free needs nothing but the pointer. A list that runs empty is refilled by
 * carving up a whole chunk. One mutex guards the lists and the live count, which covers both kinds
 * of block.
 */
#include "platform/physics/BulletAllocator.h"

#include <LinearMath/btAlignedAllocator.h>

#include <cstdint>
#include <algorithm>
#include <cstdlib>
#include <mutex>
#include <new>

namespace eng {
namespace {

// Every block has a 16-byte header before it: its size class, or kLarge for one of its own.
constexpr size_t kHeader = 16;
constexpr size_t kGranule = 16;
constexpr size_t kClasses = 32;  // payloads up to 512 bytes
constexpr uint32_t kLarge = 0xFFFFFFFFu;
constexpr size_t kChunkBytes = 64 * 1024;

struct Header {
    uint32_t sizeClass;
    uint32_t magic;
    uint64_t pad;
};
static_assert(sizeof(Header) == kHeader);
constexpr uint32_t kMagic = 0x42554C4Cu;

struct FreeBlock {
    FreeBlock* next;
};

struct Pool {
    std::mutex mutex;
    FreeBlock* free[kClasses] = {};
    size_t live = 0;
};

Pool& P() {
    static Pool* pool = new Pool;  // outlives every Bullet object, static ones included
    return *pool;
}

// The caller holds p.mutex. Class 0 has a stride of 32 bytes and gives 2048 blocks a chunk; class
// 31 has 528 and gives 124.
void Refill(Pool& p, size_t c) {
    const size_t stride = kHeader + (c + 1) * kGranule;
    const size_t count = kChunkBytes / stride;
    auto* chunk = static_cast<unsigned char*>(std::aligned_alloc(kGranule, kChunkBytes));
    if (!chunk) throw std::bad_alloc();
    // Counting down leaves the lowest address at the head of the list, so a fresh chunk is handed
    // out in ascending order.
    for (size_t i = count; i-- > 0;) {
        unsigned char* at = chunk + i * stride;
        auto* h = reinterpret_cast<Header*>(at);
        h->sizeClass = uint32_t(c);
        h->magic = kMagic;
        auto* b = reinterpret_cast<FreeBlock*>(at + kHeader);
        b->next = p.free[c];
        p.free[c] = b;
    }
}

void* AlignedAlloc(size_t size, int alignment) {
    return BulletAllocator::Allocate(size, alignment);
}
void AlignedFree(void* block) {
    BulletAllocator::Free(block);
}

// Before main: Bullet's allocator cannot change once it has handed out a block.
const bool kInstalled = (btAlignedAllocSetCustomAligned(&AlignedAlloc, &AlignedFree), true);

}  // namespace

void* BulletAllocator::Allocate(size_t size, int alignment) {
    (void)kInstalled;
    Pool& p = P();
    if (size == 0) size = 1;
    if (size > kClasses * kGranule || alignment > int(kGranule)) {
        const size_t align = std::max<size_t>(kHeader, size_t(alignment > 0 ? alignment : 1));
        // aligned_alloc wants a multiple of the alignment. For 100 bytes aligned to 64 this gives
        // 192: 64 in front for the header, then 128 for the payload.
        const size_t total = ((align + size + align - 1) / align) * align;
        auto* raw = static_cast<unsigned char*>(std::aligned_alloc(align, total));
        if (!raw) return nullptr;
        unsigned char* block = raw + align;
        auto* h = reinterpret_cast<Header*>(block - kHeader);
        h->sizeClass = kLarge;
        h->magic = kMagic;
        // Above 16-byte alignment the header does not sit at the start of the allocation, so Free
        // needs this distance to get back to it.
        h->pad = uint64_t(block - raw);
        std::lock_guard<std::mutex> lock(p.mutex);
        ++p.live;
        return block;
    }
    // Sizes 1 to 16 fall in class 0, 17 in class 1 and 512 in class 31.
    const size_t c = (size - 1) / kGranule;
    std::lock_guard<std::mutex> lock(p.mutex);
    if (!p.free[c]) Refill(p, c);
    FreeBlock* b = p.free[c];
    p.free[c] = b->next;
    ++p.live;
    return b;
}

void BulletAllocator::Free(void* block) {
    if (!block) return;
    auto* at = static_cast<unsigned char*>(block);
    auto* h = reinterpret_cast<Header*>(at - kHeader);
    Pool& p = P();
    std::lock_guard<std::mutex> lock(p.mutex);
    --p.live;
    if (h->sizeClass == kLarge) {
        std::free(at - h->pad);
        return;
    }
    auto* b = static_cast<FreeBlock*>(block);
    // The link is written over the payload, so the header keeps its class for the next use.
    b->next = p.free[h->sizeClass];
    p.free[h->sizeClass] = b;
}

size_t BulletAllocator::liveBlocks() {
    Pool& p = P();
    std::lock_guard<std::mutex> lock(p.mutex);
    return p.live;
}

}  // namespace eng
