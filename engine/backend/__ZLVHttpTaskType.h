#pragma once

#include <cstdint>
#include <string>

// What a backend exchange carries: a JSON exchange, or a file or archive transfer. Stored as its number.
enum class __ZLVHttpTaskType : int32_t {
    Data = 0,
    Download = 1,
};

// "Data", "Download"; "N/A" for any other value.
std::string __ZLVHttpTaskTypeToString(__ZLVHttpTaskType taskType);
