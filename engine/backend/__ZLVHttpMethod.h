#pragma once

#include <cstdint>
#include <string>

// The HTTP method of a backend request. Stored as its number.
enum class __ZLVHttpMethod : int32_t {
    Get = 0,
    Post = 1,
    Delete = 2,
    Put = 3,
};

// "Get", "Post", "Delete", "Put"; "N/A" for any other value.
std::string __ZLVHttpMethodToString(__ZLVHttpMethod method);
