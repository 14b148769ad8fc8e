#pragma once

#include "engine/configuration/__ZLVNullable.h"

// The holder of a boolean item; unset it reads as false.
class __ZLVBoolean : public __ZLVNullable<bool> {
public:
    __ZLVBoolean() : __ZLVNullable(false, false) {}
    __ZLVBoolean(bool value, bool hasValue) : __ZLVNullable(value, hasValue) {}
    using __ZLVNullable::operator=;
};
