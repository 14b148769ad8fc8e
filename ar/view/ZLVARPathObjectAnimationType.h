#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "ar/view/ZLVARRawValues.h"

// How a placed object comes into view: fading in, growing from nothing, or at once.
enum class ZLVARPathObjectAnimationType { fade, scale, none };

template <> struct ZLVARRawValues<ZLVARPathObjectAnimationType> {
    static constexpr std::array kTable = {
        std::pair{ZLVARPathObjectAnimationType::fade, std::string_view("fade")},
        std::pair{ZLVARPathObjectAnimationType::scale, std::string_view("scale")},
        std::pair{ZLVARPathObjectAnimationType::none, std::string_view("none")},
    };
};
