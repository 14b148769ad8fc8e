#pragma once

// A width and a height, in points.
struct ZLVSize {
    double width = 0.0;
    double height = 0.0;

    friend bool operator==(const ZLVSize&, const ZLVSize&) = default;
};
