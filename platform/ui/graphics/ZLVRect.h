#pragma once

#include "platform/ui/graphics/ZLVEdgeInsets.h"
#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/graphics/ZLVSize.h"

#include <algorithm>
#include <optional>

// A rectangle of the toolkit's plane: its top-left origin and its size, in points (y grows downwards).
// Sizes are expected not negative; standardized() turns a rectangle with a negative side into the same
// area with a positive one.
struct ZLVRect {
    ZLVPoint origin;
    ZLVSize size;

    constexpr ZLVRect() = default;
    constexpr ZLVRect(ZLVPoint origin, ZLVSize size) : origin(origin), size(size) {}
    constexpr ZLVRect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}

    double minX() const { return std::min(origin.x, origin.x + size.width); }
    double maxX() const { return std::max(origin.x, origin.x + size.width); }
    double midX() const { return origin.x + size.width / 2.0; }
    double minY() const { return std::min(origin.y, origin.y + size.height); }
    double maxY() const { return std::max(origin.y, origin.y + size.height); }
    double midY() const { return origin.y + size.height / 2.0; }
    double width() const { return maxX() - minX(); }
    double height() const { return maxY() - minY(); }
    ZLVPoint center() const { return {midX(), midY()}; }
    bool isEmpty() const { return size.width == 0.0 || size.height == 0.0; }

    ZLVRect standardized() const { return {minX(), minY(), width(), height()}; }
    // Points on the left and top edges are inside, those on the right and bottom edges are not.
    bool contains(ZLVPoint point) const {
        return point.x >= minX() && point.x < maxX() && point.y >= minY() && point.y < maxY();
    }
    ZLVRect offsetBy(double dx, double dy) const {
        return {origin.x + dx, origin.y + dy, size.width, size.height};
    }
    ZLVRect insetBy(double dx, double dy) const {
        const ZLVRect r = standardized();
        return {r.origin.x + dx, r.origin.y + dy, r.size.width - 2.0 * dx, r.size.height - 2.0 * dy};
    }
    ZLVRect insetBy(const ZLVEdgeInsets& insets) const {
        const ZLVRect r = standardized();
        return {r.origin.x + insets.left, r.origin.y + insets.top, r.size.width - insets.left - insets.right,
                r.size.height - insets.top - insets.bottom};
    }
    // The smallest rectangle holding both.
    ZLVRect unionWith(const ZLVRect& other) const {
        const double x = std::min(minX(), other.minX());
        const double y = std::min(minY(), other.minY());
        return {x, y, std::max(maxX(), other.maxX()) - x, std::max(maxY(), other.maxY()) - y};
    }
    // The common area; none (the platform's null rectangle) when the two do not overlap. Rectangles
    // that only touch overlap in an empty rectangle.
    std::optional<ZLVRect> intersection(const ZLVRect& other) const {
        const double x = std::max(minX(), other.minX());
        const double y = std::max(minY(), other.minY());
        const double right = std::min(maxX(), other.maxX());
        const double bottom = std::min(maxY(), other.maxY());
        if (right < x || bottom < y) {
            return std::nullopt;
        }
        return ZLVRect{x, y, right - x, bottom - y};
    }

    static constexpr ZLVRect zero() { return {}; }
    friend bool operator==(const ZLVRect&, const ZLVRect&) = default;
};
