#pragma once

#include "engine/configuration/__ZLVNullable.h"

// The holder of a signed 64-bit integer item; unset it reads as -999999.
class __ZLVInteger : public __ZLVNullable<int64_t> {
public:
    __ZLVInteger() : __ZLVNullable(-999999, false) {}
    __ZLVInteger(int64_t value, bool hasValue) : __ZLVNullable(value, hasValue) {}
    using __ZLVNullable::operator=;
};
