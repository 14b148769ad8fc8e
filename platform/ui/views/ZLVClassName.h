#pragma once

#include <string>
#include <typeinfo>

// The name of a type as the program spells it ("ZLVLabel", "ui::ZLVPopupView"), for dumps and records.
std::string ZLVClassName(const std::type_info& type);

template <typename T> std::string ZLVClassNameOf(const T& object) {
    return ZLVClassName(typeid(object));
}
