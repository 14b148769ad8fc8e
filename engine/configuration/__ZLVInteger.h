#pragma once

#include "engine/configuration/__ZLVNullable.h"
#include "engine/core/ZLVUnset.h"

// The holder of a signed 64-bit integer item; unset it reads as ZLV::kUnset.
class __ZLVInteger : public __ZLVNullable<int64_t> {
public:
    __ZLVInteger() : __ZLVNullable(ZLV::kUnset, false) {}
    __ZLVInteger(int64_t value, bool hasValue) : __ZLVNullable(value, hasValue) {}
    using __ZLVNullable::operator=;
};
