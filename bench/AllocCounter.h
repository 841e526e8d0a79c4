// Counts heap allocations in the benchmark executable: malloc, calloc, realloc, the aligned
// allocators and so every operator new (bench/main.cpp replaces them), whoever calls them (our
// code, the C++ library, Mesa, Bullet, SQLite). Use AllocCount() before and after a steady-state
// section; AttributeAllocs splits them into ours and the libraries'.
#pragma once

#include <cstdint>

namespace bench {
// Allocations made by the calling thread.
uint64_t AllocCount();
// Allocations made by every thread (the rasteriser's worker threads included).
uint64_t AllocCountAllThreads();

// Allocations of the calling thread by who asked for them, while attribution is on: the first
// caller outside the C and C++ runtime is in this executable (our code) or in another library
// (Mesa, Bullet, stb...). A stack walk per allocation: use it in a pass that is not timed.
struct AllocSplit {
    uint64_t ours = 0, libraries = 0;
};
void AttributeAllocs(bool on);
AllocSplit AttributedAllocs();
}  // namespace bench
