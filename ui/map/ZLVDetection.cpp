/*
 * Writes a detection as one line of text, with its two shares formatted apart from the locale.
 */
#include "ui/map/ZLVDetection.h"

#include <charconv>
#include <cmath>

namespace {

// std::to_chars gives the shortest digits that read back as the same float: 0.25 stays "0.25",
// while 1 comes out as "1" and becomes "1.0". Infinity and NaN get no suffix.
std::string detectionShareText(float value) {
    char buffer[32];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof(buffer), value);
    std::string text(buffer, error == std::errc() ? end : buffer);
    // A whole number still reads as a floating-point one.
    if (std::isfinite(value) && text.find_first_of(".e") == std::string::npos) {
        text += ".0";
    }
    return text;
}

} // namespace

std::string ZLVDetection::description() const {
    return std::string(_type == ZLVDetectionType::site ? "Site" : "Building") + " detection with id " +
           std::to_string(_internalIdentifier) + ", screen % " + detectionShareText(_screenPercentage) +
           ", bounds % " + detectionShareText(_boundsPercentage) + ", strength " +
           ZLVDetectionStrengthText(_strength) + ", on focus " + (_isOnFocus ? "true" : "false");
}
