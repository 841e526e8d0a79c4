/*
 * Counts heap allocations by replacing malloc, its relatives and operator new, then passing the
 * requests on to glibc. The entry points report to Count, which raises a per-thread and a
 * process-wide counter. If attribution is on for the calling thread, Attribute also walks the
 * stack and charges the allocation to this executable or to a library. AttributeAllocs has to run
 * first on a thread that wants this split, since it collects the code ranges the walk compares
 * against.
 */
#include <benchmark/benchmark.h>
#include <execinfo.h>
#include <link.h>
#include <malloc.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "bench/AllocCounter.h"

// glibc's own allocator, under the names it exports for replacements like this one.
extern "C" {
void* __libc_malloc(size_t);
void* __libc_calloc(size_t, size_t);
void* __libc_realloc(void*, size_t);
void* __libc_memalign(size_t, size_t);
void __libc_free(void*);
}

// The allocation entry points below live in a section of their own, so that a stack walk can step
// over them whatever the compiler inlined.
#define HOOK __attribute__((section("bench_alloc_hook"), noinline))
// The linker defines these two symbols itself, because the section name is a valid C identifier;
// they mark the section's begin and end.
extern "C" const char __start_bench_alloc_hook[], __stop_bench_alloc_hook[];

namespace {
std::atomic<uint64_t> g_allocs{0};
thread_local uint64_t t_allocs = 0;

// Attribution: code ranges of this executable and of the C/C++ runtime, found when it is turned on.
struct Range {
    uintptr_t begin, end;
};
constexpr int kMaxRanges = 32;
Range g_exe[kMaxRanges], g_runtime[kMaxRanges];
int g_exeCount = 0, g_runtimeCount = 0;
// t_walking stops recursion: backtrace may allocate, and that malloc would otherwise start another
// walk.
thread_local bool t_attribute = false, t_walking = false;
thread_local bench::AllocSplit t_split;

bool In(const Range* r, int n, uintptr_t a) {
    for (int i = 0; i < n; ++i)
        if (a >= r[i].begin && a < r[i].end) return true;
    return false;
}

// Called by dl_iterate_phdr for each loaded object; returning 0 keeps the iteration going. glibc
// reports the main executable with an empty name.
int AddRanges(dl_phdr_info* info, size_t, void*) {
    const char* name = info->dlpi_name ? info->dlpi_name : "";
    const bool exe = name[0] == '\0';
    const bool runtime = std::strstr(name, "/libc.so") || std::strstr(name, "/libstdc++") ||
                         std::strstr(name, "/libgcc_s") || std::strstr(name, "/libm.so");
    if (!exe && !runtime) return 0;
    for (int i = 0; i < info->dlpi_phnum; ++i) {
        const ElfW(Phdr)& ph = info->dlpi_phdr[i];
        // Return addresses can only lie in executable segments, so data segments are left out.
        if (ph.p_type != PT_LOAD || !(ph.p_flags & PF_X)) continue;
        const Range r{info->dlpi_addr + ph.p_vaddr, info->dlpi_addr + ph.p_vaddr + ph.p_memsz};
        if (exe && g_exeCount < kMaxRanges) g_exe[g_exeCount++] = r;
        if (runtime && g_runtimeCount < kMaxRanges) g_runtime[g_runtimeCount++] = r;
    }
    return 0;
}

// Frame 0 is this function. The walk skips hook and runtime frames, and the first frame left
// decides: with malloc, operator new, libstdc++ and then a benchmark function, the allocation is
// ours; with malloc, libc and then another shared library, it goes to libraries.
HOOK void Attribute() {
    t_walking = true;
    void* frames[24];
    const int n = backtrace(frames, 24);
    const uintptr_t hookBegin = uintptr_t(__start_bench_alloc_hook),
                    hookEnd = uintptr_t(__stop_bench_alloc_hook);
    bool ours = true;  // a walk that never leaves the runtime counts as ours
    for (int i = 1; i < n; ++i) {
        const uintptr_t a = uintptr_t(frames[i]);
        if (a >= hookBegin && a < hookEnd) continue;
        if (In(g_runtime, g_runtimeCount, a)) continue;
        ours = In(g_exe, g_exeCount, a);
        break;
    }
    ++(ours ? t_split.ours : t_split.libraries);
    t_walking = false;
}

HOOK void Count() {
    ++t_allocs;
    // Relaxed order is enough, as the total orders no other memory.
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (t_attribute && !t_walking) Attribute();
}
}  // namespace

namespace bench {
uint64_t AllocCount() {
    return t_allocs;
}
uint64_t AllocCountAllThreads() {
    return g_allocs.load(std::memory_order_relaxed);
}
// Switches only the calling thread. The ranges are shared and unsynchronised, so the first call
// that turns attribution on must finish before other threads attribute.
void AttributeAllocs(bool on) {
    if (on && g_exeCount == 0) {
        dl_iterate_phdr(AddRanges, nullptr);
        void* warm[4];
        t_walking = true;
        backtrace(warm, 4);  // the first walk loads the unwinder (and allocates)
        t_walking = false;
    }
    t_attribute = on;
}
AllocSplit AttributedAllocs() {
    return t_split;
}
}  // namespace bench

extern "C" {
HOOK void* malloc(size_t n) {
    Count();
    return __libc_malloc(n);
}
HOOK void* calloc(size_t n, size_t size) {
    Count();
    return __libc_calloc(n, size);
}
// Each call counts as one allocation, even when the block is resized in place.
HOOK void* realloc(void* p, size_t n) {
    Count();
    return __libc_realloc(p, n);
}
// Frees are not counted, so this needs no place in the hook section.
void free(void* p) {
    __libc_free(p);
}
HOOK void* memalign(size_t alignment, size_t n) {
    Count();
    return __libc_memalign(alignment, n);
}
HOOK void* aligned_alloc(size_t alignment, size_t n) {
    Count();
    return __libc_memalign(alignment, n);
}
HOOK int posix_memalign(void** out, size_t alignment, size_t n) {
    Count();
    void* p = __libc_memalign(alignment, n);
    if (!p) return ENOMEM;
    *out = p;
    return 0;
}
}

// operator new goes through malloc above, so it is counted there once.
HOOK void* operator new(std::size_t n) {
    // operator new must not return null for size 0, while malloc(0) may, so 0 becomes 1.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
HOOK void* operator new[](std::size_t n) {
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
HOOK void* operator new(std::size_t n, std::align_val_t a) {
    // This goes straight to glibc and bypasses the malloc hook, hence its own Count.
    if (void* p = __libc_memalign(static_cast<std::size_t>(a), n ? n : 1)) {
        Count();
        return p;
    }
    throw std::bad_alloc();
}
HOOK void* operator new[](std::size_t n, std::align_val_t a) {
    // Forwarding leaves the counting to the single-object form, so the allocation counts once.
    return operator new(n, a);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept {
    std::free(p);
}

BENCHMARK_MAIN();
