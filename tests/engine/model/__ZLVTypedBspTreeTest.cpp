/*
 * Checks a tree that answers for several named types of polygon at once, which may overlap. Small
 * hand-made layouts fix the exact pieces a line is cut into. Random layouts and real floor plans
 * are then compared with a brute force that looks at every type's walls, through
 * compareWithBruteForce. The last test instead compares the yes-or-no answers with those of one
 * separate tree per type. The generators have fixed seeds, and failure messages name the layout
 * and the line.
 */
#include "engine/model/__ZLVTypedBspTree.h"

#include "PlanarReference.h"
#include "support/PlanarFloorPlan.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using Ring = std::vector<__ZLVPoint>;
using Types = std::set<std::string>;
using Piece = __ZLVTypedBspTree::Piece;
using PolygonsByType = std::unordered_map<std::string, __ZLVMultiPolygon>;

std::string describe(const std::vector<Piece>& pieces) {
    std::string text;
    for (const auto& [line, types] : pieces) {
        text += line.getStart().toString() + "-" + line.getEnd().toString() + " {";
        for (const auto& t : types) {
            text += t + ",";
        }
        text += "}; ";
    }
    return text;
}

// The types of each piece must match exactly, while its two ends may be off by the tolerance. The
// size check comes first and leaves the function on a mismatch, so the loop cannot index past the
// shorter list. It leaves only this function, so callers have to look for failures themselves.
void expectPieces(const std::vector<Piece>& actual, const std::vector<Piece>& expected, double tolerance) {
    ASSERT_EQ(actual.size(), expected.size())
        << "actual " << describe(actual) << "\nexpected " << describe(expected);
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].second, expected[i].second) << i << ": " << describe(actual);
        EXPECT_LE(actual[i].first.getStart().distanceTo(expected[i].first.getStart()), tolerance)
            << describe(actual);
        EXPECT_LE(actual[i].first.getEnd().distanceTo(expected[i].first.getEnd()), tolerance)
            << describe(actual);
    }
}

// The corners run counter-clockwise as long as x0 < x1 and y0 < y1.
__ZLVPolygon box(double x0, double y0, double x1, double y1) {
    return __ZLVPolygon(Ring{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
}

TEST(TypedBspTreeTest, NoTypes) {
    const __ZLVTypedBspTree tree({});
    const __ZLVLine line({0, 0}, {1, 1});
    EXPECT_FALSE(tree.isPointInside({0, 0}));
    EXPECT_FALSE(tree.intersects(line));
    EXPECT_FALSE(tree.crossesObstacle(line));
    EXPECT_TRUE(tree.getIntersections(line).empty());
}

TEST(TypedBspTreeTest, OverlappingTypes) {
    // A covers x from 0 to 4 and B from 2 to 6, so both hold the strip from 2 to 4. The type
    // "empty" has no polygons and must not turn up in any piece.
    const __ZLVTypedBspTree tree(
        PolygonsByType{{"A", {box(0, 0, 4, 2)}}, {"B", {box(2, 0, 6, 2)}}, {"empty", {}}});
    EXPECT_TRUE(tree.isPointInside({1, 1})); // only A
    EXPECT_TRUE(tree.isPointInside({5, 1})); // only B
    EXPECT_FALSE(tree.isPointInside({7, 1}));
    EXPECT_TRUE(tree.crossesObstacle({{5, 1}, {7, 1}})); // leaves B
    // This line lies wholly inside A. It meets no wall, so it crosses nothing, yet it intersects
    // because it runs through the inside of an obstacle.
    EXPECT_FALSE(tree.crossesObstacle({{0.5, 1}, {1.5, 1}}));
    EXPECT_TRUE(tree.intersects({{0.5, 1}, {1.5, 1}}));
    EXPECT_FALSE(tree.intersects({{0, 3}, {6, 3}}));

    // The walls at x = 0, 2, 4 and 6 cut the line into five pieces. Stretches outside every type
    // are kept, with an empty set of types.
    expectPieces(tree.getIntersections({{-1, 1}, {7, 1}}),
                 {{{{-1, 1}, {0, 1}}, {}},
                  {{{0, 1}, {2, 1}}, {"A"}},
                  {{{2, 1}, {4, 1}}, {"A", "B"}},
                  {{{4, 1}, {6, 1}}, {"B"}},
                  {{{6, 1}, {7, 1}}, {}}},
                 1e-12);
    // Ordered from the line's start whichever way it runs.
    expectPieces(tree.getIntersections({{5, 1}, {1, 1}}),
                 {{{{5, 1}, {4, 1}}, {"B"}}, {{{4, 1}, {2, 1}}, {"A", "B"}}, {{{2, 1}, {1, 1}}, {"A"}}},
                 1e-12);
    // A line that meets nothing comes back whole as a single piece. The tolerance of 0 asks for
    // its ends unchanged.
    expectPieces(tree.getIntersections({{-1, 5}, {7, 5}}), {{{{-1, 5}, {7, 5}}, {}}}, 0);
    // A line of zero length has no pieces at all, not one empty piece.
    EXPECT_TRUE(tree.getIntersections({{3, 1}, {3, 1}}).empty());
}

// The brute force over every type's walls: the line cut wherever some type's flag changes, each
// piece with the types whose obstacles hold its middle.
std::vector<Piece> bruteForce(const std::map<std::string, std::vector<__ZLVLine>>& wallsByType,
                              const __ZLVLine& line) {
    // The line must not be of zero length, because positions along it are found by dividing by
    // this. They run from 0 at the start to 1 at the end.
    const double length = line.getLength();
    const auto paramOf = [&](const __ZLVPoint& p) { return p.distanceTo(line.getStart()) / length; };
    std::vector<double> cuts{0.0, 1.0};
    std::map<std::string, std::vector<__ZLVBspIntersection>> piecesByType;
    for (const auto& [type, walls] : wallsByType) {
        piecesByType[type] = PlanarReference::pieces(walls, line);
        for (const auto& piece : piecesByType[type]) {
            // The ends are enough: a piece starts either where the previous one ended or at the
            // line's start, which is already in the list as 0.
            cuts.push_back(paramOf(piece.line.getEnd()));
        }
    }
    std::sort(cuts.begin(), cuts.end());
    std::vector<double> kept{0.0};
    for (const double t : cuts) {
        // The difference is multiplied by the length so that the limit is a distance and not a
        // fraction. Cuts closer than 1e-6 to the last kept one are dropped, which also removes the
        // repeated 0 and cuts that two types share.
        if ((t - kept.back()) * length >= 1e-6) {
            kept.push_back(t);
        }
    }
    // A cut just before the end causes the final 1.0 to be dropped as too close. Moving the last
    // kept cut to 1.0 makes the pieces reach the line's end anyway.
    kept.back() = 1.0;
    const auto at = [&](double t) { return line.getStart() + (line.getEnd() - line.getStart()) * t; };
    std::vector<Piece> result;
    for (size_t i = 0; i + 1 < kept.size(); ++i) {
        // The middle is tested because it lies away from the cuts, where rounding could tip the
        // answer. For the line from x = -1 to 7 above, the cuts 3/8 and 5/8 have their middle at
        // 1/2, which is x = 3, inside both A and B.
        const double middle = (kept[i] + kept[i + 1]) / 2;
        Types types;
        for (const auto& [type, pieces] : piecesByType) {
            for (const auto& piece : pieces) {
                if (piece.isInside && paramOf(piece.line.getStart()) < middle &&
                    middle < paramOf(piece.line.getEnd())) {
                    types.insert(type);
                }
            }
        }
        result.emplace_back(__ZLVLine(at(kept[i]), at(kept[i + 1])), types);
    }
    return result;
}

// Pieces shorter than the trees' tolerance arise where two types' walls meet up to rounding; they
// carry no meaning and are dropped before comparing.
std::vector<Piece> withoutSlivers(const std::vector<Piece>& pieces) {
    std::vector<Piece> result;
    for (const auto& piece : pieces) {
        if (piece.first.getLength() < 1e-6) {
            continue;
        }
        // Once a sliver is gone, its neighbours may have the same types and must become one piece
        // again. For example, A from 0 to 2, a sliver, and A from 2 to 4 give a single piece from
        // 0 to 4.
        if (!result.empty() && result.back().second == piece.second) {
            result.back().first = __ZLVLine(result.back().first.getStart(), piece.first.getEnd());
        } else if (!result.empty()) {
            // Close the gap a dropped sliver left.
            result.push_back({__ZLVLine(result.back().first.getEnd(), piece.first.getEnd()), piece.second});
        } else {
            result.push_back(piece);
        }
    }
    return result;
}

void compareWithBruteForce(const PolygonsByType& polygonsByType, std::mt19937& rng, int queries, double minX,
                           double minY, double maxX, double maxY) {
    const __ZLVTypedBspTree tree(polygonsByType);
    std::map<std::string, std::vector<__ZLVLine>> wallsByType;
    std::vector<__ZLVLine> allWalls;
    for (const auto& [type, polygons] : polygonsByType) {
        wallsByType[type] = PlanarReference::wallsOf(polygons);
        allWalls.insert(allWalls.end(), wallsByType[type].begin(), wallsByType[type].end());
    }
    // Each line may run up to a third of the area's longer side along each axis. For the random
    // layouts, 50 wide and 53 high, that is about 17.7.
    const double reach = std::max(maxX - minX, maxY - minY) / 3;
    int asked = 0;
    while (asked < queries) {
        const __ZLVPoint a = PlanarReference::randomPoint(rng, minX, minY, maxX, maxY);
        const __ZLVLine line(a, a + PlanarReference::randomPoint(rng, -reach, -reach, reach, reach));
        // A line that isClear turns down is replaced by a new draw and not counted, so the given
        // number of queries is really compared unless a failure ends the run. The area must have
        // room for clear lines, or the loop would not finish.
        if (!PlanarReference::isClear(allWalls, line, 1e-4)) {
            continue;
        }
        ++asked;
        SCOPED_TRACE(line.getStart().toString() + " to " + line.getEnd().toString());
        bool inside = false, reaches = false, crosses = false;
        // The tree answers for all types together, so each expected flag is true as soon as one
        // type makes it true. A type is crossed when its walls split the line into more than one
        // piece.
        for (const auto& [type, walls] : wallsByType) {
            inside = inside || PlanarReference::isInside(walls, a);
            const auto pieces = PlanarReference::pieces(walls, line);
            reaches = reaches ||
                      std::any_of(pieces.begin(), pieces.end(), [](const auto& p) { return p.isInside; });
            crosses = crosses || pieces.size() > 1;
        }
        ASSERT_EQ(tree.isPointInside(a), inside);
        ASSERT_EQ(tree.intersects(line), reaches);
        ASSERT_EQ(tree.crossesObstacle(line), crosses);

        const auto pieces = tree.getIntersections(line);
        // Consecutive, from the start to the end, never of zero length.
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.front().first.getStart(), line.getStart());
        EXPECT_EQ(pieces.back().first.getEnd(), line.getEnd());
        for (size_t i = 0; i < pieces.size(); ++i) {
            EXPECT_GT(pieces[i].first.getLength(), 0);
            if (i > 0) {
                EXPECT_EQ(pieces[i].first.getStart(), pieces[i - 1].first.getEnd());
            }
        }
        // Only the tree's pieces need cleaning, since the brute force already merges cuts closer
        // than the same 1e-6.
        expectPieces(withoutSlivers(pieces), bruteForce(wallsByType, line), 1e-7);
        // Failed EXPECT checks, and ASSERT checks inside expectPieces, do not leave this function.
        // Stopping here keeps one bad line from being followed by many more reports.
        if (::testing::Test::HasFailure()) {
            return;
        }
    }
}

TEST(TypedBspTreeTest, RandomLayoutsAnswerAsTheBruteForce) {
    // The fixed seed makes the generator repeat the same numbers on each run, so a layout that
    // fails can be reproduced by its number.
    std::mt19937 rng(99);
    for (int layout = 0; layout < 20; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        // Rooms and two kinds of stars over the same area, overlapping one another.
        const PolygonsByType polygons{{"rooms", PlanarReference::randomRooms(rng, 0.5, 0.25)},
                                      {"stars", PlanarReference::randomStars(rng, 1, 2)},
                                      {"more stars", PlanarReference::randomStars(rng, 6.5, -3.5)}};
        compareWithBruteForce(polygons, rng, 100, -5, -8, 45, 45);
        // An ASSERT that fails in the helper returns from the helper only, so the test has to
        // check before it goes on to the next layout.
        if (HasFailure()) {
            return;
        }
    }
}

TEST(TypedBspTreeTest, RealFloorPlansAnswerAsTheBruteForce) {
    std::mt19937 rng(3);
    for (const auto& level : PlanarFloorPlan::levels()) {
        SCOPED_TRACE(level);
        const auto units = PlanarFloorPlan::loadUnits(level);
        std::map<std::string, std::vector<std::vector<Ring>>> outlines;
        for (const auto& unit : units) {
            outlines[unit.category].push_back(unit.rings);
        }
        // Each type's outlines merged, as routing builds its trees; units of different types
        // touch and overlap.
        PolygonsByType polygons;
        for (const auto& [category, rings] : outlines) {
            // Merging is done within one category at a time, so outlines of different categories
            // stay apart and keep their overlaps.
            polygons[category] = PlanarFloorPlan::merge(rings);
        }
        const auto e = PlanarFloorPlan::envelope(units, 5);
        compareWithBruteForce(polygons, rng, 150, e.minX, e.minY, e.maxX, e.maxY);
        if (HasFailure()) {
            return;
        }
    }
}

// The grid of wall-free cells answers only where the trees would answer the same: on the real floor plans
// and on lattices of boxes of three types (as the generated routing sites have), every segment (short
// moves, corridor-long shortcuts, points, and segments grazing or leaving a box) gets the answers of the
// type trees asked one by one.
TEST(TypedBspTreeTest, AnswersAsItsTreesOneByOne) {
    std::mt19937 rng(6517);
    std::vector<PolygonsByType> layouts;
    for (const auto& level : PlanarFloorPlan::levels()) {
        std::map<std::string, std::vector<std::vector<Ring>>> outlines;
        for (const auto& unit : PlanarFloorPlan::loadUnits(level)) {
            outlines[unit.category].push_back(unit.rings);
        }
        PolygonsByType polygons;
        for (const auto& [category, rings] : outlines) {
            polygons[category] = PlanarFloorPlan::merge(rings);
        }
        layouts.push_back(polygons);
    }
    const char* types[] = {"shop", "wall", "void"};
    for (int lattice = 0; lattice < 3; ++lattice) {
        PolygonsByType polygons;
        for (int r = 0; r < 24; ++r) {
            for (int c = 0; c < 24; ++c) {
                // Leaves out about one box in three, so the lattice also has wider open areas and
                // not just even corridors.
                if (rng() % 3 != 0) {
                    // The type changes along each row and column, so direct neighbours always
                    // differ in type. The lattice number shifts the pattern, giving the same cell
                    // another type in the next lattice.
                    polygons[types[(r + c + lattice) % 3]].push_back(
                        box(c * 6 + 1, r * 6 + 1, c * 6 + 5, r * 6 + 5));
                }
            }
        }
        layouts.push_back(polygons);
    }
    for (size_t l = 0; l < layouts.size(); ++l) {
        const __ZLVTypedBspTree tree(layouts[l]);
        std::vector<std::shared_ptr<__ZLVBspTree>> single;
        double minX = 1e300, minY = 1e300, maxX = -1e300, maxY = -1e300;
        for (const auto& [type, polygons] : layouts[l]) {
            // One tree for each type serves as the reference that the combined tree must agree
            // with.
            single.push_back(std::make_shared<__ZLVBspTree>(polygons, AsGiven));
            for (const auto& polygon : polygons) {
                // The outer rings are enough for the extent, as holes lie within them.
                for (const auto& p : polygon.getOuter()) {
                    minX = std::min(minX, p.getX());
                    minY = std::min(minY, p.getY());
                    maxX = std::max(maxX, p.getX());
                    maxY = std::max(maxY, p.getY());
                }
            }
        }
        // The margin of 5 lets segments also start outside the whole layout.
        std::uniform_real_distribution<double> x(minX - 5, maxX + 5), y(minY - 5, maxY + 5);
        std::normal_distribution<double> step(0, 1);
        for (int q = 0; q < 3000; ++q) {
            const __ZLVPoint a(x(rng), y(rng));
            // The scale sets the spread of the step on each axis and changes with every query:
            // 0.05, 1, 4, 20, then again from 0.05.
            const double scale = q % 4 == 0 ? 0.05 : (q % 4 == 1 ? 1.0 : (q % 4 == 2 ? 4.0 : 20.0));
            __ZLVLine line(a, a + __ZLVPoint(step(rng) * scale, step(rng) * scale));
            // Every thirteenth query becomes a single point, 231 of the 3000. The random step is
            // drawn before this, so the numbers used by later queries do not depend on it.
            if (q % 13 == 0) {
                line = __ZLVLine(a, a);
            }
            // No segment is turned down for lying close to a wall, unlike in
            // compareWithBruteForce, so the combined tree must agree with the single ones there
            // too.
            const bool reaches =
                std::any_of(single.begin(), single.end(), [&](const auto& t) { return t->intersects(line); });
            const bool crosses = std::any_of(single.begin(), single.end(),
                                             [&](const auto& t) { return t->crossesObstacle(line); });
            ASSERT_EQ(tree.intersects(line), reaches)
                << "layout " << l << ": " << line.getStart().toString() << " to " << line.getEnd().toString();
            ASSERT_EQ(tree.crossesObstacle(line), crosses)
                << "layout " << l << ": " << line.getStart().toString() << " to " << line.getEnd().toString();
        }
    }
}

} // namespace
