#pragma once

#include <string>

// The outcome of an operation that can fail: the value when `success` is set, otherwise the reason in
// `error` and an empty value.
template <typename T> struct __ZLVResult {
    bool success = false;
    std::string error;
    T value{};
};
