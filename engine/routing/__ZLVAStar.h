#pragma once

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/__ZLVLogger.h"

// The best-first search of routing, over any node handle that can be empty and names one node object:
// a shared pointer (the routing graph's nodes), a plain pointer (the virtual grid's cells) or a uint32_t
// state number that the user hands out densely from 0 (kNoState is the empty one). The user gives the steps:
// four functions, or a model type whose members neighbors(node, parent, list), heuristic(node),
// cost(from, to) and isGoal(node) the search calls directly (no call through std::function per step, and
// the compiler can inline them); the search keeps the bookkeeping of one run and the open set.
//
// The heuristic MUST NOT OVERESTIMATE the remaining cost, or the path found need not be the cheapest.
// Step costs must not be negative.
//
// Records are keyed by the address of the node object (two handles to one object are one key; a clone is
// another). Every node the search has met is held by its record until the search returns, so no address
// can be reused by a new object while records refer to it; the records are dropped when it returns. Plain
// pointers must therefore stay valid until findPath returns. State numbers key a table indexed by the
// number instead of a hash map; handing them out densely keeps that table small.
//
// The open set is a binary heap ordered by total cost alone; a node may sit in it several times, and
// entries of equal cost leave in the order the push and pop rules below produce (no secondary key).
//
// One search at a time per instance; no lock.
template <class NodeType, class Model = void> class __ZLVAStar {
public:
    // (node, the node it was reached from; empty for the start) -> nodes to try, in order.
    using NeighborFunction = std::function<std::vector<NodeType>(const NodeType&, const NodeType&)>;
    // The same, appending to a list the search empties and reuses (no list made per node).
    using NeighborAppender = std::function<void(const NodeType&, const NodeType&, std::vector<NodeType>&)>;
    using HeuristicFunction = std::function<double(const NodeType&)>;
    using CostFunction = std::function<double(const NodeType&, const NodeType&)>;
    using GoalFunction = std::function<bool(const NodeType&)>;

    // The four functions as the model of a search made from them (Model void).
    struct Functions {
        NeighborAppender neighbors;
        HeuristicFunction heuristic;
        CostFunction cost;
        GoalFunction isGoal;
    };
    using Steps = std::conditional_t<std::is_void_v<Model>, Functions, Model>;

    static constexpr bool kIsStateNumber = std::is_same_v<NodeType, uint32_t>;
    static constexpr uint32_t kNoState = std::numeric_limits<uint32_t>::max();

    explicit __ZLVAStar(Steps steps) : _steps(std::move(steps)) {}

    __ZLVAStar(NeighborFunction neighborFunction, HeuristicFunction heuristicFunction,
               CostFunction costFunction, GoalFunction goalFunction) requires std::is_void_v<Model>
        : __ZLVAStar([function = std::move(neighborFunction)](
                         const NodeType& node, const NodeType& parent,
                         std::vector<NodeType>& next) { next = function(node, parent); },
                     std::move(heuristicFunction), std::move(costFunction), std::move(goalFunction)) {}

    __ZLVAStar(NeighborAppender neighborFunction, HeuristicFunction heuristicFunction,
               CostFunction costFunction, GoalFunction goalFunction) requires std::is_void_v<Model>
        : _steps(Functions{std::move(neighborFunction), std::move(heuristicFunction), std::move(costFunction),
                           std::move(goalFunction)}) {}

    // Room for `states` records (state numbers below it) and as many open entries, so that a search of
    // about that size does not grow its tables while it runs.
    void reserve(size_t states) {
        if constexpr (kIsStateNumber) {
            _recordIndexes.reserve(states);
            _records.reserve(states);
        }
        _openSet.reserve(states);
    }

    // The nodes from `start` to the first popped node that satisfies the goal function, both included; empty
    // when `start` is empty or no goal can be reached (then with a verbose log line). The goal is tested when
    // a node leaves the open set, so a start that is a goal gives a one-node path.
    std::vector<NodeType> findPath(const NodeType start) {
        std::vector<NodeType> path;
        if (isEmpty(start)) {
            return path;
        }
        // Records must not outlive the search (see the class comment), even when a user function throws.
        struct RecordsClearer {
            __ZLVAStar& search;
            ~RecordsClearer() { search.clearRecords(); }
        } clearer{*this};
        clearRecords();

        const double startHeuristic = _steps.heuristic(start);
        addRecord(start, NodeInfo{startHeuristic, 0.0, startHeuristic, false, emptyNode(), start});
        push(start, startHeuristic);
        while (!_openSet.empty()) {
            const NodeType node = pop();
            NodeInfo& info = *findRecord(node);
            if (info._isClosed) {
                continue;
            }
            if (_steps.isGoal(node)) {
                return reconstructPath(node);
            }
            info._isClosed = true;
            const double cost = info._cost;
            const NodeType parent = info._parent;
            _neighbors.clear();
            _steps.neighbors(node, parent, _neighbors);
            for (const NodeType& neighbor : _neighbors) {
                NodeInfo* found = findRecord(neighbor);
                if (!found) {
                    const double h = _steps.heuristic(neighbor);
                    const double g = cost + _steps.cost(node, neighbor);
                    addRecord(neighbor, NodeInfo{h, g, g + h, false, node, neighbor});
                    push(neighbor, g + h);
                } else if (!found->_isClosed) {
                    const double g = cost + _steps.cost(node, neighbor);
                    NodeInfo& record = *found;
                    if (record._cost > g) {
                        record._parent = node;
                        record._cost = g;
                        record._totalCost = g + record._heuristic;
                        push(neighbor, record._totalCost);
                    }
                }
            }
        }
        ZLV_LOG_VERBOSE("Failed to reach goal, path could not be found");
        return path;
    }

private:
    struct NodeInfo {
        double _heuristic;
        double _cost;      // of the best known route from the start
        double _totalCost; // _cost + _heuristic
        bool _isClosed;
        NodeType _parent; // empty for the start
        NodeType _node;   // holds the node while the search runs
    };

    struct OpenEntry {
        NodeType node;
        double totalCost;
    };

    static const void* address(const NodeType& node) {
        if constexpr (std::is_pointer_v<NodeType>) {
            return static_cast<const void*>(node);
        } else {
            return static_cast<const void*>(node.get());
        }
    }

    static bool isEmpty(const NodeType& node) {
        if constexpr (kIsStateNumber) {
            return node == kNoState;
        } else {
            return !node;
        }
    }

    static NodeType emptyNode() {
        if constexpr (kIsStateNumber) {
            return kNoState;
        } else {
            return NodeType();
        }
    }

    // The node's record, null when the search has not met it. Valid until the next addRecord.
    NodeInfo* findRecord(const NodeType& node) {
        if constexpr (kIsStateNumber) {
            if (node >= _recordIndexes.size() || _recordIndexes[node] == kNoState) {
                return nullptr;
            }
            return &_records[_recordIndexes[node]];
        } else {
            const auto found = _nodeInfos.find(address(node));
            return found == _nodeInfos.end() ? nullptr : &found->second;
        }
    }

    void addRecord(const NodeType& node, NodeInfo info) {
        if constexpr (kIsStateNumber) {
            if (node >= _recordIndexes.size()) {
                _recordIndexes.resize(static_cast<size_t>(node) + 1, kNoState);
            }
            _recordIndexes[node] = static_cast<uint32_t>(_records.size());
            _records.push_back(std::move(info));
        } else {
            _nodeInfos.emplace(address(node), std::move(info));
        }
    }

    void clearRecords() {
        _nodeInfos.clear();
        _recordIndexes.clear();
        _records.clear();
        _openSet.clear();
        _neighbors.clear();
    }

    std::vector<NodeType> reconstructPath(const NodeType& goal) {
        std::vector<NodeType> path{goal};
        NodeType parent = findRecord(goal)->_parent;
        while (!isEmpty(parent)) {
            path.push_back(parent);
            parent = findRecord(parent)->_parent;
        }
        return std::vector<NodeType>(path.rbegin(), path.rend());
    }

    // Append, then move up while the parent's total cost is strictly greater.
    void push(const NodeType& node, double totalCost) {
        _openSet.push_back(OpenEntry{node, totalCost});
        size_t index = _openSet.size() - 1;
        while (index > 0) {
            const size_t parent = (index - 1) / 2;
            if (!(_openSet[parent].totalCost > _openSet[index].totalCost)) {
                break;
            }
            std::swap(_openSet[parent], _openSet[index]);
            index = parent;
        }
    }

    // Swap the first and last entries and take the last; move the new first down, each time to the child of
    // smaller total cost (the left one on a tie), stopping when that child's cost is strictly greater.
    NodeType pop() {
        std::swap(_openSet.front(), _openSet.back());
        NodeType result = std::move(_openSet.back().node);
        _openSet.pop_back();
        size_t index = 0;
        const size_t size = _openSet.size();
        while (true) {
            const size_t left = 2 * index + 1;
            if (left >= size) {
                break;
            }
            const size_t right = left + 1;
            size_t child = left;
            if (right < size && _openSet[right].totalCost < _openSet[left].totalCost) {
                child = right;
            }
            if (_openSet[child].totalCost > _openSet[index].totalCost) {
                break;
            }
            std::swap(_openSet[child], _openSet[index]);
            index = child;
        }
        return result;
    }

    Steps _steps;
    std::unordered_map<const void*, NodeInfo> _nodeInfos; // node handles: by the node object's address
    std::vector<uint32_t> _recordIndexes; // state numbers: the state's index in _records, kNoState if none
    std::vector<NodeInfo> _records;
    std::vector<OpenEntry> _openSet;  // binary heap in an array
    std::vector<NodeType> _neighbors; // of the node being expanded
};
