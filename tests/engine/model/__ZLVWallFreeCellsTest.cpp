#include "engine/model/__ZLVWallFreeCells.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace {

using Side = __ZLVWallFreeCells::Side;

// A solid 10 m square with corners (0, 0) and (10, 10), and a wall far off that stretches the grid.
TEST(WallFreeCellsTest, SegmentsAnsweredOnlyAwayFromWalls) {
    const std::vector<__ZLVLine> walls{{0, 0, 10, 0}, {10, 0, 10, 10},  {10, 10, 0, 10},
                                       {0, 10, 0, 0}, {40, 40, 41, 40}, {5, 5, 5, 5}};
    int insideQueries = 0;
    const __ZLVWallFreeCells cells(walls, [&](const __ZLVPoint& p) {
        ++insideQueries;
        return p.getX() > 0 && p.getX() < 10 && p.getY() > 0 && p.getY() < 10;
    });
    struct Case {
        const char* name;
        __ZLVLine segment;
        Side side;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Case cases[] = {
        {"deep inside", {4, 4, 6, 6}, Side::Solid},
        {"a point inside (the zero-length wall is none)", {5, 5, 5, 5}, Side::Solid},
        {"well outside", {20, 20, 30, 25}, Side::Free},
        {"crosses a wall", {5, 5, 15, 5}, Side::Unknown},
        {"runs along a wall, outside", {1, -0.0005, 9, -0.0005}, Side::Unknown},
        {"ends a hair from a wall", {5, 5, 9.9999, 5}, Side::Unknown},
        {"beyond the grid", {20, 20, 500, 20}, Side::Unknown},
        {"not a number", {nan, 5, 6, 6}, Side::Unknown},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cells.classify(c.segment), c.side) << c.name;
    }
    // One question per group of wall-free cells that touch by a side: the inside, the outside (the
    // short wall far off is within the outside's group), not one per cell.
    EXPECT_LE(insideQueries, 3);
    EXPECT_EQ(__ZLVWallFreeCells().classify({0, 0, 1, 1}), Side::Unknown) << "without walls";
}

} // namespace
