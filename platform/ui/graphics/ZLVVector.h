#pragma once

// A displacement in points: dx to the right, dy downwards.
struct ZLVVector {
    double dx = 0.0;
    double dy = 0.0;

    friend bool operator==(const ZLVVector&, const ZLVVector&) = default;
};
