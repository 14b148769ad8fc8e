#pragma once

#include "engine/configuration/__ZLVNullable.h"

// The holder of a text item (UTF-8 bytes); unset it reads as the empty text.
class __ZLVString : public __ZLVNullable<std::string> {
public:
    __ZLVString() = default;
    __ZLVString(std::string value, bool hasValue) : __ZLVNullable(std::move(value), hasValue) {}
    using __ZLVNullable::operator=;
};
