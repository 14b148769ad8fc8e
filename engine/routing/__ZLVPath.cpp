/*
 * Completes and compares finished routes: every location of a route gets its site, building and
 * level objects in one pass, and equality goes through endpoints, node lists, directions, totals
 * and time points.
 */
#include "engine/routing/__ZLVPath.h"

#include <utility>

#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/routing/__ZLVInternalPath.h"

__ZLVPath::__ZLVPath(std::shared_ptr<__ZLVInternalPath> internalPath)
    : _internalPath(std::move(internalPath)) {}

void __ZLVPath::populateLocations(const std::shared_ptr<__ZLVSiteBuildingManager>& manager) {
    if (!manager) {
        return;
    }
    for (std::vector<__ZLVPathNode>* list : {&_nodes, &_metroNodes, &_directionalNodes}) {
        for (__ZLVPathNode& node : *list) {
            node.populateLocation(manager);
        }
    }
    for (__ZLVPathDirection& direction : _directions) {
        // getLocation returns a copy, so the filled location has to be written back with
        // setLocation; the nodes above are filled in place through their reference.
        __ZLVLocation location = direction.getLocation();
        __ZLVPathNode::populateLocationObjects(location, manager);
        direction.setLocation(location);
    }
}

bool __ZLVPath::operator==(const __ZLVPath& other) const {
    return _source == other._source && _destination == other._destination && _nodes == other._nodes &&
           _metroNodes == other._metroNodes && _directionalNodes == other._directionalNodes &&
           _directions == other._directions && _walkingDistance == other._walkingDistance &&
           _travelTime == other._travelTime && _lastUpdateTime == other._lastUpdateTime &&
           _lastDirectionsUpdateTime == other._lastDirectionsUpdateTime;
}
