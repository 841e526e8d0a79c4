// Where the game's read-only data lives: beside an installed executable, or in the source and
// build trees for a binary run from build/.
#pragma once

#include <string>

namespace silicone {

class InstallPaths {
public:
    // The designer data folder: <exe>/<installed data>/assets when the game runs from an install
    // prefix (both data folders present there), otherwise the source tree's assets/.
    static std::string AssetsDir();
    // The media made at build time: the installed copy beside assets/, otherwise the build's generated/.
    static std::string GeneratedDir();
    // True when the folders above are the installed ones.
    static bool Installed();
};

}  // namespace silicone
