#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

class __ZLVPoi;

// Points of interest built from GeoJSON text, for the tests of records, groups and searches.
namespace PoiFixtures {

struct Poi {
    Poi(std::string title, std::string type, double lat = 46.05, double lon = 14.5, int building = 3,
        int level = 0, std::string properties = "")
        : title(std::move(title)), type(std::move(type)), lat(lat), lon(lon), building(building),
          level(level), properties(std::move(properties)) {}

    std::string title;
    std::string type;
    double lat; // degrees
    double lon; // degrees
    int building;
    int level;
    // Extra members of "properties", written as JSON ("\"keywords\": [\"a\"]"), or empty.
    std::string properties;
};

// A point feature of site 12 with a fresh identifier.
std::shared_ptr<__ZLVPoi> make(const Poi& poi);

// The sample mall's points of interest as its content file holds them, in file order.
std::vector<std::shared_ptr<__ZLVPoi>> sampleMallPois();

} // namespace PoiFixtures
