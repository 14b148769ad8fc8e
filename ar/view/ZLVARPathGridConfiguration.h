#pragma once

#include <cstdint>
#include <memory>

#include "platform/propertylist/ZLVPropertyListValue.h"

// The cells of a layer: `xSpacing` across the path and `zSpacing` along it, in centimetres, and the
// step the grid animator takes along it. Immutable.
class ZLVARPathGridConfiguration {
public:
    // Never fails: each of "xSpacing", "zSpacing" and "zStep" is the number's integer value, 1 when it is
    // missing or not a number.
    static std::shared_ptr<ZLVARPathGridConfiguration>
    fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary);

    int32_t xSpacing() const { return _xSpacing; } // centimetres
    int32_t zSpacing() const { return _zSpacing; } // centimetres
    int32_t zStep() const { return _zStep; }

private:
    ZLVARPathGridConfiguration(int32_t xSpacing, int32_t zSpacing, int32_t zStep)
        : _xSpacing(xSpacing), _zSpacing(zSpacing), _zStep(zStep) {}

    const int32_t _xSpacing;
    const int32_t _zSpacing;
    const int32_t _zStep;
};
