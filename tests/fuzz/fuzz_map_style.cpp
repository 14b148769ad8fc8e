// Feeds arbitrary style documents to the map's style reader, as the document fetched from the style
// address of the configuration reaches it. A document is read whole or refused with a message; nothing
// may crash, leak or recurse past its bound.
#include "engine/core/__ZLVLogger.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/map/ZLVMapStyleDocument.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string error;
    const auto style =
        ZLVMapStyleDocument::read(std::string_view(reinterpret_cast<const char*>(data), size), &error);
    if (!style && error.empty()) {
        std::abort(); // a refusal names its fault
    }
    if (style) {
        for (const auto& layer : style->layers()) {
            if (!layer) {
                std::abort();
            }
        }
        for (const auto& source : style->sources()) {
            if (!source) {
                std::abort();
            }
        }
    }
    return 0;
}
