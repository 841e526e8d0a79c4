// Bullet's aligned allocations (tree nodes of the broadphase, pair and contact arrays) from free
// lists of fixed-size blocks: a body that moves out of its box or settles puts a node back and the
// next one takes it, so a steady physics step does not go to the heap. Installed before any Bullet
// object exists; blocks are kept for reuse, never returned.
#pragma once

#include <cstddef>

namespace eng {

class BulletAllocator {
public:
    static void* Allocate(size_t size, int alignment);
    static void Free(void* block);
    // Blocks handed out and not yet given back (tests).
    static size_t liveBlocks();
};

}  // namespace eng
