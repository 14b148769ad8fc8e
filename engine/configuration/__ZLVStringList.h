#pragma once

#include "engine/configuration/__ZLVNullable.h"

// The holder of a string-list item: an indexed list of texts, ascending by index. Unset it reads as
// the empty map.
class __ZLVStringList : public __ZLVNullable<std::map<int32_t, std::string>> {
public:
    __ZLVStringList() = default;
    __ZLVStringList(std::map<int32_t, std::string> value, bool hasValue)
        : __ZLVNullable(std::move(value), hasValue) {}
    using __ZLVNullable::operator=;
};
