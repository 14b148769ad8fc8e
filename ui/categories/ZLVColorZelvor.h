#pragma once

#include "platform/ui/graphics/ZLVColor.h"

#include <cstddef>
#include <optional>
#include <string>

// What the library adds to the platform's colour: its palette and colours written in hexadecimal.
// Every palette colour is opaque, its components fractions of 255. Keeps no state; safe from any
// thread.
class ZLVColorZelvor {
public:
    // A colour from hexadecimal digits, after every "#" is dropped: RGB, ARGB (one digit each, doubled:
    // "A" reads "AA"), RRGGBB or AARRGGBB; case does not matter; without alpha digits it is opaque. Any
    // other length gives none and the error line "Invalid color value" with the text: a bad colour in a
    // configuration must not end the application.
    static std::optional<ZLVColor> colorWithHexString(const std::string& text);
    // The component of `length` digits (1 or 2) at `start` of `hex`, over 255: one digit is doubled.
    // Digits that are not hexadecimal end the number there (no digit at all reads 0).
    static double colorComponentFrom(const std::string& hex, size_t start, size_t length);

    static ZLVColor zlvDarkBlue() { return rgb(11, 42, 74); }
    static ZLVColor zlvLightBlue() { return rgb(110, 178, 200); }
    static ZLVColor zlvRed() { return rgb(210, 84, 88); }
    static ZLVColor zlvGray() { return rgb(156, 156, 166); }
    static ZLVColor zlvGreen() { return rgb(46, 204, 113); }
    static ZLVColor zlvOrange() { return rgb(230, 126, 34); }
    static ZLVColor zlvPurple() { return rgb(142, 68, 173); }
    static ZLVColor zlvYellow() { return rgb(241, 196, 15); }
    static ZLVColor zlvFlatGreen() { return rgb(39, 174, 96); }
    static ZLVColor zlvFlatBlue() { return rgb(41, 128, 185); }
    static ZLVColor zlvFlatOrange() { return rgb(243, 156, 18); }
    static ZLVColor zlvFlatRed() { return rgb(192, 57, 43); }

    ZLVColorZelvor() = delete;

private:
    static ZLVColor rgb(int red, int green, int blue) {
        return {red / 255.0, green / 255.0, blue / 255.0, 1.0};
    }
};
