#pragma once

// A map widget shown with the library Off and moved out of offline (as once the library runs), for the
// tests of its layout states and map events: the handlers' operations lay out in any state. Points of
// interest stand on level 1 of building 10 of a hand-made site.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MapWidgetTestSupport.h"
#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/Zelvor.h"
#include "api/managers/ZLVPathSession.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVSite.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathSession.h"
#include "platform/ui/views/ZLVLayoutAnchor.h"
#include "support/HandMadeSites.h"
#include "support/PoiFixtures.h"
#include "support/UIToolkitFixture.h"
#include "tools/walk-simulator/SampleMall.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVLocationEventsHandler.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

namespace map_widget_test {

// Knows the user's location as the test sets it and does nothing else with it.
class KnownUserLocation : public ZLVLocationEventsHandler {
public:
    using ZLVLocationEventsHandler::ZLVLocationEventsHandler;
    void handleMapTrackingModeWith(const std::shared_ptr<ZLVCalculatedLocation>&) override {}
    void handleMapLevelChangeWith(const std::shared_ptr<ZLVCalculatedLocation>&) override {}
    void handleUserPinChangeWith(const std::shared_ptr<ZLVCalculatedLocation>&) override {}
    void handleLevelSelectorLevelChangeWith(const std::shared_ptr<ZLVCalculatedLocation>&) override {}
};

inline bool sameAnchor(const std::optional<ZLVLayoutAnchor>& a, const ZLVLayoutAnchor& b) {
    return a && a->item && b.item && *a->item == *b.item && a->attribute == b.attribute;
}

inline ZLVDrawerViewController* drawerOf(const std::shared_ptr<ZLVViewController>& screen) {
    return screen ? dynamic_cast<ZLVDrawerViewController*>(screen->parentViewController()) : nullptr;
}

// The titles of the popups over `host`, front last.
inline std::vector<std::string> popupTitlesOver(ZLVViewController& host) {
    std::vector<std::string> titles;
    for (const auto& popup : popupsOver(host)) {
        titles.push_back(popup->configuration() ? popup->configuration()->title.value_or("") : "");
    }
    return titles;
}

class MapWidgetLayoutFixture : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        ASSERT_EQ(Zelvor::shared()->state(), ZelvorStateOff);
    }
    void TearDown() override {
        widget.reset();
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }

    // The widget as the window's root, shown, its offline popup closed, in base.
    void show(std::shared_ptr<ZLVMapWidgetConfiguration> configuration =
                  ZLVMapWidgetConfiguration::defaultConfiguration()) {
        widget = ZLVMapWidgetViewController::initWithConfiguration(std::move(configuration));
        window->setRootViewController(widget);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        settle();
        for (const auto& popup : popupsOver(*widget)) {
            popup->hide(false);
        }
        settle();
        widget->setLayoutState(ZLVMapWidgetLayoutState::base());
        finishMoves();
    }
    // Lets the drawers' animated moves end on the loop's clock.
    void finishMoves() {
        settle();
        window->layoutIfNeeded();
        loop->advance(ZLVDrawerViewController::kMoveSeconds + 0.1);
        settle();
        window->layoutIfNeeded();
        settle();
    }
    std::shared_ptr<ZLVPoi> poi(const std::string& name, double latitude) const {
        auto record = PoiFixtures::make({name, "shop", latitude, 2.1705, 10, 1});
        sample_mall::Buildings buildings(siteRecord);
        record->populateLocation(buildings);
        return ZLVPoi::initWithPoi(record);
    }
    static std::shared_ptr<ZLVPath> path() {
        return ZLVPath::initWithPath(std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>()));
    }
    static std::shared_ptr<ZLVPathSession> session() {
        const auto internal = std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>());
        return ZLVPathSession::initWithCpp(std::make_shared<__ZLVPathSession>(
            nullptr, internal, __ZLVPathSession::Configurations{}, nullptr));
    }
    std::shared_ptr<ZLVLevel> cafeLevel(int32_t index) const {
        for (const auto& level : cafe->location()->level()->building()->levels()) {
            if (level->index() == index) {
                return level;
            }
        }
        ADD_FAILURE() << "no level " << index;
        return nullptr;
    }
    // Beside the cafe on the level of `index`, the records attached (the library being Off resolves no
    // identifiers).
    std::shared_ptr<ZLVCalculatedLocation> userOnLevel(int32_t index) const {
        const auto level = cafeLevel(index)->cppLevel();
        const auto building = level->getBuilding();
        const __ZLVLocation place(__ZLVGeoPoint(41.3804, 2.1704), building->getSite(), building, level);
        return ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
            __ZLVCalculatedLocation(
                place, __ZLVCalculatedLocationType::Indoor, __ZLVCalculatedLocationState::Active,
                __ZLVCalculatedLocation::Accuracy(3.0), __ZLVCalculatedLocation::Heading(0.0),
                __ZLVCalculatedLocation::HeadingAccuracy(0.1), __ZLVHeadingAccuracyClass::High));
    }
    // The widget hears the user at `location` (none: it knows no user location).
    void widgetKnowsUserAt(const std::shared_ptr<ZLVCalculatedLocation>& location) {
        const auto handler = std::make_shared<KnownUserLocation>(widget);
        if (location) {
            handler->handleLocationUpdate(location);
        }
        widget->setLocationEventsHandler(handler);
    }
    ZLVDrawerViewController* searchDrawer() const { return drawerOf(widget->searchViewController()); }
    const ZLVMapWidgetComponentContainerView& components() const { return *widget->componentContainerView(); }

    std::shared_ptr<__ZLVSite> siteRecord =
        hand_made_sites::makeSite(12, {{10, {41.3800, 2.1700, 41.3810, 2.1716}, {0, 1, 2}}});
    std::shared_ptr<ZLVPoi> cafe = poi("Cafe Uno", 41.3805);
    std::shared_ptr<ZLVPoi> shoes = poi("Shoe Box", 41.3806);
    std::shared_ptr<ZLVMapWidgetViewController> widget;
};

} // namespace map_widget_test
