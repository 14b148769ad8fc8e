/*
 * Loads floor plan units from GeoJSON fixtures as polygons in metres on a flat local plane, and
 * offers two operations on such shapes: a bounding box with a margin and a union. Loading projects
 * longitude and latitude around a point taken from the level's own file, so coordinates are
 * relative to that level's origin. The union goes through Clipper's integer grid and back.
 */
#include "support/PlanarFloorPlan.h"

#include <clipper.hpp>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <stdexcept>

namespace PlanarFloorPlan {

namespace {

constexpr double kEarthRadius = 6378137.0;
constexpr double kDegree = 3.141592653589793 / 180.0;

// Flat approximation around an origin, x east and y north, in metres. A degree of longitude
// shrinks with the cosine of the origin's latitude: 0.001 degrees north is about 111.3 m, while
// 0.001 degrees east at latitude 60 is about 55.7 m.
struct Projection {
    double lon0;
    double lat0;
    __ZLVPoint operator()(const nlohmann::json& coordinate) const {
        const double lon = coordinate.at(0).get<double>();
        const double lat = coordinate.at(1).get<double>();
        return {(lon - lon0) * kDegree * std::cos(lat0 * kDegree) * kEarthRadius,
                (lat - lat0) * kDegree * kEarthRadius};
    }
};

nlohmann::json readLevel(const std::string& level) {
    const std::string path =
        std::string(ZELVOR_FIXTURES_DIR) + "/floorplans/site1/" + level + "/geojson_map.json";
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot open " + path);
    }
    return nlohmann::json::parse(in);
}

std::string categoryOf(const std::string& name) {
    if (name == "fuzhumian") {
        return "service";
    }
    if (name == "zhongkong") {
        return "void";
    }
    // Every other name, the empty one included, counts as a shop.
    return "shop";
}

// Clipper rounds the points where edges cross to its integer grid, which can leave merged outlines
// overlapping by up to half a grid step: on a 1 mm grid, B1 has a unit overlapped by 0.1 mm that a
// BSP tree then reads as free. A nanometre grid keeps such slivers far below the tree's tolerance.
constexpr double kGridPerMetre = 1e9;

// A coordinate of 100 m becomes 1e11, which does not fit 32 bits, so Clipper must be built with
// its 64-bit integers.
ClipperLib::Path toPath(const std::vector<__ZLVPoint>& ring) {
    ClipperLib::Path path;
    for (const auto& p : ring) {
        path.emplace_back(std::llround(p.getX() * kGridPerMetre), std::llround(p.getY() * kGridPerMetre));
    }
    return path;
}

std::vector<__ZLVPoint> toRing(const ClipperLib::Path& path) {
    std::vector<__ZLVPoint> ring;
    for (const auto& p : path) {
        ring.emplace_back(static_cast<double>(p.X) / kGridPerMetre, static_cast<double>(p.Y) / kGridPerMetre);
    }
    return ring;
}

} // namespace

std::vector<std::string> levels() {
    return {"B1", "F1", "F2", "F3", "F4"};
}

std::vector<Unit> loadUnits(const std::string& level) {
    const nlohmann::json document = readLevel(level);
    const auto& features = document.at("features");
    // The first feature supplies only the origin and is not returned as a unit. Its coordinates
    // are nested one level deeper than a unit's (polygon, ring, point), hence three indices to
    // reach a point.
    const auto& origin = features.at(0).at("geometry").at("coordinates").at(0).at(0).at(0);
    const Projection project{origin.at(0).get<double>(), origin.at(1).get<double>()};
    std::vector<Unit> units;
    for (size_t i = 1; i < features.size(); ++i) {
        const auto& feature = features[i];
        Unit unit;
        unit.name = feature.at("properties").value("name", "");
        unit.category = categoryOf(unit.name);
        // The first ring is the outline and later ones are holes; envelope() relies on this order.
        for (const auto& ring : feature.at("geometry").at("coordinates")) {
            std::vector<__ZLVPoint> points;
            for (const auto& coordinate : ring) {
                points.push_back(project(coordinate));
            }
            unit.rings.push_back(std::move(points));
        }
        units.push_back(std::move(unit));
    }
    return units;
}

Envelope envelope(const std::vector<Unit>& units, double margin) {
    // Starts inverted so that the first point replaces all four bounds. With no units the result
    // stays inverted, and a unit without rings throws.
    Envelope e{1e300, 1e300, -1e300, -1e300};
    for (const auto& unit : units) {
        for (const auto& p : unit.rings.at(0)) {
            e = {std::min(e.minX, p.getX()), std::min(e.minY, p.getY()), std::max(e.maxX, p.getX()),
                 std::max(e.maxY, p.getY())};
        }
    }
    return {e.minX - margin, e.minY - margin, e.maxX + margin, e.maxY + margin};
}

__ZLVMultiPolygon merge(const std::vector<std::vector<std::vector<__ZLVPoint>>>& polygons) {
    ClipperLib::Clipper clipper;
    for (const auto& rings : polygons) {
        if (rings.empty()) {
            continue;
        }
        // Oriented first (outer counter-clockwise, holes clockwise) so that non-zero filling cuts the holes.
        const __ZLVPolygon polygon(rings[0],
                                   std::vector<std::vector<__ZLVPoint>>(rings.begin() + 1, rings.end()));
        // Outlines and holes all go in as subjects, and their windings add up. Inside a hole the
        // sum is 1 - 1 = 0, so it stays empty; where another polygon covers that hole it is 1 - 1
        // + 1 = 1, so it is filled.
        clipper.AddPath(toPath(polygon.getOuter()), ClipperLib::ptSubject, true);
        for (const auto& inner : polygon.getInners()) {
            clipper.AddPath(toPath(inner), ClipperLib::ptSubject, true);
        }
    }
    ClipperLib::PolyTree tree;
    clipper.Execute(ClipperLib::ctUnion, tree, ClipperLib::pftNonZero, ClipperLib::pftNonZero);
    __ZLVMultiPolygon result;
    // GetNext visits nested nodes too, so an island inside a hole becomes a polygon of its own. An
    // empty union yields no nodes and an empty result.
    for (ClipperLib::PolyNode* node = tree.GetFirst(); node != nullptr; node = node->GetNext()) {
        if (node->IsHole()) {
            continue;
        }
        std::vector<std::vector<__ZLVPoint>> holes;
        // The direct children of an outer contour are its holes.
        for (const ClipperLib::PolyNode* child : node->Childs) {
            holes.push_back(toRing(child->Contour));
        }
        result.emplace_back(toRing(node->Contour), holes);
    }
    return result;
}

} // namespace PlanarFloorPlan
