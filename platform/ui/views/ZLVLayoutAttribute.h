#pragma once

// The edges, centres and sizes a layout constraint relates (the platform's layout attributes). Leading
// and trailing are left and right: the toolkit lays out left to right only.
enum class ZLVLayoutAttribute {
    left,
    right,
    top,
    bottom,
    leading,
    trailing,
    width,
    height,
    centerX,
    centerY,
    lastBaseline,
    firstBaseline,
    notAnAttribute,
};

// The axis a layout attribute or priority works along.
enum class ZLVLayoutAxis { horizontal, vertical };

// How the two sides of a layout constraint compare.
enum class ZLVLayoutRelation { lessThanOrEqual, equal, greaterThanOrEqual };

// Priorities of layout constraints, hugging and compression resistance: 1 to 1000, where 1000 must hold.
struct ZLVLayoutPriority {
    static constexpr float required = 1000.0f;
    static constexpr float defaultHigh = 750.0f;
    static constexpr float defaultLow = 250.0f;
    static constexpr float fittingSizeLevel = 50.0f;
};
