// Feeds arbitrary bytes to the screens' string lookup as the English table of the view assets. Every
// lookup gives a text: the table's entry, or the key itself.
#include "ViewAssetsFuzzFolder.h"
#include "engine/core/__ZLVLogger.h"
#include "ui/kit/ZLVStrings.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

std::string tablePath;

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
    const std::string folder = viewAssetsFuzzFolder("strings") + "/Base.lproj";
    std::filesystem::create_directories(folder);
    tablePath = folder + "/" + ZLVStrings::kTableFile;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    {
        std::ofstream table(tablePath, std::ios::binary | std::ios::trunc);
        table.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }
    for (const char* key : {"OK", "Try again", "%@ away", ""}) {
        // The language falls back to the English table, whatever it holds.
        const std::string text = ZLVStrings::stringForKeyInLanguage(key, std::string("fr_CA"));
        (void)text;
    }
    return 0;
}
