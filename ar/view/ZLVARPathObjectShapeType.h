#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "ar/view/ZLVARRawValues.h"

// The shape a shape object names (read, shown and changed by the configuration editor; no geometry is
// built from it).
enum class ZLVARPathObjectShapeType { cylinder, square, sphere, circle, coin, simpleCoin, hexagon };

template <> struct ZLVARRawValues<ZLVARPathObjectShapeType> {
    static constexpr std::array kTable = {
        std::pair{ZLVARPathObjectShapeType::cylinder, std::string_view("cylinder")},
        std::pair{ZLVARPathObjectShapeType::square, std::string_view("square")},
        std::pair{ZLVARPathObjectShapeType::sphere, std::string_view("sphere")},
        std::pair{ZLVARPathObjectShapeType::circle, std::string_view("circle")},
        std::pair{ZLVARPathObjectShapeType::coin, std::string_view("coin")},
        std::pair{ZLVARPathObjectShapeType::simpleCoin, std::string_view("simpleCoin")},
        std::pair{ZLVARPathObjectShapeType::hexagon, std::string_view("hexagon")},
    };
};
