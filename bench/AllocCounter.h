// Counts heap allocations in the benchmark executable (the global operator new is replaced in
// bench/main.cpp). Use AllocCount() before and after a steady-state section.
#pragma once

#include <cstdint>

namespace bench {
uint64_t AllocCount();
}
