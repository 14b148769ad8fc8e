/*
 * Checks the BSP tree's point and segment queries on small shapes with known answers, then on
 * random layouts and floor plans against the brute force in PlanarReference. everyBuild makes one
 * tree per insertion order, and the same expectations are applied to each, because the order may
 * change the nodes but not the answers. compareWithBruteForce draws queries that stay clear of
 * corners and wall lines, computes the expected results once and then goes through the trees.
 * Other tests cover empty and degenerate rings, walls that touch, repeatable shuffles and a very
 * deep tree on a small stack.
 */
#include "engine/model/__ZLVBspTree.h"

#include "PlanarReference.h"
#include "support/LogCapture.h"
#include "support/PlanarFloorPlan.h"

#include <gtest/gtest.h>

#include <pthread.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Ring = std::vector<__ZLVPoint>;

// Counter-clockwise, the direction that makes the inside solid when used as an outer ring.
const Ring kUnitSquare{{0, 0}, {1, 0}, {1, 1}, {0, 1}};

std::string describe(const std::vector<__ZLVBspIntersection>& pieces) {
    std::string text;
    for (const auto& p : pieces) {
        text += p.line.getStart().toString() + "-" + p.line.getEnd().toString() +
                (p.isInside ? " in; " : " out; ");
    }
    return text;
}

void expectPieces(const std::vector<__ZLVBspIntersection>& actual,
                  const std::vector<__ZLVBspIntersection>& expected, double tolerance) {
    // A failed ASSERT leaves only this helper, which keeps the loop below from indexing past the
    // shorter list. The caller carries on, so long loops have to look at HasFailure themselves.
    ASSERT_EQ(actual.size(), expected.size())
        << "actual " << describe(actual) << "\nexpected " << describe(expected);
    for (size_t i = 0; i < actual.size(); ++i) {
        EXPECT_EQ(actual[i].isInside, expected[i].isInside) << i << ": " << describe(actual);
        // Starts and ends are compared separately, so a piece that covers the right stretch but
        // runs backwards fails.
        EXPECT_LE(actual[i].line.getStart().distanceTo(expected[i].line.getStart()), tolerance)
            << describe(actual);
        EXPECT_LE(actual[i].line.getEnd().distanceTo(expected[i].line.getEnd()), tolerance)
            << describe(actual);
    }
}

// Every way of building a tree: the three orders, the shuffle with several fixed seeds and one
// from the system's random device.
std::vector<std::pair<std::string, std::shared_ptr<__ZLVBspTree>>>
everyBuild(const __ZLVMultiPolygon& polygons) {
    std::vector<std::pair<std::string, std::shared_ptr<__ZLVBspTree>>> trees;
    trees.emplace_back("as given", std::make_shared<__ZLVBspTree>(polygons, AsGiven));
    trees.emplace_back("sorted by centrality", std::make_shared<__ZLVBspTree>(polygons, SortedByCentrality));
    trees.emplace_back("unknown order acts as given", std::make_shared<__ZLVBspTree>(polygons, 7));
    for (const uint32_t seed : {1u, 2u, 3u}) {
        trees.emplace_back("shuffled " + std::to_string(seed),
                           std::make_shared<__ZLVBspTree>(polygons, Shuffled, seed));
    }
    trees.emplace_back("shuffled", std::make_shared<__ZLVBspTree>(polygons, Shuffled));
    return trees;
}

TEST(BspTreeTest, UnitSquare) {
    for (const auto& [name, tree] : everyBuild({__ZLVPolygon(kUnitSquare)})) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(tree->isPointInside({0.5, 0.5}));
        EXPECT_FALSE(tree->isPointInside({2, 0.5}));
        EXPECT_FALSE(tree->isPointInside({0.5, -0.5}));
        // Within 1e-6 m of a wall counts as behind it.
        EXPECT_TRUE(tree->isPointInside({1 + 5e-7, 0.5}));
        EXPECT_FALSE(tree->isPointInside({1 + 2e-6, 0.5}));

        const __ZLVLine across({-1, 0.5}, {2, 0.5});
        EXPECT_TRUE(tree->intersects(across));
        EXPECT_TRUE(tree->crossesObstacle(across));
        expectPieces(
            tree->getIntersections(across, true),
            {{{{-1, 0.5}, {0, 0.5}}, false}, {{{0, 0.5}, {1, 0.5}}, true}, {{{1, 0.5}, {2, 0.5}}, false}},
            1e-12);

        const __ZLVLine beside({2, 0}, {3, 1});
        EXPECT_FALSE(tree->intersects(beside));
        EXPECT_FALSE(tree->crossesObstacle(beside));
        // Tolerance 0: a segment that meets no wall has to come back with its end points
        // unchanged, not recomputed.
        expectPieces(tree->getIntersections(beside, true), {{beside, false}}, 0);

        const __ZLVLine within({0.2, 0.2}, {0.8, 0.7});
        // The two queries differ here. intersects asks whether any part of the segment is in solid
        // space, while crossesObstacle asks whether it passes between free and solid, which a
        // segment wholly inside never does.
        EXPECT_TRUE(tree->intersects(within));
        EXPECT_FALSE(tree->crossesObstacle(within));
        expectPieces(tree->getIntersections(within, true), {{within, true}}, 0);

        // A segment on the line of a wall is behind it.
        const __ZLVLine alongWall({0.2, 0}, {0.8, 0});
        EXPECT_TRUE(tree->intersects(alongWall));
        const __ZLVLine alongWallOutside({2, 0}, {3, 0});
        // Only the presence of an answer is checked; whether this stretch on the wall's extended
        // line counts as solid is left open.
        EXPECT_FALSE(tree->getIntersections(alongWallOutside, true).empty());
    }
}

TEST(BspTreeTest, ClockwiseRingMakesItsOutsideSolid) {
    // A polygon keeps a clockwise ring only as a hole: give the hole alone.
    LogCapture capture; // the empty outer ring is reported
    // Braces are needed in Ring{}: with parentheses this would declare a function instead of a
    // polygon.
    __ZLVPolygon holeOnly(Ring{});
    holeOnly.addInner(kUnitSquare);
    // No outer ring bounds the solid side, so everything beyond the hole is solid: (0.5, 0.5) is
    // free and (2, 0.5) is inside.
    const __ZLVBspTree tree({holeOnly}, AsGiven);
    EXPECT_FALSE(tree.isPointInside({0.5, 0.5}));
    EXPECT_TRUE(tree.isPointInside({2, 0.5}));
}

TEST(BspTreeTest, EmptyTreeAnswersNothing) {
    LogCapture capture;
    // Two ways to have no walls: no polygon at all, and a polygon whose outer ring has no points.
    for (const auto& polygons : {__ZLVMultiPolygon{}, __ZLVMultiPolygon{__ZLVPolygon(Ring{})}}) {
        const __ZLVBspTree tree(polygons, AsGiven);
        const __ZLVLine line({0, 0}, {1, 1});
        EXPECT_FALSE(tree.isPointInside({0, 0}));
        EXPECT_FALSE(tree.intersects(line));
        // An empty tree returns no pieces at all, not one free piece as a tree with walls does for
        // a segment that misses them. Code that reads the pieces has to handle an empty list.
        EXPECT_TRUE(tree.getIntersections(line, true).empty());
        EXPECT_TRUE(tree.getIntersections(line, false).empty());
        EXPECT_FALSE(tree.crossesObstacle(line));
        EXPECT_EQ(tree.nodeCount(), 0u);
    }
}

TEST(BspTreeTest, ZeroLengthWallsAreSkipped) {
    struct Case {
        const char* name;
        __ZLVMultiPolygon polygons;
    };
    // __ZLVPolygon closes rings, so every ring below also ends with a zero-length closing wall.
    const Case cases[] = {
        {"repeated first vertex", {__ZLVPolygon(Ring{{0, 0}, {0, 0}, {1, 0}, {1, 1}, {0, 1}})}},
        {"repeated vertex in the middle",
         {__ZLVPolygon(Ring{{0, 0}, {1, 0}, {1, 1}, {1, 1}, {1, 1}, {0, 1}})}},
        {"one-vertex hole", {__ZLVPolygon(kUnitSquare, {Ring{{0.5, 0.5}}})}},
        {"one-vertex polygon first", {__ZLVPolygon(Ring{{5, 5}}), __ZLVPolygon(kUnitSquare)}},
        {"two-vertex ring", {__ZLVPolygon(Ring{{7, 7}, {7, 7}}), __ZLVPolygon(kUnitSquare)}},
    };
    LogCapture capture; // short rings are reported
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, tree] : everyBuild(c.polygons)) {
            SCOPED_TRACE(name);
            // Only the unit square's four walls may become nodes. The square is convex, so no
            // wall's line cuts another wall and the count is 4 in every insertion order.
            EXPECT_EQ(tree->nodeCount(), 4u);
            EXPECT_TRUE(tree->isPointInside({0.5, 0.25}));
            // One case has a one-vertex polygon at exactly this point; without any wall it must
            // not make the place solid.
            EXPECT_FALSE(tree->isPointInside({5, 5}));
            EXPECT_TRUE(tree->crossesObstacle({{-1, 0.5}, {0.5, 0.6}}));
            EXPECT_FALSE(tree->intersects({{2, 0}, {3, 1}}));
        }
    }
    // A wall with a non-finite end has no line either.
    const __ZLVBspTree tree(
        {__ZLVPolygon(Ring{{5, 5}, {6, 5.5}, {NAN, 6}, {5, 6}}), __ZLVPolygon(kUnitSquare)}, AsGiven);
    // The first ring has four walls and two of them touch the NAN corner, which leaves 2, plus 4
    // for the square. Neither remaining line passes through the square, so nothing is split.
    EXPECT_EQ(tree.nodeCount(), 6u);
}

TEST(BspTreeTest, ObstaclesTouchingAlongAWall) {
    // Rooms sharing walls, and rooms a hairline (below the 1e-6 m tolerance) apart: a wall on the
    // line of another running the other way must not free the room behind it.
    struct Case {
        const char* name;
        __ZLVMultiPolygon polygons;
    };
    const Case cases[] = {
        {"stacked",
         {__ZLVPolygon(Ring{{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
          __ZLVPolygon(Ring{{0, 1}, {1, 1}, {1, 2}, {0, 2}})}},
        {"stacked, upper first",
         {__ZLVPolygon(Ring{{0, 1}, {1, 1}, {1, 2}, {0, 2}}),
          __ZLVPolygon(Ring{{0, 0}, {1, 0}, {1, 1}, {0, 1}})}},
        {"offset along the shared wall",
         {__ZLVPolygon(Ring{{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
          __ZLVPolygon(Ring{{0.5, 1}, {1.5, 1}, {1.5, 2}, {0.5, 2}})}},
        {"hairline gap",
         {__ZLVPolygon(Ring{{0, 0}, {1, 0}, {1, 1}, {0, 1}}),
          __ZLVPolygon(Ring{{0, 1 + 1e-8}, {1, 1 + 1e-8}, {1, 2}, {0, 2}})}},
        {"hairline hole",
         {__ZLVPolygon(Ring{{0, 0}, {1, 0}, {1, 2}, {0, 2}}, {Ring{{0.2, 1}, {0.8, 1 + 1e-8}, {0.9, 1}}})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (const auto& [name, tree] : everyBuild(c.polygons)) {
            SCOPED_TRACE(name);
            // x = 0.7 runs through both rooms in every case, including the offset pair, where the
            // upper room starts at 0.5, and through the hairline hole, which spans 0.2 to 0.9. One
            // set of expectations therefore fits all cases.
            EXPECT_TRUE(tree->isPointInside({0.7, 0.5}));
            EXPECT_TRUE(tree->isPointInside({0.7, 1.5}));
            EXPECT_FALSE(tree->isPointInside({0.7, 2.5}));
            EXPECT_FALSE(tree->isPointInside({0.7, -0.5}));
            const __ZLVLine up({0.7, -1}, {0.7, 3});
            // The shared wall, gap or hole near y = 1 must not show up: the solid part is a single
            // piece from y = 0 to 2.
            expectPieces(
                tree->getIntersections(up, true),
                {{{{0.7, -1}, {0.7, 0}}, false}, {{{0.7, 0}, {0.7, 2}}, true}, {{{0.7, 2}, {0.7, 3}}, false}},
                1e-7);
        }
    }
}

TEST(BspTreeTest, UnmergedPiecesFollowTheWalk) {
    const __ZLVBspTree tree({__ZLVPolygon(kUnitSquare)}, AsGiven);
    const __ZLVLine across({-1, 0.5}, {2, 0.5});
    const auto unmerged = tree.getIntersections(across, false);
    // Without merging, the tree may return more pieces than there are changes between free and
    // solid, so only a lower limit is set. The lengths must still add up to the query's 3 m, which
    // rules out gaps and overlaps that change the total.
    ASSERT_GE(unmerged.size(), 3u);
    double covered = 0;
    for (const auto& piece : unmerged) {
        covered += piece.line.getLength();
        // Each piece keeps the query's direction.
        EXPECT_GT(piece.line.getEndX(), piece.line.getStartX());
    }
    EXPECT_NEAR(covered, 3, 1e-12);
}

// Compares a tree with the brute force on random points and segments clear of the walls.
void compareWithBruteForce(const __ZLVMultiPolygon& polygons, std::mt19937& rng, int points, int segments,
                           double minX, double minY, double maxX, double maxY) {
    const auto walls = PlanarReference::wallsOf(polygons);
    // A hundred times the tree's 1e-6 m tolerance, so no expected answer depends on which side of
    // a wall that tolerance falls.
    const double margin = 1e-4;
    std::vector<__ZLVPoint> queryPoints;
    // Draws until enough points are clear of the walls. The loop has no other exit, so the given
    // box must contain free or solid space wider than the margin.
    while (static_cast<int>(queryPoints.size()) < points) {
        const __ZLVPoint p = PlanarReference::randomPoint(rng, minX, minY, maxX, maxY);
        if (PlanarReference::isClear(walls, p, margin)) {
            queryPoints.push_back(p);
        }
    }
    std::vector<__ZLVLine> querySegments;
    // Offsets reach a third of the box's longer side on each axis. For a box from -2 to 82 that is
    // 28 m, so segments can span several obstacles and may end outside the box.
    const double reach = std::max(maxX - minX, maxY - minY) / 3;
    while (static_cast<int>(querySegments.size()) < segments) {
        const __ZLVPoint a = PlanarReference::randomPoint(rng, minX, minY, maxX, maxY);
        const __ZLVPoint b = a + PlanarReference::randomPoint(rng, -reach, -reach, reach, reach);
        const __ZLVLine s(a, b);
        if (PlanarReference::isClear(walls, s, margin)) {
            querySegments.push_back(s);
        }
    }
    // The expected answers do not depend on the build, so they are computed once, before the loop
    // over the trees.
    std::vector<bool> inside;
    std::vector<std::vector<__ZLVBspIntersection>> pieces;
    for (const auto& p : queryPoints) {
        inside.push_back(PlanarReference::isInside(walls, p));
    }
    for (const auto& s : querySegments) {
        pieces.push_back(PlanarReference::pieces(walls, s));
    }
    for (const auto& [name, tree] : everyBuild(polygons)) {
        SCOPED_TRACE(name);
        for (size_t i = 0; i < queryPoints.size(); ++i) {
            ASSERT_EQ(tree->isPointInside(queryPoints[i]), inside[i]) << queryPoints[i].toString();
        }
        for (size_t i = 0; i < querySegments.size(); ++i) {
            const __ZLVLine& s = querySegments[i];
            SCOPED_TRACE(s.getStart().toString() + " to " + s.getEnd().toString());
            const auto& expected = pieces[i];
            const bool reachesSolid =
                std::any_of(expected.begin(), expected.end(), [](const auto& p) { return p.isInside; });
            ASSERT_EQ(tree->intersects(s), reachesSolid);
            // The reference merges neighbours with equal flags, so more than one piece means at
            // least one change between free and solid. A segment wholly inside gives one piece and
            // must not count as crossing.
            ASSERT_EQ(tree->crossesObstacle(s), expected.size() > 1);
            expectPieces(tree->getIntersections(s, true), expected, 1e-7);
            // Failed EXPECTs in the helper do not stop this function; leaving at the first bad
            // segment keeps the output readable.
            if (::testing::Test::HasFailure()) {
                return;
            }
        }
    }
}

TEST(BspTreeTest, RandomLayoutsAnswerAsTheBruteForce) {
    std::mt19937 rng(20240611);
    for (int layout = 0; layout < 30; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        __ZLVMultiPolygon polygons;
        // 0 gives rooms only, 1 stars only and 2 both together.
        const int kind = layout % 3;
        if (kind != 1) {
            polygons = PlanarReference::randomRooms(rng, 0.37, -0.81);
        }
        if (kind != 0) {
            // Rooms end at x = 0.37 + 7 * 5 = 35.37 at most, while the stars start beyond 40, so
            // the two kinds never overlap. Overlapping polygons would spoil the reference, which
            // counts crossings and would take a doubly covered place for free.
            const auto stars = PlanarReference::randomStars(rng, 40, 3);
            polygons.insert(polygons.end(), stars.begin(), stars.end());
        }
        compareWithBruteForce(polygons, rng, 300, 100, -2, -5, 82, 40);
        if (HasFailure()) {
            return;
        }
    }
}

TEST(BspTreeTest, RealFloorPlansAnswerAsTheBruteForce) {
    std::mt19937 rng(7);
    for (const auto& level : PlanarFloorPlan::levels()) {
        SCOPED_TRACE(level);
        const auto units = PlanarFloorPlan::loadUnits(level);
        std::vector<std::vector<Ring>> outlines;
        for (const auto& unit : units) {
            outlines.push_back(unit.rings);
        }
        // Overlapping outlines are merged first, as the engine does before it builds its trees.
        const __ZLVMultiPolygon merged = PlanarFloorPlan::merge(outlines);
        const auto e = PlanarFloorPlan::envelope(units, 5);
        // The reference needs the merged outlines too: where two outlines overlap, its crossing
        // count would be even and the place would look free.
        compareWithBruteForce(merged, rng, 600, 150, e.minX, e.minY, e.maxX, e.maxY);
        if (HasFailure()) {
            return;
        }
    }
}

TEST(BspTreeTest, ShuffledBuildsDifferButAgree) {
    std::mt19937 rng(5);
    const auto polygons = PlanarReference::randomStars(rng, 0, 0);
    const __ZLVBspTree a(polygons, Shuffled, 11u);
    const __ZLVBspTree b(polygons, Shuffled, 12u);
    const __ZLVBspTree again(polygons, Shuffled, 11u);
    EXPECT_EQ(a.nodeCount(), again.nodeCount());
    // Different orders split different walls.
    bool differ = false;
    // A single other seed could reach the same node count by chance, so seeds 12 to 19 are tried
    // until one differs.
    for (uint32_t seed = 12; seed < 20 && !differ; ++seed) {
        differ = __ZLVBspTree(polygons, Shuffled, seed).nodeCount() != a.nodeCount();
    }
    EXPECT_TRUE(differ);
}

// A convex ring inserted as given chains every wall behind the one before: a tree as deep as its
// number of walls. Built, queried and destroyed on a thread with a small stack, which a recursive
// walk would overflow.
struct DeepTreeRun {
    // The starting values of the results below are the opposite of, or differ from, what the test
    // expects, so a run that fills in nothing cannot pass. farOutside holds the inside answer for
    // a distant point and therefore starts as true.
    int walls = 5000;
    size_t nodes = 0;
    bool centreInside = false;
    bool farOutside = true;
    bool crosses = false;
    size_t pieces = 0;
};

void* runDeepTree(void* argument) {
    // The caller owns the run and keeps it alive until it has joined this thread; results are
    // written straight into it.
    auto* run = static_cast<DeepTreeRun*>(argument);
    Ring ring;
    for (int i = 0; i < run->walls; ++i) {
        const double angle = 2 * 3.141592653589793 * i / run->walls;
        ring.emplace_back(100 * std::cos(angle), 100 * std::sin(angle));
    }
    {
        // The inner scope ends the tree's life on this thread, so its destruction has to fit the
        // small stack as well.
        const __ZLVBspTree tree({__ZLVPolygon(ring)}, AsGiven);
        run->nodes = tree.nodeCount();
        run->centreInside = tree.isPointInside({0, 0});
        run->farOutside = tree.isPointInside({200, 1});
        // The slight tilt keeps the segment off the corners, which lie about 0.126 m apart near
        // the x axis. It meets the ring at y of about 0.283 on the left and 0.217 on the right,
        // between corners at 0.126, 0.251 and 0.377. The result is three pieces: free, solid,
        // free.
        run->crosses = tree.crossesObstacle({{-150, 0.3}, {150, 0.2}});
        run->pieces = tree.getIntersections({{-150, 0.3}, {150, 0.2}}, true).size();
    }
    return nullptr;
}

TEST(BspTreeTest, DeepTreeNeedsNoDeepStack) {
    DeepTreeRun run;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // std::thread has no way to set a stack size, hence pthreads. 256 KiB over 5000 levels leaves
    // about 52 bytes per level, too little for a recursive walk.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_t thread;
    ASSERT_EQ(pthread_create(&thread, &attributes, &runDeepTree, &run), 0);
    // The results may be read only after the join, which is also why the checks are made here and
    // not in the thread.
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attributes);
    // The ring is convex, so no wall is split and there is exactly one node per wall.
    EXPECT_EQ(run.nodes, static_cast<size_t>(run.walls));
    EXPECT_TRUE(run.centreInside);
    EXPECT_FALSE(run.farOutside);
    EXPECT_TRUE(run.crosses);
    EXPECT_EQ(run.pieces, 3u);
}

} // namespace
