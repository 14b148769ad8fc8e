/*
 * Judges which sites and buildings the map is showing by overlapping longitude/latitude rectangles
 * of the camera and of the known bounds. Each overlap gives two shares, of the screen and of the
 * area itself, which together set a strength. Sites are measured first, and buildings are looked
 * up just for the sites that passed. The strongest entries are then put on focus, with a special
 * rule for the outdoor building, and both lists are sorted by screen share. The map view
 * controller supplies the geometry and the site manager, so without it the result is empty.
 */
#include "ui/map/ZLVSiteDetector.h"

#include "api/ZLVConfiguration.h"
#include "api/managers/ZLVConfigurationManagerInterface.h"
#include "api/managers/ZLVSiteManagerInterface.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVSite.h"
#include "platform/map/ZLVBaseMapView.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewBounds.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/map/ZLVSiteGeometryManager.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

// Used when a link in the configuration chain is missing; focusBuildings then treats a building as
// indoor unless its own identifier is -1.
constexpr int32_t kNoOutdoorBuilding = -1;

int32_t configuredOutdoorBuildingId(const std::shared_ptr<ZLVMapViewController>& controller) {
    const auto& manager = controller ? controller->configurationManager() : nullptr;
    const auto configuration = manager ? manager->globalConfiguration() : nullptr;
    const auto position = configuration ? configuration->positionManagerConfiguration() : nullptr;
    return position ? position->outdoorFacilityInternalIdentifier() : kNoOutdoorBuilding;
}

// The smallest rectangle (x longitude, y latitude) holding the given longitudes and latitudes.
ZLVRect detectionRectEnclosing(std::initializer_list<double> longitudes,
                               std::initializer_list<double> latitudes) {
    const auto [west, east] = std::minmax(longitudes);
    const auto [south, north] = std::minmax(latitudes);
    return {west, south, std::fabs(east - west), std::fabs(north - south)};
}

} // namespace

// The identifier is read once, here, from the parameter rather than the weak member, so it does
// not depend on the order in which members are initialised.
ZLVSiteDetector::ZLVSiteDetector(const std::shared_ptr<ZLVMapViewController>& controller)
    : _mapViewController(controller), _outdoorBuildingId(configuredOutdoorBuildingId(controller)) {}

// Asks the map for just the two corners at full height and mirrors them through the centre to get
// the opposite two. With the centre at latitude 48 and a corner at 47.9, the mirrored corner is at
// 48.1. Enclosing all four keeps the rectangle upright when the map is rotated, though it then
// covers more than the screen.
ZLVRect ZLVSiteDetector::cameraRect(const ZLVBaseMapView& map) {
    const ZLVLocationCoordinate2D center = map.camera().centerCoordinate;
    const ZLVSize size = map.bounds().size;
    const ZLVLocationCoordinate2D left = map.convertPointToCoordinate({0, size.height});
    const ZLVLocationCoordinate2D right = map.convertPointToCoordinate({size.width, size.height});
    return detectionRectEnclosing({left.longitude, right.longitude, 2 * center.longitude - left.longitude,
                                   2 * center.longitude - right.longitude},
                                  {left.latitude, right.latitude, 2 * center.latitude - left.latitude,
                                   2 * center.latitude - right.latitude});
}

ZLVRect ZLVSiteDetector::rectOf(const ZLVMapViewBounds& bounds) {
    const ZLVCoordinate corners[] = {bounds.northEastCoordinate(), bounds.northWestCoordinate(),
                                     bounds.southEastCoordinate(), bounds.southWestCoordinate()};
    return detectionRectEnclosing(
        {corners[0].longitude, corners[1].longitude, corners[2].longitude, corners[3].longitude},
        {corners[0].latitude, corners[1].latitude, corners[2].latitude, corners[3].latitude});
}

ZLVDetectionStrength ZLVSiteDetector::strength(double screenShare, double boundsShare) {
    // A large screen share is enough alone: 0.65 of the screen is high even if little of the area
    // is visible. Otherwise most of the area must be in view, so 0.2 with 0.8 is high, 0.2 with
    // 0.3 is medium and 0.5 with 0.1 is low. The comparisons here are strict, so exactly 0.15 with
    // 0.9 falls to medium.
    if (screenShare > 0.6 || (screenShare > 0.15 && boundsShare > 0.7)) {
        return ZLVDetectionStrength::high;
    }
    if (screenShare >= 0.15 && boundsShare >= 0.15) {
        return ZLVDetectionStrength::medium;
    }
    return ZLVDetectionStrength::low;
}

std::optional<ZLVDetection> ZLVSiteDetector::measure(int32_t internalIdentifier, ZLVDetectionType type,
                                                     const ZLVRect& camera, const ZLVRect& area) {
    const auto common = camera.intersection(area);
    if (!common) {
        return std::nullopt;
    }
    // Areas are in square degrees, which cancel out in the shares. A 4 by 2 camera and a 2 by 2
    // area that overlap in 1 by 2 give 2 / 8 = 0.25 of the screen and 2 / 4 = 0.5 of the area,
    // hence medium.
    const double commonArea = common->width() * common->height();
    const double screen = commonArea / (camera.width() * camera.height());
    const double bounds = commonArea / (area.width() * area.height());
    // Also false for a share that is not a number.
    if (!(screen >= kMinimumScreenShare)) {
        return std::nullopt;
    }
    // The strength is taken from the double values, before the shares are narrowed to float, so
    // rounding cannot move a share across a threshold.
    return ZLVDetection(internalIdentifier, static_cast<float>(screen), static_cast<float>(bounds), type,
                        strength(screen, bounds));
}

// Ties share the focus, and a list holding nothing but low entries still gets one or more on
// focus. The comparison relies on the enumerators being ordered by strength.
void ZLVSiteDetector::focusStrongest(std::vector<ZLVDetection>& detections) {
    if (detections.empty()) {
        return;
    }
    const auto strongest =
        std::max_element(detections.begin(), detections.end(), [](const auto& a, const auto& b) {
            return a.strength() < b.strength();
        })->strength();
    for (auto& detection : detections) {
        if (detection.strength() == strongest) {
            detection.setIsOnFocus(true);
        }
    }
}

// The outdoor building gets the focus when it is the sole detection. Beside indoor buildings it is
// passed over even if it is stronger: outdoor high with indoor medium, medium and low puts the two
// medium ones on focus.
void ZLVSiteDetector::focusBuildings(std::vector<ZLVDetection>& buildings, int32_t outdoorBuildingId) {
    if (buildings.size() == 1 && buildings.front().internalIdentifier() == outdoorBuildingId) {
        buildings.front().setIsOnFocus(true);
        return;
    }
    // These pointers lead into the caller's vector so that the flag lands on its elements; the
    // vector must not grow or shrink while they are in use.
    std::vector<ZLVDetection*> indoor;
    for (auto& building : buildings) {
        if (building.internalIdentifier() != outdoorBuildingId) {
            indoor.push_back(&building);
        }
    }
    if (indoor.empty()) {
        return;
    }
    ZLVDetectionStrength strongest = ZLVDetectionStrength::low;
    for (const ZLVDetection* building : indoor) {
        strongest = std::max(strongest, building->strength());
    }
    for (ZLVDetection* building : indoor) {
        if (building->strength() == strongest) {
            building->setIsOnFocus(true);
        }
    }
}

ZLVSiteDetector::Detections ZLVSiteDetector::detectSitesAndBuildings(const ZLVMapView& mapView) const {
    Detections detections;
    const auto controller = _mapViewController.lock();
    const auto& geometry = controller ? controller->siteGeometryManager() : nullptr;
    const auto& siteManager = controller ? controller->siteManager() : nullptr;
    if (!geometry) {
        return detections;
    }
    const ZLVRect camera = cameraRect(*mapView.mapboxView());
    const auto bounds = geometry->bounds();
    for (const auto& [identifier, siteBounds] : bounds->sites) {
        if (auto detection = measure(identifier, ZLVDetectionType::site, camera, rectOf(*siteBounds))) {
            detections.sites.push_back(*detection);
        }
    }
    focusStrongest(detections.sites);

    // Sites off focus contribute their buildings too, so the building focus is decided across all
    // detected sites. A site the manager does not know, or a missing manager, costs the buildings
    // but leaves the site in the result.
    for (const auto& site : detections.sites) {
        const auto known =
            siteManager ? siteManager->siteWithInternalIdentifier(site.internalIdentifier()) : nullptr;
        if (!known) {
            continue;
        }
        for (const auto& building : known->buildings()) {
            // A null building is mapped to end(), so the one check below covers both it and a
            // building without known bounds.
            const auto found =
                building ? bounds->buildings.find(building->internalIdentifier()) : bounds->buildings.end();
            if (found == bounds->buildings.end()) {
                continue;
            }
            if (auto detection =
                    measure(found->first, ZLVDetectionType::building, camera, rectOf(*found->second))) {
                detections.buildings.push_back(*detection);
            }
        }
    }
    focusBuildings(detections.buildings, _outdoorBuildingId);

    // Order and focus are independent: a site with 0.5 of the screen but 0.1 of its area comes
    // before one with 0.2 and 0.8, yet the second has the focus. Callers must read the flag rather
    // than take the first entry. Equal shares keep the order in which they were found.
    const auto largestFirst = [](const ZLVDetection& a, const ZLVDetection& b) {
        return a.screenPercentage() > b.screenPercentage();
    };
    std::stable_sort(detections.sites.begin(), detections.sites.end(), largestFirst);
    std::stable_sort(detections.buildings.begin(), detections.buildings.end(), largestFirst);
    return detections;
}
