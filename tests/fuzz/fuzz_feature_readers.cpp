// Feeds arbitrary documents to the readers of feature collections (beacons, geofences, obstacles,
// graphs, points of interest) and of feature types. Each reader answers true or false; nothing may
// crash, leak or throw out of it, and what a reader collects must hold together.
#include "ContentFuzzInput.h"
#include "engine/content/json/__ZLVJsonToBeaconConverter.h"
#include "engine/content/json/__ZLVJsonToFeatureTypesConverter.h"
#include "engine/content/json/__ZLVJsonToGeofenceConverter.h"
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/content/json/__ZLVJsonToPoiConverter.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"

#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    contentFuzzQuietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ContentFuzzInput input(data, size);

    __ZLVJsonToBeaconConverter beacons;
    (void)beacons.convertJson(input.text, input.siteId);
    // A beacon without a valid "uuid" is kept (its record only warns), so only presence is checked.
    for (const auto& beacon : beacons.getBeacons()) {
        if (!beacon) {
            std::abort();
        }
    }

    __ZLVJsonToGeofenceConverter geofences;
    (void)geofences.convertJson(input.text, input.siteId);

    __ZLVJsonToObstacleConverter obstacles;
    (void)obstacles.convertJson(input.text, input.siteId);
    for (const auto& [siteId, group] : obstacles.getObstacles()) {
        for (const auto& obstacle : group) {
            if (obstacle.getLocation().getSiteId() != siteId) {
                std::abort();
            }
        }
    }

    __ZLVJsonToGraphConverter graphs;
    (void)graphs.convertJson(input.text, input.siteId);
    for (const auto& [siteId, graph] : graphs.getSiteGraphs()) {
        if (!graph || graph->getSiteId() != siteId || graph->getNodes().empty()) {
            std::abort();
        }
    }

    __ZLVJsonToPoiConverter pois;
    (void)pois.convertJson(input.text, input.siteId);
    for (const auto& [siteId, group] : pois.getPois()) {
        for (const auto& poi : group) {
            if (!poi || poi->getLocation().getSiteId() != siteId) {
                std::abort();
            }
        }
    }

    __ZLVJsonToFeatureTypesConverter featureTypes;
    (void)featureTypes.convertJson(input.text, input.siteId);
    return 0;
}
