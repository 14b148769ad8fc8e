#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "ar/view/ZLVARRawValues.h"

// How a layer of the AR path arranges its objects: in a grid, in a line or at random.
enum class ZLVARPathStructureType { grid, line, random };

template <> struct ZLVARRawValues<ZLVARPathStructureType> {
    static constexpr std::array kTable = {
        std::pair{ZLVARPathStructureType::grid, std::string_view("grid")},
        std::pair{ZLVARPathStructureType::line, std::string_view("line")},
        std::pair{ZLVARPathStructureType::random, std::string_view("random")},
    };
};
