#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "ar/view/ZLVARRawValues.h"

// The kind of a layer of the AR path: arrows that point the way, coins to collect, a carpet of objects
// under the path, or the carpet shown while the floor is scanned.
enum class ZLVARPathType { directional, collectable, background, scan };

template <> struct ZLVARRawValues<ZLVARPathType> {
    static constexpr std::array kTable = {
        std::pair{ZLVARPathType::directional, std::string_view("directional")},
        std::pair{ZLVARPathType::collectable, std::string_view("collectable")},
        std::pair{ZLVARPathType::background, std::string_view("background")},
        std::pair{ZLVARPathType::scan, std::string_view("scan")},
    };
};
