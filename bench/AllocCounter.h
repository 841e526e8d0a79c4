// Counts heap allocations in the benchmark executable: malloc, calloc, realloc, the aligned
// allocators and so every operator new (bench/main.cpp replaces them), whoever calls them (our
// code, the C++ library, Mesa, Bullet, SQLite). Use AllocCount() before and after a steady-state
// section.
#pragma once

#include <cstdint>

namespace bench {
// Allocations made by the calling thread.
uint64_t AllocCount();
// Allocations made by every thread (the rasteriser's worker threads included).
uint64_t AllocCountAllThreads();
}  // namespace bench
