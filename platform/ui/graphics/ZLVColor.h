#pragma once

#include <optional>
#include <string>

// A colour as the platform's screens use it: red, green, blue and alpha, each from 0 to 1, in the
// device's RGB space. Compares component by component, exactly.
struct ZLVColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 1.0;

    static ZLVColor clear() { return {0.0, 0.0, 0.0, 0.0}; }
    static ZLVColor black() { return {0.0, 0.0, 0.0, 1.0}; }
    static ZLVColor white() { return {1.0, 1.0, 1.0, 1.0}; }
    static ZLVColor colorWithWhite(double white, double alpha) { return {white, white, white, alpha}; }
    // The platform's default tint (system blue).
    static ZLVColor systemBlue() { return {0.0, 122.0 / 255.0, 1.0, 1.0}; }
    // The platform's plain named colours.
    static ZLVColor redColor() { return {1.0, 0.0, 0.0, 1.0}; }
    static ZLVColor greenColor() { return {0.0, 1.0, 0.0, 1.0}; }
    static ZLVColor yellowColor() { return {1.0, 1.0, 0.0, 1.0}; }
    static ZLVColor orangeColor() { return {1.0, 0.5, 0.0, 1.0}; }

    // The colour a map style's text names: "#RRGGBB", or "#RRGGBBAA" with the alpha, in hexadecimal of
    // either case (what description writes reads back); none for any other text.
    static std::optional<ZLVColor> colorWithMapStyleText(const std::string& text);

    ZLVColor withAlphaComponent(double newAlpha) const { return {red, green, blue, newAlpha}; }
    // "#RRGGBB", or "#RRGGBBAA" when not opaque; each component rounded to a byte.
    std::string description() const;

    friend bool operator==(const ZLVColor&, const ZLVColor&) = default;
};
