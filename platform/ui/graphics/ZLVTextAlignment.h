#pragma once

// How a text sits between its left and right edges (the platform's text alignment).
enum class ZLVTextAlignment { left, center, right, justified, natural };
