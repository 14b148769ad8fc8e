#include "engine/model/__ZLVWallFreeCells.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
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

double wallFreeDistanceToSegment(const __ZLVPoint& p, const __ZLVLine& s) {
    const double dx = s.getEndX() - s.getStartX();
    const double dy = s.getEndY() - s.getStartY();
    const double lengthSquared = dx * dx + dy * dy;
    double t = 0.0;
    if (lengthSquared > 0) {
        t = std::clamp(((p.getX() - s.getStartX()) * dx + (p.getY() - s.getStartY()) * dy) / lengthSquared,
                       0.0, 1.0);
    }
    return std::hypot(p.getX() - (s.getStartX() + t * dx), p.getY() - (s.getStartY() + t * dy));
}

double wallFreeCross(const __ZLVPoint& o, const __ZLVPoint& a, const __ZLVPoint& b) {
    return (a.getX() - o.getX()) * (b.getY() - o.getY()) - (a.getY() - o.getY()) * (b.getX() - o.getX());
}

// The distance between two segments (0 when they cross).
double wallFreeSegmentDistance(const __ZLVLine& a, const __ZLVLine& b) {
    const double d1 = wallFreeCross(b.getStart(), b.getEnd(), a.getStart());
    const double d2 = wallFreeCross(b.getStart(), b.getEnd(), a.getEnd());
    const double d3 = wallFreeCross(a.getStart(), a.getEnd(), b.getStart());
    const double d4 = wallFreeCross(a.getStart(), a.getEnd(), b.getEnd());
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        return 0.0;
    }
    return std::min({wallFreeDistanceToSegment(a.getStart(), b), wallFreeDistanceToSegment(a.getEnd(), b),
                     wallFreeDistanceToSegment(b.getStart(), a), wallFreeDistanceToSegment(b.getEnd(), a)});
}

// Seeded boxes (some overlapping) and loose diagonal walls over a 60 m square: every answer that is not
// Unknown is checked against the walls themselves (the segment keeps clear of every wall) and against the
// boxes (its midpoint is in one exactly when the answer is Solid). Segments of every slope and length,
// many spanning long runs of free or solid cells.
TEST(WallFreeCellsTest, AnswersAreRightOnSeededLayouts) {
    std::mt19937 random(11);
    std::uniform_real_distribution<double> coordinate(0, 60);
    std::uniform_real_distribution<double> size(0.5, 12);
    for (int layout = 0; layout < 4; ++layout) {
        struct Box {
            double minX, minY, maxX, maxY;
        };
        std::vector<Box> boxes;
        std::vector<__ZLVLine> walls;
        for (int i = 0; i < 12; ++i) {
            const double x = coordinate(random);
            const double y = coordinate(random);
            const Box box{x, y, x + size(random), y + size(random)};
            boxes.push_back(box);
            walls.insert(walls.end(), {{box.minX, box.minY, box.maxX, box.minY},
                                       {box.maxX, box.minY, box.maxX, box.maxY},
                                       {box.maxX, box.maxY, box.minX, box.maxY},
                                       {box.minX, box.maxY, box.minX, box.minY}});
        }
        for (int i = 0; i < 3; ++i) {
            walls.emplace_back(coordinate(random), coordinate(random), coordinate(random),
                               coordinate(random));
        }
        const auto isInside = [&boxes](const __ZLVPoint& p) {
            return std::any_of(boxes.begin(), boxes.end(), [&p](const Box& b) {
                return p.getX() > b.minX && p.getX() < b.maxX && p.getY() > b.minY && p.getY() < b.maxY;
            });
        };
        const __ZLVWallFreeCells cells(walls, isInside);
        int answered = 0;
        constexpr int kSegments = 4000;
        for (int i = 0; i < kSegments; ++i) {
            const __ZLVPoint start(coordinate(random), coordinate(random));
            // Short and long, steep and flat, exactly horizontal and vertical.
            const double length = i % 2 == 0 ? size(random) * 0.3 : size(random) * 4;
            const double angle = i % 5 == 0 ? (i % 10 == 0 ? 0.0 : M_PI / 2) : coordinate(random);
            const __ZLVLine segment(start, __ZLVPoint(start.getX() + length * std::cos(angle),
                                                      start.getY() + length * std::sin(angle)));
            const Side side = cells.classify(segment);
            if (side == Side::Unknown) {
                continue;
            }
            ++answered;
            double nearest = std::numeric_limits<double>::max();
            for (const __ZLVLine& wall : walls) {
                nearest = std::min(nearest, wallFreeSegmentDistance(segment, wall));
            }
            ASSERT_GT(nearest, 1e-4) << "layout " << layout << " segment " << i;
            const __ZLVPoint middle((segment.getStartX() + segment.getEndX()) / 2,
                                    (segment.getStartY() + segment.getEndY()) / 2);
            ASSERT_EQ(side, isInside(middle) ? Side::Solid : Side::Free)
                << "layout " << layout << " segment " << i;
        }
        // Most segments end near some wall in the denser layouts; a tenth answered shows the grid works.
        EXPECT_GT(answered, kSegments / 10) << "layout " << layout;
    }
}

// Long rows and columns of free cells up to one wall: a segment along them (flat ones walked row by row,
// steep ones column by column) is answered right up to the cells the wall comes near, and not once it
// reaches them, at every start along the way.
TEST(WallFreeCellsTest, RowsAndColumnsAnsweredUpToTheFirstWalledCell) {
    // The 256-cell grid over 100 m has cells of about 0.4 m.
    const std::vector<__ZLVLine> across{{0, 0, 1, 0}, {99, 99, 100, 100}, {50, 40, 50, 60}};
    const __ZLVWallFreeCells rows(across, [](const __ZLVPoint&) { return false; });
    const std::vector<__ZLVLine> along{{0, 0, 1, 0}, {99, 99, 100, 100}, {40, 50, 60, 50}};
    const __ZLVWallFreeCells columns(along, [](const __ZLVPoint&) { return false; });
    for (double start = 1.5; start < 45; start += 3.7) {
        EXPECT_EQ(rows.classify({start, 50, 48.5, 50}), Side::Free) << start;
        EXPECT_EQ(rows.classify({48.5, 50.2, start, 49.8}), Side::Free) << start << " backwards";
        EXPECT_EQ(rows.classify({start, 50, 50.5, 50}), Side::Unknown) << start;
        EXPECT_EQ(rows.classify({start, 30, 55, 30}), Side::Free) << start << " below the wall";
        EXPECT_EQ(columns.classify({50, start, 50, 48.5}), Side::Free) << start;
        EXPECT_EQ(columns.classify({50.2, 48.5, 49.8, start}), Side::Free) << start << " backwards";
        EXPECT_EQ(columns.classify({50, start, 50, 50.5}), Side::Unknown) << start;
        EXPECT_EQ(columns.classify({30, start, 30, 55}), Side::Free) << start << " beside the wall";
    }
}

} // namespace
