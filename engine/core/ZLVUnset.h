#pragma once

#include <cstdint>

// The engine-wide value of an unset identifier, level, version or number. It is part of the stored
// and exchanged forms (cache rows, content JSON, configuration defaults), so it never changes.
namespace ZLV {

inline constexpr int32_t kUnset = -999999;
inline constexpr double kUnsetReal = static_cast<double>(kUnset);

} // namespace ZLV
