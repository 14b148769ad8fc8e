#pragma once

#include <vector>

#include "engine/core/__ZLVTime.h"
#include "engine/routing/__ZLVInternalPathDirection.h"
#include "engine/routing/__ZLVInternalPathNode.h"

// The result of one route search, held through a shared pointer and kept alive by the public path made
// from it. New: empty vectors, zero numbers and zero time points; the pathfinder fills it through the
// setters and afterwards changes it only in its minor updates. No lock: used on the path manager's queue.
class __ZLVInternalPath {
public:
    __ZLVInternalPath() = default;

    std::vector<__ZLVInternalPathNode> getNodes() const { return _nodes; }
    std::vector<__ZLVInternalPathNode> getMetroNodes() const { return _metroNodes; }
    std::vector<__ZLVInternalPathNode> getDirectionalNodes() const { return _directionalNodes; }
    std::vector<__ZLVInternalPathDirection> getDirections() const { return _directions; }
    double getWalkingDistance() const { return _walkingDistance; }
    double getTravelTime() const { return _travelTime; }
    __ZLVTime::TimePoint getLastUpdateTime() const { return _lastUpdateTime; }
    __ZLVTime::TimePoint getLastDirectionsUpdateTime() const { return _lastDirectionsUpdateTime; }

    // Each vector setter replaces the vector by a copy of the given one (a vector given to itself stays).
    void setNodes(const std::vector<__ZLVInternalPathNode>& nodes) {
        assignInternalPathVector(_nodes, nodes);
    }
    void setMetroNodes(const std::vector<__ZLVInternalPathNode>& nodes) {
        assignInternalPathVector(_metroNodes, nodes);
    }
    void setDirectionalNodes(const std::vector<__ZLVInternalPathNode>& nodes) {
        assignInternalPathVector(_directionalNodes, nodes);
    }
    void setDirections(const std::vector<__ZLVInternalPathDirection>& directions) {
        assignInternalPathVector(_directions, directions);
    }
    void setWalkingDistance(double metres) { _walkingDistance = metres; }
    void setTravelTime(double seconds) { _travelTime = seconds; }
    void setLastUpdateTime(__ZLVTime::TimePoint time) { _lastUpdateTime = time; }
    void setLastDirectionsUpdateTime(__ZLVTime::TimePoint time) { _lastDirectionsUpdateTime = time; }

private:
    template <class T>
    static void assignInternalPathVector(std::vector<T>& into, const std::vector<T>& from) {
        if (&into != &from) {
            into = from;
        }
    }

    std::vector<__ZLVInternalPathNode> _nodes;            // the route after smoothing
    std::vector<__ZLVInternalPathNode> _metroNodes;       // the graph nodes as the search returned them
    std::vector<__ZLVInternalPathNode> _directionalNodes; // _nodes after simplification
    std::vector<__ZLVInternalPathDirection> _directions;  // computed from _directionalNodes
    double _walkingDistance = 0.0;                        // metres along _directionalNodes
    double _travelTime = 0.0;                             // seconds along _directionalNodes
    __ZLVTime::TimePoint _lastUpdateTime{};               // the full search or the last minor update
    __ZLVTime::TimePoint _lastDirectionsUpdateTime{};     // _directionalNodes and _directions computed
};
