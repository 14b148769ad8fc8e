/*
 * Describes a corner as a pair of one vertical and one horizontal edge. The static accessors hand
 * out the shared instances, and the container reads the two edges back to choose a stack, its
 * alignment and the end where a control is added.
 */
#pragma once

#include <cstdint>

enum class ZLVMapWidgetComponentVerticalPlacement : int64_t { top = 0, bottom = 1 };
enum class ZLVMapWidgetComponentHorizontalPlacement : int64_t { leading = 0, trailing = 1 };

// A corner of the map widget. Immutable; the four shared instances are the only placements.
class ZLVMapWidgetComponentPlacement {
public:
    static const ZLVMapWidgetComponentPlacement& topLeading();
    static const ZLVMapWidgetComponentPlacement& topTrailing();
    static const ZLVMapWidgetComponentPlacement& bottomLeading();
    static const ZLVMapWidgetComponentPlacement& bottomTrailing();

    // With copying deleted and the constructor private, callers pass placements by reference, and
    // two references to one corner have the same address.
    ZLVMapWidgetComponentPlacement(const ZLVMapWidgetComponentPlacement&) = delete;
    ZLVMapWidgetComponentPlacement& operator=(const ZLVMapWidgetComponentPlacement&) = delete;

    ZLVMapWidgetComponentVerticalPlacement verticalPlacement() const { return _vertical; }
    ZLVMapWidgetComponentHorizontalPlacement horizontalPlacement() const { return _horizontal; }

private:
    constexpr ZLVMapWidgetComponentPlacement(ZLVMapWidgetComponentVerticalPlacement vertical,
                                             ZLVMapWidgetComponentHorizontalPlacement horizontal)
        : _vertical(vertical), _horizontal(horizontal) {}

    const ZLVMapWidgetComponentVerticalPlacement _vertical;
    const ZLVMapWidgetComponentHorizontalPlacement _horizontal;
};
