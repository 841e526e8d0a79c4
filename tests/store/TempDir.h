// A fresh directory under the build tree for one test, removed afterwards.
#pragma once

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <string>

namespace eng::test {

class TempDir {
public:
    explicit TempDir(const std::string& name) {
        static std::atomic<int> counter{0};
        // The process id separates parallel test programs, the counter separates directories
        // within one.
        path_ = std::filesystem::path(SILICONE_BINARY_DIR) / "test-tmp" /
                (name + "-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
        // Clears leftovers of an earlier run that had the same process id.
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~TempDir() {
        // With an error code, a failed removal does not throw out of the destructor.
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    // A copy would delete the directory under the other owner.
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace eng::test
