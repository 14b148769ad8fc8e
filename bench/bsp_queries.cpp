// BSP tree queries beside a brute force over every wall, on synthetic levels of about 200 and 2,000
// walls: shops of random size in a grid with corridors between them, queried with short moves
// (about a metre, as a particle moves between two updates) and with points.
#include "engine/model/__ZLVBspTree.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// Times a BSP tree's crossing and containment answers against a linear scan of the same walls.
// makeLevel keeps every shop both as a polygon for the tree and as four loose walls for the scan,
// and level() shares the generated levels among the benchmarks. The query benchmarks prepare their
// data before the timed loop, then cycle through the stored moves or points. Their answers are
// discarded, not compared.
struct Level {
    __ZLVMultiPolygon shops;
    std::vector<__ZLVLine> walls;
    std::vector<__ZLVLine> moves;
    std::vector<__ZLVPoint> points;
};

// The fixed seed makes a rerun of the same build query the same geometry. For 200 walls there are
// 50 shops, ceil(sqrt(50)) = 8 columns and an extent of 96 m.
Level makeLevel(int walls) {
    Level level;
    std::mt19937 rng(42);
    std::uniform_real_distribution<double> margin(0.5, 2.0);
    const int shops = walls / 4;
    const int columns = static_cast<int>(std::ceil(std::sqrt(shops)));
    const double cell = 12; // metres: a shop of up to 9 m plus a corridor
    for (int i = 0; i < shops; ++i) {
        const double x = (i % columns) * cell, y = (i / columns) * cell;
        // In its 12 m cell a shop starts 0.5 to 2 m in and ends 8.5 to 10 m in, so its corners
        // never swap and neighbours stay at least 2.5 m apart.
        const double x0 = x + margin(rng), y0 = y + margin(rng), x1 = x + cell - 1.5 - margin(rng),
                     y1 = y + cell - 1.5 - margin(rng);
        level.shops.emplace_back(std::vector<__ZLVPoint>{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}});
        level.walls.insert(level.walls.end(),
                           {{x0, y0, x1, y0}, {x1, y0, x1, y1}, {x1, y1, x0, y1}, {x0, y1, x0, y0}});
    }
    const double extent = columns * cell;
    std::uniform_real_distribution<double> coordinate(0, extent);
    std::uniform_real_distribution<double> heading(-3.14159, 3.14159);
    // 4,096 is a power of two, so the benchmarks can wrap their index with & 4095; the count and
    // the mask must change together.
    for (int i = 0; i < 4096; ++i) {
        const __ZLVPoint p(coordinate(rng), coordinate(rng));
        const double h = heading(rng);
        level.points.push_back(p);
        level.moves.emplace_back(p, p + __ZLVPoint(std::cos(h), std::sin(h)));
    }
    return level;
}

// The first call builds both levels, whichever is asked for, and they live until exit, so the
// returned reference stays valid.
const Level& level(int walls) {
    static const Level small = makeLevel(200);
    static const Level large = makeLevel(2000);
    return walls <= 200 ? small : large;
}

// Reference: a move crosses an obstacle wall when it properly intersects any wall (the shops do not
// touch, so every such crossing changes inside for outside).
bool bruteForceCrosses(const std::vector<__ZLVLine>& walls, const __ZLVLine& s) {
    const double dx = s.getEndX() - s.getStartX(), dy = s.getEndY() - s.getStartY();
    for (const auto& w : walls) {
        const double wx = w.getEndX() - w.getStartX(), wy = w.getEndY() - w.getStartY();
        // Solves start + t * move = wall start + u * wall by cross products. Move (0,0)-(1,0) and
        // wall (0.5,-1)-(0.5,1) give denominator 2 and t = u = 0.5: a crossing. Zero means
        // parallel, or a move of no length, and is skipped before the division.
        const double denominator = dx * wy - dy * wx;
        if (denominator == 0) {
            continue;
        }
        const double ax = w.getStartX() - s.getStartX(), ay = w.getStartY() - s.getStartY();
        const double t = (ax * wy - ay * wx) / denominator;
        const double u = (ax * dy - ay * dx) / denominator;
        if (t > 0 && t < 1 && u > 0 && u < 1) {
            return true;
        }
    }
    return false;
}

bool bruteForceInside(const std::vector<__ZLVLine>& walls, const __ZLVPoint& p) {
    bool inside = false;
    for (const auto& w : walls) {
        // Even-odd rule with a ray towards +x. The one-sided > counts a corner shared by two walls
        // consistently, and it rejects horizontal walls before the division by their zero height.
        if ((w.getStartY() > p.getY()) != (w.getEndY() > p.getY()) &&
            p.getX() < w.getStartX() + (w.getEndX() - w.getStartX()) * (p.getY() - w.getStartY()) /
                                           (w.getEndY() - w.getStartY())) {
            inside = !inside;
        }
    }
    return inside;
}

void BspCrossesObstacle(benchmark::State& state, int order) {
    const Level& l = level(static_cast<int>(state.range(0)));
    const __ZLVBspTree tree(l.shops, order);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.crossesObstacle(l.moves[i++ & 4095]));
    }
    // Reported beside the timing so that the wall orders can also be compared by tree size.
    state.counters["nodes"] = static_cast<double>(tree.nodeCount());
    state.SetItemsProcessed(state.iterations());
}

void BruteForceCrosses(benchmark::State& state) {
    const Level& l = level(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bruteForceCrosses(l.walls, l.moves[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
}

void BspIsPointInside(benchmark::State& state) {
    const Level& l = level(static_cast<int>(state.range(0)));
    const __ZLVBspTree tree(l.shops, AsGiven);
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(tree.isPointInside(l.points[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
}

void BruteForceIsPointInside(benchmark::State& state) {
    const Level& l = level(static_cast<int>(state.range(0)));
    size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(bruteForceInside(l.walls, l.points[i++ & 4095]));
    }
    state.SetItemsProcessed(state.iterations());
}

void BspBuild(benchmark::State& state) {
    const Level& l = level(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // Construction and destruction both fall inside the timed loop here, unlike in the query
        // benchmarks.
        __ZLVBspTree tree(l.shops, AsGiven);
        benchmark::DoNotOptimize(tree.nodeCount());
    }
}

} // namespace

BENCHMARK_CAPTURE(BspCrossesObstacle, AsGiven, AsGiven)->Arg(200)->Arg(2000);
BENCHMARK_CAPTURE(BspCrossesObstacle, SortedByCentrality, SortedByCentrality)->Arg(200)->Arg(2000);
BENCHMARK_CAPTURE(BspCrossesObstacle, Shuffled, Shuffled)->Arg(200)->Arg(2000);
BENCHMARK(BruteForceCrosses)->Arg(200)->Arg(2000);
BENCHMARK(BspIsPointInside)->Arg(200)->Arg(2000);
BENCHMARK(BruteForceIsPointInside)->Arg(200)->Arg(2000);
BENCHMARK(BspBuild)->Arg(200)->Arg(2000);
