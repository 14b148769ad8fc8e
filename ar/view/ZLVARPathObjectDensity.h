#pragma once

#include <memory>

#include "platform/propertylist/ZLVPropertyListValue.h"

// The bounds of how densely a layer's rows are filled: ratios applied to the number of cells in a row.
// Immutable.
class ZLVARPathObjectDensity {
public:
    // Fails (nothing) unless "max" and "min" are both numbers; each is held in single precision.
    static std::shared_ptr<ZLVARPathObjectDensity>
    fromDictionary(const ZLVPropertyListValue::Dictionary& dictionary);

    float max() const { return _max; }
    float min() const { return _min; }

private:
    ZLVARPathObjectDensity(float max, float min) : _max(max), _min(min) {}

    const float _max;
    const float _min;
};
