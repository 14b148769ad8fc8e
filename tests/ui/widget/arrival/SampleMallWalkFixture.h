#pragma once

// The widget on the Running sample mall with the user walking one of the library's own routes
// (RouteWalks), pushed through the position facade as calculated locations.

#include <cstdint>
#include <memory>
#include <string>

#include "../RunningSampleMallFixture.h"
#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__Zelvor.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "engine/routing/__ZLVPathManager.h"
#include "tools/walk-simulator/RouteWalks.h"

class SampleMallWalkFixture : public RunningSampleMallFixture {
protected:
    static const walk_simulator::Mall& walkingMall() {
        static const walk_simulator::Mall instance;
        return instance;
    }

    // What the position, path and global queues posted, then the main loop.
    void deliver() {
        Zelvor::shared()->cpp()->getPositionManager()->getQueue()->dispatchSync([] {});
        Zelvor::shared()->cpp()->getPathManager()->getQueue()->dispatchSync([] {});
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        settle();
    }
    std::shared_ptr<ZLVLevel> levelOf(int32_t index) const {
        return RunningSampleMallFixture::levelOf(*building, index);
    }
    // The user at a point of the walk's planar frame, through the position facade.
    void userAt(const __ZLVPoint& point, int32_t levelIndex) {
        const __ZLVLocation location(
            __ZLVConversionHelper::toExternalCoordinates(point, walkingMall().reference()),
            building->site()->cppSite(), building->cppBuilding(), levelOf(levelIndex)->cppLevel());
        Zelvor::shared()->positionManager()->processExternalCalculatedLocation(
            ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
                __ZLVCalculatedLocation(
                    location, __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
                    __ZLVCalculatedLocation::Accuracy(2.0), __ZLVCalculatedLocation::Heading(0.5),
                    __ZLVCalculatedLocation::HeadingAccuracy(0.1), __ZLVHeadingAccuracyClass::High)));
        deliver();
    }

    // Two shops of the mall on different levels with a route between them, the destination's title
    // naming no other point of interest, so that a search for it lists it first.
    static walk_simulator::RouteWalk shopWalk(walk_simulator::RouteWalks& routes, std::string& title) {
        const auto& pois = routes.routing().pois;
        const auto unique = [&](const std::string& name) {
            int count = 0;
            for (const auto& poi : pois) {
                count += poi.getTitle(false) == name ? 1 : 0;
            }
            return count == 1;
        };
        for (const auto& from : pois) {
            for (const auto& to : pois) {
                if (from.getTypeCode() != "shop" || to.getTypeCode() != "shop" ||
                    from.getLocation().getLevelIndex() == to.getLocation().getLevelIndex() ||
                    !unique(to.getTitle(false))) {
                    continue;
                }
                auto walk = routes.walk(7, from.getLocation(), to.getLocation());
                if (walk.found) {
                    title = to.getTitle(false);
                    return walk;
                }
            }
        }
        return {};
    }

    std::shared_ptr<ZLVBuilding> building;
};
