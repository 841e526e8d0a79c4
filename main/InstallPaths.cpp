#include "main/InstallPaths.h"

#include <filesystem>
#include <system_error>

#ifndef SILICONE_ASSETS_DIR
#define SILICONE_ASSETS_DIR "assets"
#endif
#ifndef SILICONE_GENERATED_DIR
#define SILICONE_GENERATED_DIR "generated"
#endif
// The data folder relative to the installed executable's folder (set by the install rules).
#ifndef SILICONE_INSTALL_DATA_REL
#define SILICONE_INSTALL_DATA_REL "../share/silicone-shop"
#endif

namespace fs = std::filesystem;

namespace silicone {

namespace {

// The installed data folder, or empty when this executable does not sit in an install prefix.
const fs::path& InstalledData() {
    static const fs::path found = [] {
        std::error_code ec;
        const fs::path exe = fs::read_symlink("/proc/self/exe", ec);
        if (ec || exe.empty()) return fs::path();
        const fs::path data = (exe.parent_path() / SILICONE_INSTALL_DATA_REL).lexically_normal();
        if (fs::is_directory(data / "assets", ec) && fs::is_directory(data / "generated", ec)) return data;
        return fs::path();
    }();
    return found;
}

}  // namespace

std::string InstallPaths::AssetsDir() {
    return Installed() ? (InstalledData() / "assets").string() : std::string(SILICONE_ASSETS_DIR);
}

std::string InstallPaths::GeneratedDir() {
    return Installed() ? (InstalledData() / "generated").string() : std::string(SILICONE_GENERATED_DIR);
}

bool InstallPaths::Installed() {
    return !InstalledData().empty();
}

}  // namespace silicone
