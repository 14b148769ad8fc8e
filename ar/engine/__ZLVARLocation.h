#pragma once

#include <iosfwd>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializationOperation.h"

// A point in the floor plane of the augmented-reality session (see __ZLVARCameraTransform for the
// frame): x = floor x, y = floor y, z = height above the floor, all in metres. A plain value.
class __ZLVARLocation {
public:
    // All three unset (ZLV::kUnsetReal).
    __ZLVARLocation() = default;
    __ZLVARLocation(double x, double y, double z) : _x(x), _y(y), _z(z) {}

    double getX() const { return _x; }
    double getY() const { return _y; }
    double getZ() const { return _z; }

    // x, y and z each exactly equal.
    bool operator==(const __ZLVARLocation& other) const = default;

    // Version word ("__ZLVARLocation", 1), then _x, _y and _z.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    double _x = ZLV::kUnsetReal;
    double _y = ZLV::kUnsetReal;
    double _z = ZLV::kUnsetReal;
};
