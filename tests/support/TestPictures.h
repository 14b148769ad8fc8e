#pragma once

#include "support/TempFolder.h"

#include <cstdlib>
#include <string>

// Where a test writes its picture `name` (a PNG for people to look at, never compared with anything):
// the folder named by ZELVOR_PICTURES_DIR when it is set, so that
//     ZELVOR_PICTURES_DIR=$PWD/docs/pictures ctest --test-dir build/asan
// renews the pictures the README shows; otherwise a file in `scratch`, so the drawing still runs.
inline std::string testPicturePath(const std::string& name, const TempFolder& scratch) {
    const char* folder = std::getenv("ZELVOR_PICTURES_DIR");
    if (folder != nullptr && *folder != '\0') {
        return std::string(folder) + "/" + name + ".png";
    }
    return scratch.file(name + ".png");
}
