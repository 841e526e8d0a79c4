// Preloaded into the game by the kill-at-each-write test: counts the write and sync calls on files
// whose path contains $SHIM_MATCH and kills the process with SIGKILL just before call $SHIM_KILL_AT.
// With $SHIM_COUNT_FILE set, the number of calls is written there when the process exits.
#include <dlfcn.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/uio.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

std::atomic<long> g_calls{0};

bool Matches(int fd) {
    static const char* match = std::getenv("SHIM_MATCH");
    if (!match || !*match) return false;
    char link[64], path[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = ::readlink(link, path, sizeof path - 1);
    if (n <= 0) return false;
    path[n] = '\0';
    return std::strstr(path, match) != nullptr;
}

void Count(int fd) {
    if (!Matches(fd)) return;
    static const long killAt = std::getenv("SHIM_KILL_AT") ? std::atol(std::getenv("SHIM_KILL_AT")) : 0;
    const long call = ++g_calls;
    if (killAt > 0 && call == killAt) ::kill(::getpid(), SIGKILL);
}

template <class F>
F Next(const char* name) {
    return reinterpret_cast<F>(::dlsym(RTLD_NEXT, name));
}

struct CountAtExit {
    ~CountAtExit() {
        if (const char* file = std::getenv("SHIM_COUNT_FILE")) {
            if (std::FILE* f = std::fopen(file, "w")) {
                std::fprintf(f, "%ld\n", g_calls.load());
                std::fclose(f);
            }
        }
    }
} g_countAtExit;

}  // namespace

extern "C" {

ssize_t write(int fd, const void* buf, size_t n) {
    Count(fd);
    static auto real = Next<ssize_t (*)(int, const void*, size_t)>("write");
    return real(fd, buf, n);
}
ssize_t pwrite(int fd, const void* buf, size_t n, off_t at) {
    Count(fd);
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off_t)>("pwrite");
    return real(fd, buf, n, at);
}
ssize_t pwrite64(int fd, const void* buf, size_t n, off64_t at) {
    Count(fd);
    static auto real = Next<ssize_t (*)(int, const void*, size_t, off64_t)>("pwrite64");
    return real(fd, buf, n, at);
}
ssize_t writev(int fd, const struct iovec* iov, int count) {
    Count(fd);
    static auto real = Next<ssize_t (*)(int, const struct iovec*, int)>("writev");
    return real(fd, iov, count);
}
int fsync(int fd) {
    Count(fd);
    static auto real = Next<int (*)(int)>("fsync");
    return real(fd);
}
int fdatasync(int fd) {
    Count(fd);
    static auto real = Next<int (*)(int)>("fdatasync");
    return real(fd);
}

}  // extern "C"
