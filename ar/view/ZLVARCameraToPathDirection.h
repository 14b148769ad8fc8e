#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "ar/view/ZLVARRawValues.h"

// Where the path lies against the camera's heading, as the direction bars show it. The camera
// direction controller assigns only aligned, right and left; unknown is where it starts and what it
// falls back to when the direction is not known; up and down are never assigned.
enum class ZLVARCameraToPathDirection { aligned, right, left, up, down, unknown };

template <> struct ZLVARRawValues<ZLVARCameraToPathDirection> {
    static constexpr std::array kTable = {
        std::pair{ZLVARCameraToPathDirection::aligned, std::string_view("Aligned")},
        std::pair{ZLVARCameraToPathDirection::right, std::string_view("Right")},
        std::pair{ZLVARCameraToPathDirection::left, std::string_view("Left")},
        std::pair{ZLVARCameraToPathDirection::up, std::string_view("Up")},
        std::pair{ZLVARCameraToPathDirection::down, std::string_view("Down")},
        std::pair{ZLVARCameraToPathDirection::unknown, std::string_view("Unknown")},
    };
};
