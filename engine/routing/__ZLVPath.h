#pragma once

#include <memory>
#include <vector>

#include "engine/core/__ZLVTime.h"
#include "engine/routing/__ZLVPathDirection.h"
#include "engine/routing/__ZLVPathNode.h"

class __ZLVInternalPath;
class __ZLVLocationAware;
class __ZLVSiteBuildingManager;

// One calculated route from a source to a destination, in geographic form. Filled once by the conversion
// from the internal path it keeps, then shared read-only through a shared pointer; holders that hand a
// path out copy it whole.
class __ZLVPath {
public:
    // Every list empty, both numbers and both time points 0, no source and no destination.
    explicit __ZLVPath(std::shared_ptr<__ZLVInternalPath> internalPath);

    std::shared_ptr<__ZLVLocationAware> getSource() const { return _source; }
    std::shared_ptr<__ZLVLocationAware> getDestination() const { return _destination; }
    std::vector<__ZLVPathNode> getNodes() const { return _nodes; }
    std::vector<__ZLVPathNode> getMetroNodes() const { return _metroNodes; }
    std::vector<__ZLVPathNode> getDirectionalNodes() const { return _directionalNodes; }
    std::vector<__ZLVPathDirection> getDirections() const { return _directions; }
    double getWalkingDistance() const { return _walkingDistance; }
    double getTravelTime() const { return _travelTime; }
    __ZLVTime::TimePoint getLastUpdateTime() const { return _lastUpdateTime; }
    __ZLVTime::TimePoint getLastDirectionsUpdateTime() const { return _lastDirectionsUpdateTime; }
    std::shared_ptr<__ZLVInternalPath> getInternalPath() const { return _internalPath; }

    void setSource(const std::shared_ptr<__ZLVLocationAware>& source) { _source = source; }
    void setDestination(const std::shared_ptr<__ZLVLocationAware>& destination) {
        _destination = destination;
    }
    // Each list setter copies the given list (a list given to itself stays).
    void setNodes(const std::vector<__ZLVPathNode>& nodes) { assignPathVector(_nodes, nodes); }
    void setMetroNodes(const std::vector<__ZLVPathNode>& nodes) { assignPathVector(_metroNodes, nodes); }
    void setDirectionalNodes(const std::vector<__ZLVPathNode>& nodes) {
        assignPathVector(_directionalNodes, nodes);
    }
    void setDirections(const std::vector<__ZLVPathDirection>& directions) {
        assignPathVector(_directions, directions);
    }
    void setWalkingDistance(double metres) { _walkingDistance = metres; }
    void setTravelTime(double seconds) { _travelTime = seconds; }
    void setLastUpdateTime(__ZLVTime::TimePoint time) { _lastUpdateTime = time; }
    void setLastDirectionsUpdateTime(__ZLVTime::TimePoint time) { _lastDirectionsUpdateTime = time; }

    // Fills the cached site, building and level objects of every node and direction location from the
    // manager; nothing happens without a manager.
    void populateLocations(const std::shared_ptr<__ZLVSiteBuildingManager>& manager);

    // The same source and destination objects (identity, not content), pairwise equal node and direction
    // lists, equal numbers (a NaN is never equal) and equal time points. The internal path is not compared.
    bool operator==(const __ZLVPath& other) const;

private:
    template <class T> static void assignPathVector(std::vector<T>& into, const std::vector<T>& from) {
        if (&into != &from) {
            into = from;
        }
    }

    std::shared_ptr<__ZLVLocationAware> _source;
    std::shared_ptr<__ZLVLocationAware> _destination;
    std::vector<__ZLVPathNode> _nodes;            // the route after smoothing
    std::vector<__ZLVPathNode> _metroNodes;       // the graph nodes as the search returned them
    std::vector<__ZLVPathNode> _directionalNodes; // _nodes simplified; directions and totals come from these
    std::vector<__ZLVPathDirection> _directions;  // in route order
    double _walkingDistance = 0.0;                // metres along _directionalNodes
    double _travelTime = 0.0;                     // seconds along _directionalNodes
    __ZLVTime::TimePoint _lastUpdateTime{};
    __ZLVTime::TimePoint _lastDirectionsUpdateTime{};
    std::shared_ptr<__ZLVInternalPath> _internalPath;
};
