#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "ar/view/ZLVARRawValues.h"

// The extension of the scene file a file object's node is taken from.
enum class ZLVARObjectFileType { dae, scn };

template <> struct ZLVARRawValues<ZLVARObjectFileType> {
    static constexpr std::array kTable = {
        std::pair{ZLVARObjectFileType::dae, std::string_view("dae")},
        std::pair{ZLVARObjectFileType::scn, std::string_view("scn")},
    };
};
