#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "ar/view/ZLVARRawValues.h"

// Where a placed object's geometry comes from: a node of a scene file, a named shape (which adds no
// geometry), or nothing (an empty node).
enum class ZLVARObjectType { file, shape, none };

template <> struct ZLVARRawValues<ZLVARObjectType> {
    static constexpr std::array kTable = {
        std::pair{ZLVARObjectType::file, std::string_view("file")},
        std::pair{ZLVARObjectType::shape, std::string_view("shape")},
        std::pair{ZLVARObjectType::none, std::string_view("none")},
    };
};
