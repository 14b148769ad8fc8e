#pragma once

#include <cstdint>

// What the action button of a point of interest's location details offers: the route summary
// (directions) or path finding at once (navigate).
enum class ZLVPoiLocationDetailsActionButtonStyle : int64_t { directions = 0, navigate = 1 };
