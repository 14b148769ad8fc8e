// Feeds arbitrary bytes to the property-list reader (XML and binary forms). Whatever it accepts must
// nest no deeper than its bound; nothing may crash, leak or exhaust the stack.
#include "engine/core/__ZLVLogger.h"
#include "platform/propertylist/ZLVPropertyListReader.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace {

int depthOf(const ZLVPropertyListValue& value) {
    int deepest = 0;
    if (const auto* array = value.asArray()) {
        for (const auto& element : *array) {
            deepest = std::max(deepest, depthOf(element));
        }
    } else if (const auto* dictionary = value.asDictionary()) {
        for (const auto& [key, element] : *dictionary) {
            deepest = std::max(deepest, depthOf(element));
        }
    } else {
        return 0;
    }
    return deepest + 1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kOff);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const auto value =
        ZLVPropertyListReader::read(std::string_view(reinterpret_cast<const char*>(data), size));
    if (value && depthOf(*value) > ZLVPropertyListReader::kMaximumDepth) {
        std::abort();
    }
    return 0;
}
