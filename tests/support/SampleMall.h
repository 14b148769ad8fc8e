#pragma once

// The generated sample mall (resources/sample-site/content) as positioning sees it: its mapped beacons
// and, per level, its obstacles. Header-only, so that the benchmark programs can read the mall too; the
// including program defines ZELVOR_SOURCE_DIR.

#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/model/__ZLVObstacle.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <fstream>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace sample_mall {

// The mall's one site and building.
constexpr int32_t kSiteId = 1;
constexpr int32_t kBuildingId = 10;

struct Beacon {
    uint16_t major;
    uint16_t minor;
    __ZLVUuid uuid;
    __ZLVLocation location; // point, level, site and building
};

inline nlohmann::json readContent(const std::string& relativePath) {
    const std::string path =
        std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/" + relativePath;
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return nlohmann::json::parse(in);
}

// Every mapped beacon, in file order.
inline std::vector<Beacon> beacons() {
    std::vector<Beacon> result;
    const nlohmann::json content = readContent("beacons.json");
    for (const auto& feature : content["features"]) {
        const auto& p = feature["properties"];
        const auto& coordinates = feature["geometry"]["coordinates"];
        result.push_back(
            {p["major"].get<uint16_t>(), p["minor"].get<uint16_t>(), __ZLVUuid(p["uuid"].get<std::string>()),
             __ZLVLocation(__ZLVGeoPoint(coordinates[1].get<double>(), coordinates[0].get<double>()),
                           p["lvl"].get<int32_t>(), p["sid"].get<int32_t>(), p["bid"].get<int32_t>())});
    }
    return result;
}

// The beacon with this major and minor (throws when the mall has none).
inline Beacon beacon(uint16_t major, uint16_t minor) {
    for (const Beacon& candidate : beacons()) {
        if (candidate.major == major && candidate.minor == minor) {
            return candidate;
        }
    }
    throw std::runtime_error("no such beacon in the sample mall");
}

// Level index -> the obstacles of the building on that level, read as the engine reads them.
inline std::unordered_map<int, std::vector<__ZLVObstacle>> obstacles() {
    std::unordered_map<int, std::vector<__ZLVObstacle>> result;
    const nlohmann::json content = readContent("1/obstacles.json");
    for (const auto& feature : content["features"]) {
        const JsonDocument document(feature.dump());
        const __ZLVObstacle obstacle(document.root());
        result[obstacle.getLocation().getLevelIndex()].push_back(obstacle);
    }
    return result;
}

// A reference point for the planar frame: the first beacon's point, inside the building.
inline __ZLVGeoPoint reference() {
    return beacons().front().location.getGeoPoint();
}

} // namespace sample_mall
