/*
 * Turns hexadecimal text into a colour in two steps: the text is normalised, then its length alone
 * decides which positions hold alpha, red, green and blue. Each component is then cut out, parsed
 * and scaled separately, so a bad digit affects only its own component.
 */
#include "ui/categories/ZLVColorZelvor.h"

#include "api/ZLVLogger.h"

#include <cctype>

namespace {

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    // No digit has the value -1, so colorComponentFrom can take it as the signal to stop.
    return -1;
}

} // namespace

std::optional<ZLVColor> ZLVColorZelvor::colorWithHexString(const std::string& text) {
    std::string hex;
    for (const char c : text) {
        if (c != '#') {
            hex += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
    }
    switch (hex.size()) {
    case 3:
        return ZLVColor{colorComponentFrom(hex, 0, 1), colorComponentFrom(hex, 1, 1),
                        colorComponentFrom(hex, 2, 1), 1.0};
    // Alpha comes first here: "#8F00" is full red with alpha "88", that is 136/255.
    case 4:
        return ZLVColor{colorComponentFrom(hex, 1, 1), colorComponentFrom(hex, 2, 1),
                        colorComponentFrom(hex, 3, 1), colorComponentFrom(hex, 0, 1)};
    case 6:
        return ZLVColor{colorComponentFrom(hex, 0, 2), colorComponentFrom(hex, 2, 2),
                        colorComponentFrom(hex, 4, 2), 1.0};
    case 8:
        return ZLVColor{colorComponentFrom(hex, 2, 2), colorComponentFrom(hex, 4, 2),
                        colorComponentFrom(hex, 6, 2), colorComponentFrom(hex, 0, 2)};
    default:
        ZLV_PUBLIC_LOG_ERROR(
            "Invalid color value: Color value %@ is invalid.  It should be a hex value of the "
            "form #RBG, #ARGB, #RRGGBB, or #AARRGGBB",
            text);
        return std::nullopt;
    }
}

double ZLVColorZelvor::colorComponentFrom(const std::string& hex, size_t start, size_t length) {
    std::string digits = start < hex.size() ? hex.substr(start, length) : std::string();
    // Doubling lets one digit span the whole range: "F" becomes "FF", 255, rather than 15.
    if (digits.size() == 1) {
        digits += digits;
    }
    int value = 0;
    for (const char c : digits) {
        const int digit = hexDigit(c);
        if (digit < 0) {
            break;
        }
        // For "6E" the value goes 6, then 6 * 16 + 14 = 110, giving 110/255.
        value = value * 16 + digit;
    }
    return value / 255.0;
}
