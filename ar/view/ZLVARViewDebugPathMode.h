#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "ar/view/ZLVARRawValues.h"

// What the AR view's debug drawing shows: nothing, the path, or everything. The words are capitalised.
enum class ZLVARViewDebugPathMode { none, path, all };

template <> struct ZLVARRawValues<ZLVARViewDebugPathMode> {
    static constexpr std::array kTable = {
        std::pair{ZLVARViewDebugPathMode::none, std::string_view("None")},
        std::pair{ZLVARViewDebugPathMode::path, std::string_view("Path")},
        std::pair{ZLVARViewDebugPathMode::all, std::string_view("All")},
    };
};
