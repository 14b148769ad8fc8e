/*
 * Checks the A* search at two scales: hand-built graphs of a few named nodes, where each expected
 * route or expansion order can be worked out on paper, and random three-level walking graphs with
 * lifts. The small graphs pin down ties, parent replacement, closed nodes, the failure message and
 * the release of handles. On the random graphs the cost of the route found is compared with
 * Boost's Dijkstra, and three ways of feeding the search are compared with each other. Neighbour
 * callbacks double as probes: they record which node is being expanded, so a test can compare the
 * order of the search as well as its result.
 */
#include "engine/routing/__ZLVAStar.h"

#include <gtest/gtest.h>

#include <boost/graph/adjacency_list.hpp>
#include <boost/graph/dijkstra_shortest_paths.hpp>

#include <algorithm>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>
#include <string>

#include "InternalGraphFixtures.h"
#include "engine/routing/__ZLVPathfinderHelper.h"
#include "support/LogCapture.h"

namespace {

using namespace InternalGraphFixtures;

// A small graph of named nodes with step costs and estimates given by the test.
struct Toy {
    // With the default estimate of 0 a node's total is just its cost so far, so only tests that
    // set the field depend on the estimate.
    struct Node {
        std::string name;
        double heuristic = 0;
        // Outgoing steps in the order they were added. The search receives neighbours in this
        // order, which decides ties between equal totals.
        std::vector<std::pair<Node*, double>> next;
    };
    // Nodes point at each other, so the container must not move its elements when it grows. A
    // std::map keeps the addresses stable; a vector would leave dangling pointers after a
    // reallocation.
    std::map<std::string, Node> nodes;
    // Filled by the neighbour callback and not cleared between searches, so a test that checks it
    // needs a fresh graph or has to check before searching again.
    std::vector<std::string> expanded;

    // Creates the node on first use, so edges can be added without declaring nodes first. The name
    // is written on each access because a node the map has just created has an empty one.
    Node* operator[](const std::string& name) {
        Node& n = nodes[name];
        n.name = name;
        return &n;
    }
    // One-way: only a gets a step to b. The pointer obtained for a stays valid even when looking
    // up b inserts a new node.
    void edge(const std::string& a, const std::string& b, double cost) {
        (*this)[a]->next.push_back({(*this)[b], cost});
    }

    // The callbacks capture this graph by pointer, so it must outlive the returned search and stay
    // where it is. The goal name is copied and compared by text; a name that no node has makes the
    // search run until nothing is left to expand.
    __ZLVAStar<Node*> search(const std::string& goal) {
        return __ZLVAStar<Node*>(
            [this](Node* const& n, Node* const&) {
                expanded.push_back(n->name);
                std::vector<Node*> result;
                for (const auto& [to, cost] : n->next) {
                    result.push_back(to);
                }
                return result;
            },
            [](Node* const& n) { return n->heuristic; },
            [](Node* const& from, Node* const& to) {
                // The cost callback gets only the two ends, so the step is looked up again by its
                // target. The first match wins: two edges between the same nodes would both be
                // charged the first one's cost.
                for (const auto& [next, cost] : from->next) {
                    if (next == to) {
                        return cost;
                    }
                }
                // The search should ask only for costs of steps that the neighbour callback has
                // offered; any other pair fails the test loudly instead of yielding a made-up
                // cost.
                throw std::logic_error("no such step");
            },
            [goal](Node* const& n) { return n->name == goal; });
    }

    // Runs the names together without a separator, so a route reads as "SAC". That is unambiguous
    // only while names are single letters.
    static std::string names(const std::vector<Node*>& path) {
        std::string text;
        for (const Node* n : path) {
            text += n->name;
        }
        return text;
    }
};

TEST(AStarTest, StartThatIsTheGoalGivesOneNode) {
    Toy toy;
    toy.edge("S", "A", 1);
    auto search = toy.search("S");
    EXPECT_EQ(Toy::names(search.findPath(toy["S"])), "S");
    // The goal test comes before the neighbours are requested, so a start that is already the goal
    // expands nothing.
    EXPECT_TRUE(toy.expanded.empty());
    EXPECT_TRUE(search.findPath(nullptr).empty());
}

// With S gone the heap is [A, B, C, D]. Taking A puts D on top, and it sinks below the equal B:
// [B, D, C]. Taking B puts C on top, and it sinks below the equal D: [D, C]. So D leaves before C.
// Changing a comparison in the heap from strict to non-strict can change this order, and with it
// which of several equally cheap routes is returned.
TEST(AStarTest, EqualTotalCostsLeaveInHeapOrder) {
    // Four neighbours of equal total cost pushed A, B, C, D: the pop rule (swap with the last, sift down to
    // the left child on ties, moving on while the child is not strictly greater) takes A, B, D, C.
    Toy toy;
    for (const char* name : {"A", "B", "C", "D"}) {
        toy.edge("S", name, 1);
    }
    auto search = toy.search("none");
    LogCapture log;
    EXPECT_TRUE(search.findPath(toy["S"]).empty());
    EXPECT_EQ(toy.expanded, (std::vector<std::string>{"S", "A", "B", "D", "C"}));
}

// C is first reached through A at cost 2. In the first graph the way through B also costs 2, so A
// stays the parent; in the second it costs 1.5 and B takes over.
TEST(AStarTest, OnlyAStrictlyCheaperWayReplacesTheParent) {
    Toy tie;
    tie.edge("S", "A", 1);
    tie.edge("S", "B", 1);
    tie.edge("A", "C", 1);
    tie.edge("B", "C", 1);
    EXPECT_EQ(Toy::names(tie.search("C").findPath(tie["S"])), "SAC");

    Toy cheaper;
    cheaper.edge("S", "A", 1);
    cheaper.edge("S", "B", 1);
    cheaper.edge("A", "C", 1);
    cheaper.edge("B", "C", 0.5);
    EXPECT_EQ(Toy::names(cheaper.search("C").findPath(cheaper["S"])), "SBC");
}

TEST(AStarTest, AClosedNodeIsNeverReopened) {
    // Y's estimate is too high, so X is closed (cost 5) before the cheaper way through Y (cost 2) appears.
    Toy toy;
    // X enters with total 5 and Y with 1 + 10 = 11, so X is expanded first and puts G in at 15. Y
    // comes next at 11 and offers X at cost 2, but X is closed. The route stays S, X, G at cost
    // 15, although S, Y, X, G would cost 12.
    toy.edge("S", "X", 5);
    toy.edge("S", "Y", 1);
    toy["Y"]->heuristic = 10;
    toy.edge("Y", "X", 1);
    toy.edge("X", "G", 10);
    EXPECT_EQ(Toy::names(toy.search("G").findPath(toy["S"])), "SXG");
}

TEST(AStarTest, AnEmptyOpenSetLogsVerboseAndGivesNothing) {
    Toy toy;
    toy.edge("S", "A", 1);
    // The minimum level belongs to the logger as a whole, not to this test, so it is saved here
    // and put back after the search; otherwise later tests would run with verbose output switched
    // on.
    const int level = __ZLVLogger::minimumLevel();
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    LogCapture log;
    EXPECT_TRUE(toy.search("Z").findPath(toy["S"]).empty());
    __ZLVLogger::setMinimumLevel(level);
    EXPECT_EQ(log.count("Failed to reach goal, path could not be found"), 1u);
    EXPECT_NE(log.lines().front().find("💬verbose"), std::string::npos);
}

TEST(AStarTest, RecordsReleaseTheirNodesWhenTheSearchEndsEvenByAnException) {
    const auto a = node(1, 0, 0);
    const auto b = node(2, 1, 0);
    link(a, b);
    const auto g = graph({a, b});
    // Captured by reference, so setting it later makes the same search object throw from its cost
    // callback on the next run.
    bool fail = false;
    __ZLVAStar<std::shared_ptr<__ZLVInternalGraphNode>> search(
        [&](const auto& n, const auto&) {
            std::vector<std::shared_ptr<__ZLVInternalGraphNode>> next;
            for (const auto& [id, link] : n->neighbors()) {
                next.push_back(g->getNode(id));
            }
            return next;
        },
        [](const auto&) { return 0.0; },
        [&](const auto&, const auto&) {
            if (fail) {
                throw std::runtime_error("cost failed");
            }
            return 1.0;
        },
        [&](const auto& n) { return n == b; });
    // Taken once the search object exists, so whatever it holds permanently is already counted,
    // and a higher count afterwards means that a finished search kept a handle. The same number
    // serves for a, since both nodes are held alike by a local handle and the graph.
    const long before = b.use_count();
    EXPECT_EQ(search.findPath(a).size(), 2u);
    EXPECT_EQ(b.use_count(), before);
    fail = true;
    // The exception leaves the search after a has been expanded and b has been handed over as its
    // neighbour, so handles to both are in use at that moment and have to be released during
    // unwinding.
    EXPECT_THROW(search.findPath(a), std::runtime_error);
    EXPECT_EQ(a.use_count(), before);
    EXPECT_EQ(b.use_count(), before);
}

// Random walking graphs of one building over three levels, with lifts. The configuration is one where the
// estimate never overestimates and never drops by more than a step costs: every link at the walking speed
// (the content's default) and one lift time, quicker or slower than the configured level transition (the
// estimate counts the quickest level change of the graph). With slower links or lifts of different times a
// direct link's exact cost can exceed a detour, and the search (which never reopens a closed node) need not
// find the cheapest route.
std::shared_ptr<__ZLVInternalSiteGraph> randomGraph(std::mt19937& random, int nodesPerLevel) {
    std::uniform_real_distribution<double> coordinate(0, 100);
    // Drawn once and used for all lifts of the graph, as the condition above demands; a draw per
    // lift would break the comparison with Dijkstra.
    const double liftTime = std::uniform_real_distribution<double>(5, 120)(random);
    std::vector<std::shared_ptr<__ZLVInternalGraphNode>> nodes;
    // Runs on through walking nodes and lifts, so ids are unique in the whole graph: with 40 nodes
    // per level the walking nodes get 1 to 120 and the nine lift nodes 121 to 129.
    uint64_t next = 1;
    for (int level = 0; level < 3; ++level) {
        std::vector<std::shared_ptr<__ZLVInternalGraphNode>> onLevel;
        for (int i = 0; i < nodesPerLevel; ++i) {
            onLevel.push_back(node(next++, coordinate(random), coordinate(random), level));
        }
        for (size_t i = 0; i < onLevel.size(); ++i) {
            // Each node to its three nearest, some links one-way.
            std::vector<std::pair<double, size_t>> byDistance;
            for (size_t j = 0; j < onLevel.size(); ++j) {
                if (j != i) {
                    byDistance.emplace_back(
                        onLevel[i]->getPosition().distanceTo(onLevel[j]->getPosition().getPoint()), j);
                }
            }
            std::sort(byDistance.begin(), byDistance.end());
            // The second bound matters for levels with fewer than four nodes, where a node has
            // fewer than three others to link to.
            for (size_t k = 0; k < 3 && k < byDistance.size(); ++k) {
                link(onLevel[i], onLevel[byDistance[k].second], 1.0, random() % 4 != 0);
            }
        }
        nodes.insert(nodes.end(), onLevel.begin(), onLevel.end());
    }
    for (uint64_t group = 0; group < 3; ++group) {
        // One position per lift, shared by its nodes on all levels, so a ride changes the level
        // but not the place on the plan.
        const double x = coordinate(random);
        const double y = coordinate(random);
        std::shared_ptr<__ZLVInternalPortalNode> below;
        for (int level = 0; level < 3; ++level) {
            const auto lift = portal(next++, x, y, level, "lift-node", 1000 + group, liftTime);
            // Joined to the nearest walking node of its level.
            std::shared_ptr<__ZLVInternalGraphNode> nearest;
            for (const auto& n : nodes) {
                // Lift nodes are added to the same list as the loop goes on, so portals are
                // skipped here; otherwise a later lift could be joined to an earlier one instead
                // of to a walking node. At least one walking node per level is needed, or nothing
                // is found to link to.
                if (n->getPosition().getLevelIndex() == level && !n->isPortal() &&
                    (!nearest ||
                     n->getPosition().distanceTo({x, y}) < nearest->getPosition().distanceTo({x, y}))) {
                    nearest = n;
                }
            }
            link(lift, nearest);
            // Empty on level 0, so each lift becomes a chain 0–1–2, and a ride from level 0 to
            // level 2 passes through the node on level 1.
            if (below) {
                link(below, lift);
            }
            below = lift;
            nodes.push_back(lift);
        }
    }
    return graph(nodes);
}

TEST(AStarTest, SameTotalCostAsDijkstraOnGeneratedGraphs) {
    using BoostGraph = boost::adjacency_list<boost::vecS, boost::vecS, boost::directedS, boost::no_property,
                                             boost::property<boost::edge_weight_t, double>>;
    const __ZLVPathfinderHelper::Configurations configurations{
        {kBuilding, std::make_shared<__ZLVConfiguration>(false)}};
    std::mt19937 random(20261216);
    int compared = 0;
    for (int round = 0; round < 4; ++round) {
        const auto g = randomGraph(random, 40);
        const double levelChange = __ZLVPathfinderHelper::getSmallestLevelChangeTime(*g, configurations);
        std::vector<std::shared_ptr<__ZLVInternalGraphNode>> nodes;
        std::map<__ZLVUuid, size_t> index;
        for (const auto& [id, n] : g->nodes()) {
            // The number is taken before the node is appended, so it equals the node's position in
            // the list and also serves as its vertex number in the Boost graph.
            index[id] = nodes.size();
            nodes.push_back(n);
        }
        BoostGraph oracle(nodes.size());
        for (const auto& n : nodes) {
            for (const auto& [target, link] : n->neighbors()) {
                // Edge weights come from the same cost function as the search uses. The test
                // therefore compares the search and its estimate with Dijkstra; an error in the
                // cost function itself would affect both sides equally and go unseen.
                boost::add_edge(index[n->getId()], index[target],
                                __ZLVPathfinderHelper::getTravelCost(*n, *g->getNode(target), configurations),
                                oracle);
            }
        }
        for (int pair = 0; pair < 15; ++pair) {
            const auto source = nodes[random() % nodes.size()];
            const auto destination = nodes[random() % nodes.size()];
            std::vector<double> distances(nodes.size());
            boost::dijkstra_shortest_paths(oracle, index[source->getId()],
                                           boost::distance_map(distances.data()));
            __ZLVAStar<std::shared_ptr<__ZLVInternalGraphNode>> search(
                [&](const auto& n, const auto&) {
                    std::vector<std::shared_ptr<__ZLVInternalGraphNode>> next;
                    for (const auto& [id, link] : n->neighbors()) {
                        next.push_back(g->getNode(id));
                    }
                    return next;
                },
                [&](const auto& n) {
                    return __ZLVPathfinderHelper::getHeuristic(*n, *destination, configurations, *g,
                                                               levelChange);
                },
                [&](const auto& from, const auto& to) {
                    return __ZLVPathfinderHelper::getTravelCost(*from, *to, configurations);
                },
                [&](const auto& n) { return n == destination; });
            const auto path = search.findPath(source);
            const double expected = distances[index[destination->getId()]];
            // Boost leaves the largest double as the distance of a vertex it can't reach. One-way
            // links make such pairs possible, and for them the search must come back empty.
            if (expected == std::numeric_limits<double>::max()) {
                EXPECT_TRUE(path.empty());
                continue;
            }
            ASSERT_FALSE(path.empty());
            EXPECT_EQ(path.front(), source);
            EXPECT_EQ(path.back(), destination);
            double total = 0;
            for (size_t i = 1; i < path.size(); ++i) {
                // Each step must follow an existing link in its direction; otherwise a route that
                // jumps between unlinked nodes could still add up to a plausible total.
                ASSERT_TRUE(path[i - 1]->hasNeighbor(path[i]->getId()));
                total += __ZLVPathfinderHelper::getTravelCost(*path[i - 1], *path[i], configurations);
            }
            // Equally cheap routes may add their costs in a different order and differ in the last
            // bits. The tolerance is relative for large costs (2e-7 at 200) but never below 1e-9,
            // which also covers a source that equals its destination, with cost 0.
            EXPECT_NEAR(total, expected, 1e-9 * std::max(1.0, expected))
                << "round " << round << " pair " << pair;
            ++compared;
        }
    }
    // Of the 60 pairs drawn, at least 41 must have a route, so the test can't pass merely because
    // most pairs were unreachable.
    EXPECT_GT(compared, 40);
}

// The same searches with state numbers (and neighbours appended to the search's own list), through four
// functions or through a model type, meet the nodes in the same order and give the same routes as with the
// node handles.
TEST(AStarTest, StateNumbersSearchAsNodeHandlesDo) {
    const __ZLVPathfinderHelper::Configurations configurations{
        {kBuilding, std::make_shared<__ZLVConfiguration>(false)}};
    std::mt19937 random(65);
    for (int round = 0; round < 3; ++round) {
        const auto g = randomGraph(random, 30);
        const double levelChange = __ZLVPathfinderHelper::getSmallestLevelChangeTime(*g, configurations);
        std::vector<std::shared_ptr<__ZLVInternalGraphNode>> nodes;
        std::map<__ZLVUuid, uint32_t> numbers;
        for (const auto& [id, n] : g->nodes()) {
            numbers[id] = static_cast<uint32_t>(nodes.size());
            nodes.push_back(n);
        }
        for (int pair = 0; pair < 10; ++pair) {
            const auto source = nodes[random() % nodes.size()];
            const auto destination = nodes[random() % nodes.size()];
            std::vector<__ZLVUuid> handleOrder;
            __ZLVAStar<std::shared_ptr<__ZLVInternalGraphNode>> handles(
                [&](const auto& n, const auto&) {
                    // Records the expansion order. Equal routes alone could hide a difference in
                    // how ties are resolved, so this order is compared too.
                    handleOrder.push_back(n->getId());
                    std::vector<std::shared_ptr<__ZLVInternalGraphNode>> next;
                    for (const auto& [id, link] : n->neighbors()) {
                        next.push_back(g->getNode(id));
                    }
                    return next;
                },
                [&](const auto& n) {
                    return __ZLVPathfinderHelper::getHeuristic(*n, *destination, configurations, *g,
                                                               levelChange);
                },
                [&](const auto& from, const auto& to) {
                    return __ZLVPathfinderHelper::getTravelCost(*from, *to, configurations);
                },
                [&](const auto& n) { return n == destination; });
            std::vector<__ZLVUuid> numberOrder;
            // Here the callback returns nothing and appends to the list it is given. It walks the
            // neighbours in the same order as the handle version, which equal tie-breaking relies
            // on.
            __ZLVAStar<uint32_t> states(
                [&](const uint32_t& n, const uint32_t&, std::vector<uint32_t>& next) {
                    numberOrder.push_back(nodes[n]->getId());
                    for (const auto& [id, link] : nodes[n]->neighbors()) {
                        next.push_back(numbers.at(id));
                    }
                },
                [&](const uint32_t& n) {
                    return __ZLVPathfinderHelper::getHeuristic(*nodes[n], *destination, configurations, *g,
                                                               levelChange);
                },
                [&](const uint32_t& from, const uint32_t& to) {
                    return __ZLVPathfinderHelper::getTravelCost(*nodes[from], *nodes[to], configurations);
                },
                [&](const uint32_t& n) { return nodes[n] == destination; });
            std::vector<__ZLVUuid> modelOrder;
            // The members are references, so the model must not outlive the locals of this loop
            // pass, and copies of it still write to the same order list.
            struct Steps {
                const std::vector<std::shared_ptr<__ZLVInternalGraphNode>>& nodes;
                const std::map<__ZLVUuid, uint32_t>& numbers;
                const std::shared_ptr<__ZLVInternalGraphNode>& destination;
                const __ZLVPathfinderHelper::Configurations& configurations;
                const __ZLVInternalSiteGraph& graph;
                double levelChange;
                std::vector<__ZLVUuid>& order;

                // Can be const and still record the order: constness covers the reference member
                // itself, not the vector it refers to.
                void neighbors(uint32_t n, uint32_t, std::vector<uint32_t>& next) const {
                    order.push_back(nodes[n]->getId());
                    for (const auto& [id, link] : nodes[n]->neighbors()) {
                        next.push_back(numbers.at(id));
                    }
                }
                double heuristic(uint32_t n) const {
                    return __ZLVPathfinderHelper::getHeuristic(*nodes[n], *destination, configurations, graph,
                                                               levelChange);
                }
                double cost(uint32_t from, uint32_t to) const {
                    return __ZLVPathfinderHelper::getTravelCost(*nodes[from], *nodes[to], configurations);
                }
                bool isGoal(uint32_t n) const { return nodes[n] == destination; }
            };
            __ZLVAStar<uint32_t, Steps> model(
                Steps{nodes, numbers, destination, configurations, *g, levelChange, modelOrder});
            // The three routes are turned into node ids, because handles and state numbers can't
            // be compared directly. For an unreachable pair all three are empty, and the expansion
            // orders are still compared.
            std::vector<__ZLVUuid> byHandle;
            for (const auto& n : handles.findPath(source)) {
                byHandle.push_back(n->getId());
            }
            std::vector<__ZLVUuid> byNumber;
            for (const uint32_t n : states.findPath(numbers.at(source->getId()))) {
                byNumber.push_back(nodes[n]->getId());
            }
            std::vector<__ZLVUuid> byModel;
            for (const uint32_t n : model.findPath(numbers.at(source->getId()))) {
                byModel.push_back(nodes[n]->getId());
            }
            EXPECT_EQ(byNumber, byHandle) << "round " << round << " pair " << pair;
            EXPECT_EQ(numberOrder, handleOrder) << "round " << round << " pair " << pair;
            EXPECT_EQ(byModel, byHandle) << "round " << round << " pair " << pair;
            EXPECT_EQ(modelOrder, handleOrder) << "round " << round << " pair " << pair;
        }
    }
    // This goal test accepts every state, so the empty result for kNoState shows that the value is
    // turned away before the goal test, as a null handle is. State 7 is accepted at once and forms
    // a route of one.
    __ZLVAStar<uint32_t> empty(
        [](const uint32_t&, const uint32_t&, std::vector<uint32_t>&) {}, [](const uint32_t&) { return 0.0; },
        [](const uint32_t&, const uint32_t&) { return 0.0; }, [](const uint32_t&) { return true; });
    EXPECT_TRUE(empty.findPath(__ZLVAStar<uint32_t>::kNoState).empty());
    EXPECT_EQ(empty.findPath(7), std::vector<uint32_t>{7});
}

} // namespace
