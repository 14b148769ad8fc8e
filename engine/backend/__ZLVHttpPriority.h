#pragma once

#include <cstdint>
#include <string>

// How urgently a backend request is sent: a higher value is dispatched earlier. Stored as its number.
enum class __ZLVHttpPriority : int32_t {
    Low = 0,
    Normal = 1,
    High = 2,
    Highest = 3,
};

// "Low", "Normal", "High", "Highest"; "N/A" for any other value.
std::string __ZLVHttpPriorityToString(__ZLVHttpPriority priority);
// The retry budget of a non-persistent package of this priority when its creator asks for the default:
// 4, 8, 128, 256; 0 for any other value.
int32_t __ZLVHttpPriorityDefaultRetries(__ZLVHttpPriority priority);
