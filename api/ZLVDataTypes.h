#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

// The names of the content types (the engine's type codes). Keeps no state; safe from any thread.
class ZLVDataTypes {
public:
    // "none" for -1, "poi" for 0 ... "featureType" for 12; nothing for 5, 11 and every other code.
    static std::optional<std::string_view> dataTypeToString(int64_t dataType);

    ZLVDataTypes() = delete;
};
