#pragma once

#include "support/TempFolder.h"

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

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

// What keeps a view tree's dump from showing `names` as images with their pixels: each name that no
// view shows (image="name", or a button's background="name"), then each line that draws an image without
// pixels (a placeholder). None when every image the screen should show was loaded with its pixels.
inline std::vector<std::string> imagesWithoutPixels(const std::string& dump,
                                                    const std::vector<std::string>& names) {
    std::vector<std::string> problems;
    for (const auto& name : names) {
        if (dump.find("image=\"" + name + "\"") == std::string::npos &&
            dump.find("background=\"" + name + "\"") == std::string::npos) {
            problems.push_back("no image " + name);
        }
    }
    size_t start = 0;
    while (start < dump.size()) {
        const size_t end = std::min(dump.find('\n', start), dump.size());
        const std::string line = dump.substr(start, end - start);
        if (line.find("\" placeholder") != std::string::npos) {
            problems.push_back(line);
        }
        start = end + 1;
    }
    return problems;
}
