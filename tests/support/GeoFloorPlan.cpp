/*
 * Reads a level's GeoJSON from the fixtures folder and turns its features into units. loadUnits
 * parses the whole file, walks the feature list and hands each geometry to the engine, while the
 * label point goes through fromWebMercator. A file that does not open or parse throws, so a test
 * stops there instead of running on an empty plan.
 */
#include "support/GeoFloorPlan.h"

#include <cmath>
#include <fstream>
#include <numbers>
#include <sstream>
#include <stdexcept>

#include "engine/core/JsonReader.h"
#include "engine/model/__ZLVGeometry.h"

namespace GeoFloorPlan {

namespace {

const JsonValue* member(const JsonValue& object, const char* key) {
    // The entries form a linked list; with duplicate keys the first wins. The result points into
    // the object's own entries.
    for (const JsonEntry* entry = object.toNode(); entry; entry = entry->next) {
        if (std::string(entry->key) == key) {
            return &entry->value;
        }
    }
    return nullptr;
}

// Spherical Web Mercator (x, y metres) -> latitude and longitude.
__ZLVGeoPoint fromWebMercator(double x, double y) {
    constexpr double kRadius = 6378137.0;
    const double longitude = x / kRadius * 180 / std::numbers::pi;
    // Inverse Mercator: y = 0 gives 2 * atan(1) - pi / 2 = 0, the equator.
    const double latitude =
        (2 * std::atan(std::exp(y / kRadius)) - std::numbers::pi / 2) * 180 / std::numbers::pi;
    return {latitude, longitude};
}

} // namespace

std::vector<std::string> levels() {
    return {"B1", "F1", "F2", "F3", "F4"};
}

std::vector<Unit> loadUnits(const std::string& level) {
    const std::string path =
        std::string(ZELVOR_FIXTURES_DIR) + "/floorplans/site1/" + level + "/geojson_map.json";
    std::ifstream file(path);
    if (!file) {
        throw std::runtime_error("cannot open " + path);
    }
    std::stringstream text;
    text << file.rdbuf();
    const JsonDocument document(text.str());
    if (!document.ok()) {
        throw std::runtime_error("cannot parse " + path);
    }
    std::vector<Unit> units;
    const JsonEntry* feature = member(document.root(), "features")->toNode();
    // An empty list, or one holding just the outline, gives no units.
    for (feature = feature ? feature->next : nullptr; feature; feature = feature->next) {
        const JsonValue& properties = *member(feature->value, "properties");
        const JsonEntry* point = member(properties, "point")->toNode();
        Unit unit;
        unit.name = member(properties, "name")->toString();
        unit.geometry = __ZLVGeometry::fromJson(*member(feature->value, "geometry"));
        unit.label = fromWebMercator(point->value.number, point->next->value.number);
        units.push_back(std::move(unit));
    }
    return units;
}

} // namespace GeoFloorPlan
