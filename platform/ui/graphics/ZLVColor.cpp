#include "platform/ui/graphics/ZLVColor.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

int colorComponentByte(double component) {
    return static_cast<int>(std::lround(std::clamp(component, 0.0, 1.0) * 255.0));
}

} // namespace

std::string ZLVColor::description() const {
    char text[16];
    if (colorComponentByte(alpha) == 255) {
        std::snprintf(text, sizeof text, "#%02X%02X%02X", colorComponentByte(red), colorComponentByte(green),
                      colorComponentByte(blue));
    } else {
        std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", colorComponentByte(red),
                      colorComponentByte(green), colorComponentByte(blue), colorComponentByte(alpha));
    }
    return text;
}
