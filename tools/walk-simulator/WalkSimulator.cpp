/*
 * Reads the mall's content into one planar frame around its reference point: beacon points, wall
 * trees and the corridor graph from which random walks are drawn.
 */
#include "tools/walk-simulator/WalkSimulator.h"

#include <nlohmann/json.hpp>

namespace walk_simulator {

Mall::Mall(const std::string& folder)
    : _reference(sample_mall::reference(folder)), _beacons(sample_mall::beacons(folder)) {
    for (const auto& beacon : _beacons) {
        // Kept in the order of _beacons, because ranging and the centroid use one index for both
        // lists.
        _beaconPoints.push_back(
            __ZLVConversionHelper::toInternalCoordinates(beacon.location.getGeoPoint(), _reference));
    }
    _trees = __ZLVPolygonHelper::createBspTrees(sample_mall::obstacles(folder), _reference);

    const nlohmann::json graph = sample_mall::readContent("1/graphs.json", folder);
    std::unordered_map<std::string, size_t> byId;
    for (const auto& feature : graph["features"]) {
        const auto& p = feature["properties"];
        // GeoJSON puts longitude first, hence c[1] before c[0] below.
        const auto& c = feature["geometry"]["coordinates"];
        byId[p["fid"].get<std::string>()] = _nodes.size();
        _nodes.push_back({__ZLVConversionHelper::toInternalCoordinates(
                              __ZLVGeoPoint(c[1].get<double>(), c[0].get<double>()), _reference),
                          p["lvl"].get<int32_t>(),
                          {}});
    }
    // Links are resolved in a second pass because a neighbour may come later in the file; `index`
    // advances with every feature to match _nodes.
    size_t index = 0;
    for (const auto& feature : graph["features"]) {
        for (const auto& neighbour : feature["properties"]["neighbors"]) {
            const auto found = byId.find(neighbour["fid"].get<std::string>());
            // Links to another level are stairs and lifts, not corridors.
            if (found != byId.end() && _nodes[found->second].level == _nodes[index].level &&
                found->second != index) {
                _nodes[index].neighbours.push_back(found->second);
            }
        }
        ++index;
    }
    for (size_t i = 0; i < _nodes.size(); ++i) {
        // A node without a corridor would leave a random walk no next step. A level with only such
        // nodes stays out of _levels, so levelHeight() does not count it.
        if (!_nodes[i].neighbours.empty()) {
            _levels[_nodes[i].level].push_back(i);
        }
    }
}

} // namespace walk_simulator
