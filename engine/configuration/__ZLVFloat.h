#pragma once

#include "engine/configuration/__ZLVNullable.h"

// The holder of a double item; unset it reads as -999999.0.
class __ZLVFloat : public __ZLVNullable<double> {
public:
    __ZLVFloat() : __ZLVNullable(-999999.0, false) {}
    __ZLVFloat(double value, bool hasValue) : __ZLVNullable(value, hasValue) {}
    using __ZLVNullable::operator=;
};
