// Prints the routes the library finds over a content folder (the sample site's layout: sites.json and
// 1/graphs.json, 1/obstacles.json, 1/pois.json), for pairs of points read from the standard input.
//
//   zelvor_route_printer CONTENT_FOLDER < pairs
//
// Each input line: `name level latitude longitude level latitude longitude` (degrees). Each output line:
// `name count level latitude longitude ...` with the drawn route's nodes (after smoothing), or
// `name none` when the library finds no route. Errors reading the content exit with status 1.
#include "engine/core/__ZLVTime.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVInternalPosition.h"
#include "engine/routing/__ZLVPathfinder.h"
#include "engine/routing/__ZLVPathfindingMode.h"
#include "tools/walk-simulator/SampleMall.h"

#include <cstdio>
#include <exception>
#include <iostream>
#include <memory>
#include <sstream>
#include <string>

namespace {

__ZLVInternalPosition routePrinterPosition(int32_t level, double latitude, double longitude,
                                           const __ZLVGeoPoint& centre) {
    return __ZLVInternalPosition::fromLocation(__ZLVLocation(__ZLVGeoPoint(latitude, longitude), level,
                                                             sample_mall::kSiteId, sample_mall::kBuildingId),
                                               centre);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zelvor_route_printer CONTENT_FOLDER < pairs\n");
        return 2;
    }
    sample_mall::Routing mall;
    try {
        mall = sample_mall::routing(argv[1]);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    __ZLVPathfinder pathfinder(mall.graph, mall.obstacles, mall.configurations, __ZLVPathfindingMode::All,
                               std::make_shared<sample_mall::Buildings>(mall.site));
    std::string line;
    while (std::getline(std::cin, line)) {
        std::istringstream fields(line);
        std::string name;
        int32_t fromLevel = 0;
        int32_t toLevel = 0;
        double fromLat = 0.0;
        double fromLon = 0.0;
        double toLat = 0.0;
        double toLon = 0.0;
        if (!(fields >> name >> fromLevel >> fromLat >> fromLon >> toLevel >> toLat >> toLon)) {
            std::fprintf(stderr, "cannot read the pair \"%s\"\n", line.c_str());
            return 1;
        }
        const auto path = pathfinder.findPath(routePrinterPosition(fromLevel, fromLat, fromLon, mall.centre),
                                              routePrinterPosition(toLevel, toLat, toLon, mall.centre),
                                              ZLV::kUnsetReal, __ZLVTime::now());
        if (!path) {
            std::printf("%s none\n", name.c_str());
            continue;
        }
        const auto nodes = path->getNodes();
        std::printf("%s %zu", name.c_str(), nodes.size());
        for (const auto& node : nodes) {
            const __ZLVLocation location = node.getPosition().toLocation(mall.centre);
            std::printf(" %d %.9f %.9f", location.getLevelIndex(), location.getLat(), location.getLon());
        }
        std::printf("\n");
    }
    return 0;
}
