// Feeds arbitrary texts to the map's GeoJSON reader and its tile set reader, as the sources of the style
// document reach them. A feature read must write back to a text that reads as the same feature; a
// refusal names its fault.
#include "engine/core/__ZLVLogger.h"
#include "platform/map/ZLVMapGeoJson.h"
#include "platform/map/ZLVMapTileSet.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    const auto feature = ZLVMapGeoJson::read(text, &error);
    if (!feature && error.empty()) {
        std::abort();
    }
    if (feature) {
        const auto again = ZLVMapGeoJson::read(ZLVMapGeoJson::write(*feature));
        if (!again || !(*again == *feature)) {
            std::abort();
        }
    }
    error.clear();
    const auto tiles = ZLVMapTileSet::read(text, &error);
    if (!tiles && error.empty()) {
        std::abort();
    }
    return 0;
}
