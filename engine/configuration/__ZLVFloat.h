#pragma once

#include "engine/configuration/__ZLVNullable.h"
#include "engine/core/ZLVUnset.h"

// The holder of a double item; unset it reads as ZLV::kUnsetReal.
class __ZLVFloat : public __ZLVNullable<double> {
public:
    __ZLVFloat() : __ZLVNullable(ZLV::kUnsetReal, false) {}
    __ZLVFloat(double value, bool hasValue) : __ZLVNullable(value, hasValue) {}
    using __ZLVNullable::operator=;
};
