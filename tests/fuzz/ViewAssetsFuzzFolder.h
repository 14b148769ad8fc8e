#pragma once

// A fresh folder under /tmp made the view assets of a fuzz target, for targets that hand their input to
// a reader of the view assets' files. Made once, at the target's start; left behind, as the fuzzer's
// process ends by exit.
#include "ui/kit/ZLVViewAssets.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

inline std::string viewAssetsFuzzFolder(const char* name) {
    std::string folder = std::string("/tmp/zelvor-fuzz-") + name + "-XXXXXX";
    if (mkdtemp(folder.data()) == nullptr) {
        std::abort();
    }
    ZLVViewAssets::setBundlePath(folder);
    return folder;
}
