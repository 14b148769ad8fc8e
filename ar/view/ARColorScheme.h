/*
 * Ties each colour scheme to its lower-case text in one compile-time table, carried by a
 * specialisation of ZLVARRawValues.
 */
#pragma once

#include <array>
#include <string_view>
#include <utility>

#include "ar/view/ZLVARRawValues.h"

// The colour scheme of the AR path's objects (carried and edited; nothing applies it to drawn objects).
enum class ARColorScheme { green, blue, orange, yellow, purple, red, pink, mix, white };

template <> struct ZLVARRawValues<ARColorScheme> {
    // The array's size is deduced from the pairs, so the compiler does not notice an enumerator
    // without a row: a new scheme has to be added here by hand.
    static constexpr std::array kTable = {
        std::pair{ARColorScheme::green, std::string_view("green")},
        std::pair{ARColorScheme::blue, std::string_view("blue")},
        std::pair{ARColorScheme::orange, std::string_view("orange")},
        std::pair{ARColorScheme::yellow, std::string_view("yellow")},
        std::pair{ARColorScheme::purple, std::string_view("purple")},
        std::pair{ARColorScheme::red, std::string_view("red")},
        std::pair{ARColorScheme::pink, std::string_view("pink")},
        std::pair{ARColorScheme::mix, std::string_view("mix")},
        std::pair{ARColorScheme::white, std::string_view("white")},
    };
};
