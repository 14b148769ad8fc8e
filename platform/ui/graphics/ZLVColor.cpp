/*
 * Reads colours from hexadecimal text and writes them back, going between components from 0 to 1
 * and bytes.
 */
#include "platform/ui/graphics/ZLVColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int colorComponentByte(double component) {
    // Values outside 0 to 1 are clamped first, so the result fits two hexadecimal digits: 0.5
    // gives 127.5, rounded to 128.
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

// The value of a hexadecimal digit; -1 for any other character.
int colorHexDigit(char digit) {
    if (digit >= '0' && digit <= '9') {
        return digit - '0';
    }
    if (digit >= 'a' && digit <= 'f') {
        return digit - 'a' + 10;
    }
    if (digit >= 'A' && digit <= 'F') {
        return digit - 'A' + 10;
    }
    return -1;
}

} // namespace

std::optional<ZLVColor> ZLVColor::colorWithMapStyleText(const std::string& text) {
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#') {
        return std::nullopt;
    }
    double components[4] = {0.0, 0.0, 0.0, 1.0};
    // Seven characters give three rounds and leave alpha at its preset 1.0; nine give a fourth
    // that sets it. "80" becomes (8·16 + 0) / 255, about 0.502.
    for (size_t index = 0; index * 2 + 1 < text.size(); ++index) {
        const int high = colorHexDigit(text[index * 2 + 1]);
        const int low = colorHexDigit(text[index * 2 + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        components[index] = (high * 16 + low) / 255.0;
    }
    return ZLVColor{components[0], components[1], components[2], components[3]};
}

std::string ZLVColor::description() const {
    char text[16];
    // Opacity is judged after rounding: an alpha of 0.999 gives 254.7, rounds to 255 and is
    // written in the short form.
    if (colorComponentByte(alpha) == 255) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", colorComponentByte(red), colorComponentByte(green),
                      colorComponentByte(blue));
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", colorComponentByte(red),
                      colorComponentByte(green), colorComponentByte(blue), colorComponentByte(alpha));
    }
    return text;
}
