// Routes of seeded pairs on the sample mall, on a generated three-level site and on the route search
// benchmark's generated sites of about 10,000 and 50,000 nodes, compared with the routes recorded in
// tests/fixtures/routing/recorded-routes.txt: the same metro nodes, the same walking distance and travel
// time. Any change to how a search joins its ends or reads the graph must keep them.
//
// To record again (only when a route is meant to change), run this program with ZELVOR_RECORD_ROUTES set
// to the fixture's path.
#include "engine/routing/__ZLVPathfinder.h"

#include "tools/walk-simulator/SampleMall.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "InternalGraphFixtures.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "support/FakeSiteBuildingManager.h"
#include "support/SyntheticRoutingSite.h"

namespace {

using namespace InternalGraphFixtures;

struct RoutesSite {
    std::shared_ptr<__ZLVInternalSiteGraph> graph;
    __ZLVPathfinder::ObstaclePolygons obstacles;
    __ZLVPathfinder::Configurations configurations;
    std::shared_ptr<__ZLVSiteBuildingManager> buildings;
    std::vector<std::pair<__ZLVInternalPosition, __ZLVInternalPosition>> pairs;
};

// Seeded pairs of walkable nodes, each end moved off its node so that it must be joined to the graph.
void routesPickPairs(RoutesSite& site, uint32_t seed, int count) {
    std::vector<std::shared_ptr<__ZLVInternalGraphNode>> walkable;
    for (const auto& [nodeId, n] : site.graph->nodes()) {
        if (!n->isPortal()) {
            walkable.push_back(n);
        }
    }
    std::sort(walkable.begin(), walkable.end(),
              [](const auto& a, const auto& b) { return a->getId() < b->getId(); });
    std::mt19937 random(seed);
    const auto shifted = [](const __ZLVInternalPosition& p) {
        return __ZLVInternalPosition(p.getX() + 0.7, p.getY() + 0.7, p.getLevelIndex(), p.getSiteId(),
                                     p.getBuildingId());
    };
    for (int i = 0; i < count; ++i) {
        const auto from = walkable[random() % walkable.size()]->getPosition();
        const auto to = walkable[random() % walkable.size()]->getPosition();
        site.pairs.emplace_back(shifted(from), shifted(to));
    }
}

RoutesSite routesSampleMall() {
    const sample_mall::Routing routing = sample_mall::routing();
    RoutesSite site;
    site.graph = routing.graph;
    site.obstacles = routing.obstacles;
    site.configurations = routing.configurations;
    site.buildings = std::make_shared<sample_mall::Buildings>(routing.site);
    routesPickPairs(site, 1, 24);
    return site;
}

// One building of three levels: a 14 x 14 corridor lattice 6 m apart, each node moved a little off the
// lattice so that no two routes cost the same, boxes inside some of the cells, stairs at the west end and
// a lift at the east end of every level.
RoutesSite routesThreeLevels() {
    constexpr int kSide = 14;
    constexpr int kLevels = 3;
    constexpr double kSpacing = 6;
    std::mt19937 random(5);
    std::uniform_real_distribution<double> jitter(-0.6, 0.6);
    std::vector<std::shared_ptr<__ZLVInternalGraphNode>> all;
    uint64_t next = 1;
    std::shared_ptr<__ZLVInternalGraphNode> stairsBelow;
    std::shared_ptr<__ZLVInternalGraphNode> liftBelow;
    RoutesSite site;
    for (int l = 0; l < kLevels; ++l) {
        std::vector<std::shared_ptr<__ZLVInternalGraphNode>> cells;
        for (int r = 0; r < kSide; ++r) {
            for (int c = 0; c < kSide; ++c) {
                const double x = c * kSpacing + jitter(random);
                const double y = r * kSpacing + jitter(random);
                cells.push_back(node(next++, x, y, l));
                if (c > 0) {
                    link(cells.back(), cells[cells.size() - 2]);
                }
                if (r > 0) {
                    link(cells.back(), cells[cells.size() - 1 - kSide]);
                }
            }
        }
        const auto stairs = portal(next++, -3, 3 * kSpacing, l, "rotational-stairs-node", 900, 40);
        const auto lift = portal(next++, kSide * kSpacing - 3, 9 * kSpacing, l, "lift-node", 901, 25);
        link(stairs, cells[3 * kSide]);
        link(lift, cells[9 * kSide + kSide - 1]);
        if (stairsBelow) {
            link(stairs, stairsBelow);
            link(lift, liftBelow);
        }
        stairsBelow = stairs;
        liftBelow = lift;
        all.insert(all.end(), cells.begin(), cells.end());
        all.push_back(stairs);
        all.push_back(lift);

        __ZLVMultiPolygon boxes;
        for (int i = 0; i < 40; ++i) {
            const double x = static_cast<double>(random() % (kSide - 1)) * kSpacing;
            const double y = static_cast<double>(random() % (kSide - 1)) * kSpacing;
            boxes.push_back(boxPolygon({"shop", x + 1.5, y + 1.5, x + 4.5, y + 4.5}));
        }
        site.obstacles[kBuilding][l]["shop"] = boxes;
    }
    site.graph = graph(all);
    site.configurations = {{kBuilding, std::make_shared<__ZLVConfiguration>(false)}};
    auto manager = std::make_shared<FakeSiteBuildingManager>();
    const auto building = manager->addSite(kSite, {kBuilding})->getBuildings().front();
    for (int l = 0; l < kLevels; ++l) {
        building->addLevel(std::make_shared<__ZLVLevel>(l, "L" + std::to_string(l), "Level", building, ""));
    }
    site.buildings = manager;
    routesPickPairs(site, 2, 16);
    return site;
}

// The benchmark's site of about `totalNodes` nodes with `count` pairs; building titles come from a manager
// that knows the three buildings and their five levels.
RoutesSite routesBenchSite(int totalNodes, uint32_t seed, int count) {
    SyntheticRoutingSite::Site generated = SyntheticRoutingSite::make(totalNodes);
    RoutesSite site;
    site.graph = generated.graph;
    site.obstacles = std::move(generated.polygons);
    site.configurations = std::move(generated.configurations);
    auto manager = std::make_shared<FakeSiteBuildingManager>();
    for (const auto& building : manager->addSite(1, {0, 1, 2})->getBuildings()) {
        for (int l = 0; l < 5; ++l) {
            building->addLevel(
                std::make_shared<__ZLVLevel>(l, "L" + std::to_string(l), "Level", building, ""));
        }
    }
    site.buildings = manager;
    routesPickPairs(site, seed, count);
    return site;
}

// One line per route: its name, then "none", or its distance, travel time and metro nodes.
std::string routesDescribe(const std::string& name, const std::shared_ptr<__ZLVInternalPath>& path) {
    std::ostringstream out;
    out.precision(17);
    out << name;
    if (!path) {
        out << " none";
        return out.str();
    }
    out << ' ' << path->getWalkingDistance() << ' ' << path->getTravelTime() << ' '
        << path->getMetroNodes().size();
    for (const auto& n : path->getMetroNodes()) {
        const auto& p = n.getPosition();
        out << ' ' << p.getX() << ' ' << p.getY() << ' ' << p.getLevelIndex() << ' ' << p.getBuildingId();
    }
    return out.str();
}

std::vector<std::string> routesOf(RoutesSite& site, const std::string& siteName) {
    __ZLVPathfinder pathfinder(site.graph, site.obstacles, site.configurations, __ZLVPathfindingMode::All,
                               site.buildings);
    std::vector<std::string> lines;
    for (size_t i = 0; i < site.pairs.size(); ++i) {
        const auto& [from, to] = site.pairs[i];
        lines.push_back(
            routesDescribe(siteName + "#" + std::to_string(i),
                           pathfinder.findPath(from, to, ZLV::kUnsetReal, __ZLVTime::TimePoint())));
    }
    return lines;
}

std::vector<double> routesNumbers(const std::string& line, std::string& name) {
    std::istringstream in(line);
    in >> name;
    std::vector<double> numbers;
    std::string word;
    while (in >> word) {
        numbers.push_back(word == "none" ? -1.0 : std::stod(word));
    }
    return numbers;
}

const std::string kRoutesFixture = std::string(ZELVOR_FIXTURES_DIR) + "/routing/recorded-routes.txt";

TEST(PathfinderRecordedRoutesTest, SeededPairsFollowTheRecordedRoutes) {
    RoutesSite mall = routesSampleMall();
    RoutesSite levels = routesThreeLevels();
    std::vector<std::string> lines = routesOf(mall, "mall");
    const std::vector<std::string> generated = routesOf(levels, "levels");
    lines.insert(lines.end(), generated.begin(), generated.end());
    // Few pairs on the large sites: each costs far more under the sanitizers.
    for (const auto& [name, nodes, count] :
         {std::tuple<const char*, int, int>{"sites10k", 10000, 8}, {"sites50k", 50000, 4}}) {
        RoutesSite large = routesBenchSite(nodes, 3, count);
        const std::vector<std::string> found = routesOf(large, name);
        lines.insert(lines.end(), found.begin(), found.end());
    }

    if (const char* recordTo = std::getenv("ZELVOR_RECORD_ROUTES")) {
        std::ofstream out(recordTo);
        for (const auto& line : lines) {
            out << line << '\n';
        }
        GTEST_SKIP() << "recorded " << lines.size() << " routes to " << recordTo;
    }
    std::ifstream in(kRoutesFixture);
    ASSERT_TRUE(in) << kRoutesFixture;
    std::vector<std::string> recorded;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty()) {
            recorded.push_back(line);
        }
    }
    ASSERT_EQ(recorded.size(), lines.size());
    size_t found = 0;
    for (size_t i = 0; i < lines.size(); ++i) {
        std::string expectedName;
        std::string actualName;
        const auto expected = routesNumbers(recorded[i], expectedName);
        const auto actual = routesNumbers(lines[i], actualName);
        ASSERT_EQ(expectedName, actualName);
        ASSERT_EQ(expected.size(), actual.size())
            << actualName << "\nrecorded: " << recorded[i] << "\nnow:      " << lines[i];
        for (size_t k = 0; k < expected.size(); ++k) {
            EXPECT_NEAR(expected[k], actual[k], 1e-6) << actualName << " value " << k;
        }
        found += expected.size() > 1 ? 1 : 0;
    }
    // The pairs are meant to be routable: a fixture of empty routes would prove nothing.
    EXPECT_GE(found, lines.size() - 2);
}

TEST(PathfinderRecordedRoutesTest, SearchesFromSeveralThreadsGiveTheRoutesOfOneAfterAnother) {
    RoutesSite site = routesThreeLevels();
    __ZLVPathfinder pathfinder(site.graph, site.obstacles, site.configurations, __ZLVPathfindingMode::All,
                               site.buildings);
    std::vector<std::string> expected;
    for (const auto& [from, to] : site.pairs) {
        expected.push_back(
            routesDescribe("route", pathfinder.findPath(from, to, ZLV::kUnsetReal, __ZLVTime::TimePoint())));
    }
    constexpr size_t kThreads = 3;
    std::vector<std::vector<std::string>> found(kThreads, std::vector<std::string>(site.pairs.size()));
    std::vector<std::thread> threads;
    for (size_t t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            // Each thread starts at another pair, so that different searches overlap.
            for (size_t k = 0; k < site.pairs.size(); ++k) {
                const size_t i = (k + t * 5) % site.pairs.size();
                found[t][i] =
                    routesDescribe("route", pathfinder.findPath(site.pairs[i].first, site.pairs[i].second,
                                                                ZLV::kUnsetReal, __ZLVTime::TimePoint()));
            }
        });
    }
    for (auto& thread : threads) {
        thread.join();
    }
    for (size_t t = 0; t < kThreads; ++t) {
        EXPECT_EQ(found[t], expected) << "thread " << t;
    }
}

} // namespace
