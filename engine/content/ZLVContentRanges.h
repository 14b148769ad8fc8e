#pragma once

#include <cstdint>

// The ranges of content fields; a value outside makes its entry invalid (__ZLVJsonRangeError).
namespace ZLV {

// Level indices, from the deepest basement to the top floor: far beyond any building there is.
constexpr int32_t kLowestLevelIndex = -1000;
constexpr int32_t kHighestLevelIndex = 1000;
// Site and building identifiers are never negative (ZLV::kUnset aside, which stands for none).
constexpr int32_t kLowestIdentifier = 0;
// A beacon's major and minor numbers are 16-bit unsigned.
constexpr double kHighestBeaconNumber = 65535.0;
// A beacon's calibrated transmit power is one signed byte (dBm).
constexpr double kLowestTxPower = -128.0;
constexpr double kHighestTxPower = 127.0;
// Geographic coordinates (degrees).
constexpr double kHighestLatitude = 90.0;
constexpr double kHighestLongitude = 180.0;

} // namespace ZLV
