#pragma once

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"

#include <cstddef>
#include <cstdint>
#include <string>

// The first byte picks the site identifier handed to the readers (unset or a small one, so that bare
// building lists and grouping by site are both reached); the rest is the document's text.
struct ContentFuzzInput {
    int32_t siteId = ZLV::kUnset;
    std::string text;

    ContentFuzzInput(const uint8_t* data, size_t size) {
        if (size > 0) {
            siteId = data[0] % 4 == 0 ? ZLV::kUnset : data[0] % 4;
            text.assign(reinterpret_cast<const char*>(data + 1), size - 1);
        }
    }
};

inline void contentFuzzQuietLogs() {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
}
