// The map widget and its location handler while the library starts on the sample mall, and the
// threads of the library's news reaching them: a widget on screen before the start follows the user
// once the library runs; a location handler joins the position manager from the entry object's queue
// and the main thread at once; widgets go while the site manager's news reach them.
//
// In the program of the widget on a Running library that starts it, and stops it: the tests that begin
// with the library Off stop it first when an earlier one left it Running.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "../MapWidgetTestSupport.h"
#include "SampleMallWalkFixture.h"
#include "api/Zelvor.h"
#include "api/input/ZLVSensorDataSupplierInterface.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__Zelvor.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "platform/map/ZLVBaseMapView.h"
#include "support/SampleMallLibraryStart.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/map/ZLV3DUserAnnotationView.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/widget/ZLVLevelSelectorViewController.h"
#include "ui/widget/ZLVLocationEventsHandler.h"
#include "ui/widget/ZLVMapTrackingModeButton.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

namespace {

using map_widget_test::popupMessagesOver;

constexpr const char* kClient = "zelvor-widget-start-test";
constexpr const char* kSecret = "widget-start-secret";

class MapWidgetLibraryStartTest : public SampleMallWalkFixture {
protected:
    static void SetUpTestSuite() { startBackend(kClient, kSecret); }
    static void TearDownTestSuite() { stopLibraryAndBackend(); }

    double pinAlpha() const {
        const auto pin = widget->mapViewController()->mapView()->userLocationView();
        return pin ? pin->alpha() : -1.0;
    }
};

// Shown while Off (the generic popup, no location handler), the widget takes the start on screen: the
// handlers its appearance would have made, the popup gone and the map loaded; the walk is then tracked
// and the user's pin shown, without the widget being hidden and shown again.
TEST_F(MapWidgetLibraryStartTest, AWidgetShownWhileOffFollowsTheUserOnceTheLibraryRuns) {
    walk_simulator::RouteWalks routes(walkingMall());
    std::string title;
    const auto route = shopWalk(routes, title);
    ASSERT_TRUE(route.found);
    const walk_simulator::Walk& walk = route.walk;

    stopRunning();
    auto configuration = ZLVMapWidgetConfiguration::defaultConfiguration();
    configuration->setShouldFocusOnFirstUserLocation(true);
    widget = ZLVMapWidgetViewController::initWithConfiguration(configuration);
    widget->mapViewController()->mapView()->mapboxView()->setFollowsLoading(true);
    host = std::make_shared<ZLVViewController>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    widget->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
    host->presentViewController(widget, false);
    settle();
    window->layoutIfNeeded();
    ASSERT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::offline());
    ASSERT_EQ(popupMessagesOver(*widget).size(), 1u);
    ASSERT_FALSE(widget->locationEventsHandler());

    startRunning();
    settle();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::base());
    ASSERT_TRUE(widget->locationEventsHandler());
    EXPECT_TRUE(widget->pathEventsHandler());
    loop->advance(ZLVPopupView::kHideSeconds + 0.1);
    settle();
    EXPECT_TRUE(popupMessagesOver(*widget).empty()) << "the offline popup went";
    ASSERT_TRUE(pumpUntil([&] { return widget->mapViewController()->isMapFullyRendered(); }));

    building = Zelvor::shared()->siteManager()->buildingWithInternalIdentifier(sample_mall::kBuildingId);
    ASSERT_TRUE(building);
    widget->setBuilding(building);
    widget->setSite(building->site());

    // The first location: the user is detected in the building and tracked.
    userAt(walk.positionAt(0.0), walk.levelAt(0.0));
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);
    EXPECT_EQ(widget->mapTrackingModeButton()->currentState(),
              ZLVMapTrackingModeButtonState::locationTracking);
    const auto first = widget->locationEventsHandler()->currentUserLocation();
    ASSERT_TRUE(first);
    // Along the walk the tracking holds and the level selector marks the user's level.
    for (double t = 4.0; t <= walk.seconds; t += 4.0) {
        userAt(walk.positionAt(t), walk.levelAt(t));
        ASSERT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking) << t << " s";
        const auto userLevel = widget->levelSelectorViewController()->userLevel();
        ASSERT_TRUE(userLevel) << t << " s";
        ASSERT_EQ(userLevel->index(), walk.levelAt(t)) << t << " s";
    }
    // The map joined the library's managers when it ran: it shows the user's level, the pin on it.
    const auto last = widget->locationEventsHandler()->currentUserLocation();
    ASSERT_TRUE(last && last->level());
    const auto mapLevel = widget->mapViewController()->level();
    ASSERT_TRUE(mapLevel) << "the map shows no level";
    EXPECT_TRUE(mapLevel->isEqual(*last->level()));
    EXPECT_DOUBLE_EQ(pinAlpha(), 1.0);
    // And for a location without a level: shown, at the user's place.
    const auto outdoors = ZLVCalculatedLocation::initWithCoordinate(
        first->coordinate(), nullptr, ZLVCalculatedLocationTypeSatellite, ZLVCalculatedLocationStateCurrent,
        5.0, 0.0, 0.1, ZLVHeadingAccuracyClassNone);
    Zelvor::shared()->positionManager()->processExternalCalculatedLocation(outdoors);
    deliver();
    const auto shown = widget->locationEventsHandler()->currentDisplayingLocation();
    ASSERT_TRUE(shown);
    EXPECT_DOUBLE_EQ(shown->first, first->coordinate().latitude);
    EXPECT_DOUBLE_EQ(shown->second, first->coordinate().longitude);
    EXPECT_TRUE(widget->mapViewController()->mapView()->mapboxView()->showsUserLocation());
    EXPECT_DOUBLE_EQ(pinAlpha(), 1.0);
}

// A handler made while Off hears the library's states on the entry object's queue (no main loop
// installed, as in a program). The Running news makes it join the position manager there while the
// main thread joins too: it joins once and hears each location, and the main thread releases it.
TEST_F(MapWidgetLibraryStartTest, AHandlerJoinsThePositionManagerFromTheEntryQueueAndTheMainThread) {
    stopRunning();
    ZLVMainLoop::install(nullptr);
    auto handler = ZLVLocationEventsHandler::initWithMapWidget({});
    ZLVMainLoop::install(loop);
    startRunning();

    // Bursts of the news, each joined on the entry object's queue while the main thread joins as often.
    for (int round = 0; round < 5; ++round) {
        for (int news = 0; news < 200; ++news) {
            Zelvor::shared()->notifyAllListeners([](ZelvorStateChangeListener& listener) {
                listener.zelvorStateDidChangeTo(ZelvorStateRunning);
            });
        }
        for (int join = 0; join < 200; ++join) {
            handler->registerWithPositionManager();
        }
    }
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});

    building = Zelvor::shared()->siteManager()->buildingWithInternalIdentifier(sample_mall::kBuildingId);
    ASSERT_TRUE(building);
    const int32_t index = building->levels().front()->index();
    userAt({0.0, 0.0}, index);
    ASSERT_TRUE(handler->currentUserLocation());
    ASSERT_TRUE(handler->currentUserLocation()->level());
    EXPECT_EQ(handler->currentUserLocation()->level()->index(), index);
    handler.reset();
    Zelvor::shared()->notifyAllListeners(
        [](ZelvorStateChangeListener& listener) { listener.zelvorStateDidChangeTo(ZelvorStateRunning); });
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
}

// The site manager's news of a rebuild reach each widget's listener on the global queue while the main
// thread releases the widget.
TEST_F(MapWidgetLibraryStartTest, WidgetsGoWhileTheSiteManagersNewsReachThem) {
    startRunning();
    const auto sites = Zelvor::shared()->cpp()->getSiteBuildingManager();
    for (int round = 0; round < 10; ++round) {
        auto doomed = ZLVMapWidgetViewController::initWithConfiguration(
            ZLVMapWidgetConfiguration::mapOnlyConfiguration());
        for (int news = 0; news < 20; ++news) {
            sites->advertiseToAllListeners(
                [](const auto& listener) { listener->onSiteBuildingManagerDataChanged(); });
        }
        doomed.reset();
    }
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    settle();
}

} // namespace
