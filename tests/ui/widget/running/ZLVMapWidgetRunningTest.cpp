// The map widget with the library Running on the sample mall (the development backend serves its
// content, style and tiles), in a program of its own: one entry object per process. The first test makes
// a widget while the library is still Off and starts it; the others find it Running.
#include "api/managers/ZLVDataManager.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVSite.h"
#include "platform/ui/controls/ZLVCollectionView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/screens/ZLVSearchBar.h"
#include "ui/screens/ZLVSearchQueue.h"
#include "ui/screens/ZLVSearchResultTableViewCell.h"
#include "ui/widget/ZLVMapWidgetViewController.h"
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "../RunningSampleMallFixture.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../MapWidgetTestSupport.h"
#include "PictureStrip.h"
#include "api/ZLVConfiguration.h"
#include "api/ZLVDataManagerDelegate.h"
#include "api/ZLVDebugPositionSimulator.h"
#include "api/ZLVGeofenceManagerDelegate.h"
#include "api/ZLVMultiplatformPositioningHelper.h"
#include "api/ZLVSdkConfiguration.h"
#include "api/Zelvor.h"
#include "api/ZelvorDebug.h"
#include "api/input/ZLVSensorDataSupplierInterface.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVGeofenceManager.h"
#include "api/managers/ZLVPathSession.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVGeofence.h"
#include "api/model/ZLVGeofenceEvent.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVMappedBeacon.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVSite.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "ar/api/ZLVARController.h"
#include "ar/view/ZLVARViewController.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__Zelvor.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "engine/positioning/__ZLVPositionManager.h"
#include "platform/camera/ZLVCaptureDevice.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapAttributeValue.h"
#include "platform/map/ZLVMapFeature.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/network/ZLVReachability.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controllers/ZLVTabBarController.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/input/ZLVTouch.h"
#include "platform/ui/resources/ZLVImage.h"
#include "support/HandMadeSites.h"
#include "support/SampleMallLibraryStart.h"
#include "support/SampleMallTileShops.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/UIToolkitFixture.h"
#include "tools/dev-backend/DevelopmentBackend.h"
#include "tools/walk-simulator/RouteWalks.h"
#include "ui/kit/ZLVContentTableViewController.h"
#include "ui/kit/ZLVGeofenceContentViewModel.h"
#include "ui/kit/ZLVJoystickView.h"
#include "ui/kit/ZLVJoystickViewController.h"
#include "ui/kit/ZLVPathContentViewModel.h"
#include "ui/kit/ZLVPredefinedPopup.h"
#include "ui/kit/ZLVToastContainerView.h"
#include "ui/kit/ZLVToastView.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/map/ZLV3DUserAnnotationView.h"
#include "ui/map/ZLVMapEventsListener.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewCamera.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVArButton.h"
#include "ui/widget/ZLVArButtonEventsHandler.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVLevelSelectorViewController.h"
#include "ui/widget/ZLVLocationEventsHandler.h"
#include "ui/widget/ZLVMapEventsHandler.h"
#include "ui/widget/ZLVMapTrackingModeButton.h"
#include "ui/widget/ZLVMapTrackingModeEventsHandler.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetExitButton.h"

namespace {

using map_widget_test::popupMessagesOver;

constexpr const char* kClient = "zelvor-widget-running-test";
constexpr const char* kSecret = "widget-running-secret";

// Run-time overrides of the library's global configuration, withdrawn when it goes.
class GlobalArSwitch {
public:
    explicit GlobalArSwitch(bool enabled)
        : _manager(Zelvor::shared()->cpp()->getConfigurationManager()),
          _overrides(std::make_shared<__ZLVConfiguration>(true)) {
        EXPECT_TRUE(_overrides->getAugmentingRealityConfiguration()->setBoolean("isEnabled", enabled, false));
        _manager->updateRuntimeConfiguration(_overrides);
    }
    ~GlobalArSwitch() { _manager->withdrawRuntimeConfiguration(_overrides); }
    GlobalArSwitch(const GlobalArSwitch&) = delete;
    GlobalArSwitch& operator=(const GlobalArSwitch&) = delete;

private:
    const std::shared_ptr<__ZLVConfigurationManager> _manager;
    const std::shared_ptr<__ZLVConfiguration> _overrides;
};

// The geofence events the library hands its listeners, as "title type" lines.
class GeofenceEvents : public ZLVGeofenceManagerDelegate {
public:
    void onGeofenceManagerGeofenceEvent(const std::shared_ptr<ZLVGeofenceEvent>& event) override {
        std::lock_guard lock(_mutex);
        if (const auto geofence = event->geofence()) {
            _seen.push_back(geofence->title() + " " + std::to_string(event->type()));
        }
    }
    std::vector<std::string> seen() const {
        std::lock_guard lock(_mutex);
        return _seen;
    }

private:
    mutable std::mutex _mutex;
    std::vector<std::string> _seen;
};

class MapWidgetRunningTest : public RunningSampleMallFixture {
protected:
    static void SetUpTestSuite() { startBackend(kClient, kSecret); }
    static void TearDownTestSuite() { stopLibraryAndBackend(); }

    // A widget whose map draws as a real map would, once its style and tiles load.
    void make(std::shared_ptr<ZLVMapWidgetConfiguration> configuration) {
        widget = ZLVMapWidgetViewController::initWithConfiguration(std::move(configuration));
        widget->mapViewController()->mapView()->mapboxView()->setFollowsLoading(true);
    }
    // Shown in the window: presented over a plain root, pushed on a navigation controller whose bar
    // shows, or in a tab bar controller.
    enum class Shown { presented, pushed, inTab };
    void show(Shown how) {
        host = std::make_shared<ZLVViewController>();
        switch (how) {
        case Shown::presented:
            window->setRootViewController(host);
            break;
        case Shown::pushed: {
            auto navigation = std::make_shared<ZLVNavigationController>(host);
            window->setRootViewController(navigation);
            navigation->pushViewController(widget, false);
            break;
        }
        case Shown::inTab: {
            auto tabs = std::make_shared<ZLVTabBarController>();
            tabs->setViewControllers({widget});
            window->setRootViewController(tabs);
            break;
        }
        }
        window->makeKeyAndVisible();
        if (how == Shown::presented) {
            widget->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
            host->presentViewController(widget, false);
        }
        settle();
        window->layoutIfNeeded();
        settle();
    }

    // The mall's building and its level of `index`.
    static std::shared_ptr<ZLVBuilding> mall() {
        const auto sites = Zelvor::shared()->siteManager()->sites();
        return sites.empty() || sites.front()->buildings().empty() ? nullptr
                                                                   : sites.front()->buildings().front();
    }
    static std::shared_ptr<ZLVLevel> mallLevel(int32_t index) {
        const auto building = mall();
        for (const auto& level : building ? building->levels() : std::vector<std::shared_ptr<ZLVLevel>>{}) {
            if (level->index() == index) {
                return level;
            }
        }
        return nullptr;
    }
    // The widget with the joystick band in debug mode, shown on the mall's level 1.
    std::shared_ptr<ZLVJoystickViewController> showJoystickBand() {
        startRunning();
        make(ZLVMapWidgetConfiguration::defaultJoystickConfiguration());
        widget->setupJoystickForDegubMode();
        widget->setLevel(mallLevel(1));
        show(Shown::presented);
        return widget->joystick();
    }
    // The stick held at `at` (points in the stick's frame) for a second, then let go; returns the
    // simulator's coordinate once the next push has sent where it stopped.
    ZLVCoordinate holdStick(ZLVJoystickViewController& joystick, ZLVPoint at) {
        const auto stick = joystick.joystickView();
        auto finger = std::make_shared<ZLVTouch>(*stick, at);
        stick->touchesBegan({finger});
        loop->advance(1.0);
        finger->setPhase(ZLVTouch::Phase::ended);
        stick->touchesEnded({finger});
        loop->advance(ZLVDebugPositionSimulator::kDefaultSendingIntervalSeconds);
        return Zelvor::shared()->zelvorDebug()->positionSimulator()->coordinate();
    }
    // The level after `level` in its building's order (the first after the last): where UP goes.
    static std::shared_ptr<ZLVLevel> levelAbove(const ZLVLevel& level) {
        const auto levels =
            level.building() ? level.building()->levels() : std::vector<std::shared_ptr<ZLVLevel>>{};
        for (size_t at = 0; at < levels.size(); ++at) {
            if (levels[at]->isEqual(level)) {
                return levels[(at + 1) % levels.size()];
            }
        }
        return nullptr;
    }
    // The list a joystick button presented over the map (in a navigation controller), and its model.
    template <typename Model>
    std::pair<std::shared_ptr<ZLVContentTableViewController>, std::shared_ptr<Model>> presentedList() {
        settle();
        const auto navigation = std::dynamic_pointer_cast<ZLVNavigationController>(
            widget->mapViewController()->presentedViewController());
        const auto table =
            navigation
                ? std::dynamic_pointer_cast<ZLVContentTableViewController>(navigation->topViewController())
                : nullptr;
        return {table, table ? std::dynamic_pointer_cast<Model>(table->viewModel()) : nullptr};
    }
    // Pumps until the library publishes a location on `level` within 1e-9 degrees of `at` (anywhere on
    // the level without it).
    bool publishes(const std::shared_ptr<ZLVLevel>& level, std::optional<ZLVCoordinate> at = std::nullopt) {
        const auto positions = Zelvor::shared()->positionManager();
        return pumpUntil([&] {
            const auto location = positions->currentCalculatedLocation();
            const auto on = location ? location->level() : nullptr;
            if (!on || !level || !on->isEqual(*level)) {
                return false;
            }
            return !at || (std::abs(location->coordinate().latitude - at->latitude) < 1e-9 &&
                           std::abs(location->coordinate().longitude - at->longitude) < 1e-9);
        });
    }

    // The components of a corner, top to bottom.
    std::vector<const ZLVView*> corner(const ZLVMapWidgetComponentPlacement& placement) const {
        std::vector<const ZLVView*> views;
        if (const auto stack = widget->componentContainerView()->existingStack(placement)) {
            for (const auto& view : stack->arrangedSubviews()) {
                views.push_back(view.get());
            }
        }
        return views;
    }
    ZLVRect inWindow(const ZLVView& view) const { return view.convertRectToView(view.bounds(), nullptr); }

    TempFolder scratch;
};

TEST_F(MapWidgetRunningTest, AWidgetMadeOffMovesToBaseWhenTheLibraryRuns) {
    stopRunning();
    make(ZLVMapWidgetConfiguration::defaultConfiguration());
    show(Shown::presented);
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::offline);
    EXPECT_EQ(popupMessagesOver(*widget).size(), 1u);
    // A location handler made while Off: no position manager to join yet.
    const auto early = ZLVLocationEventsHandler::initWithMapWidget(widget);

    startRunning();
    settle();
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::base);

    // Once Running it hears the position facade.
    Zelvor::shared()->positionManager()->processExternalCalculatedLocation(
        ZLVCalculatedLocation::initWithCoordinate(
            {30.2939, 120.0741}, nullptr, ZLVCalculatedLocationTypeSatellite,
            ZLVCalculatedLocationStateCurrent, 5.0, 0.0, 0.1, ZLVHeadingAccuracyClassNone));
    Zelvor::shared()->cpp()->getPositionManager()->getQueue()->dispatchSync([] {});
    __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    settle();
    ASSERT_TRUE(early->currentUserLocation());
    EXPECT_DOUBLE_EQ(early->currentUserLocation()->coordinate().latitude, 30.2939);
}

TEST_F(MapWidgetRunningTest, DefaultConfigurationPresentedPlacesEachComponentInItsCorner) {
    startRunning();
    const GlobalArSwitch ar(true);
    make(ZLVMapWidgetConfiguration::defaultConfiguration());
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::base);
    show(Shown::presented);
    // Its constraints hold as they are: no broken constraint and no ambiguous layout on the way.
    for (const char* warning : {"layoutConflict", "layoutAmbiguous"}) {
        for (const auto& entry : ZLVUIRecorder::shared().entriesOfCall(warning)) {
            ADD_FAILURE() << warning << " " << entry.subject << " " << entry.detail;
        }
    }
    ASSERT_TRUE(widget->mapViewController()->isMapFullyRendered());
    EXPECT_TRUE(widget->locationEventsHandler()) << "made at the first appearance";
    EXPECT_TRUE(widget->pathEventsHandler());

    // The map fills the container, which fills the widget.
    const ZLVRect screen{0.0, 0.0, 390.0, 844.0};
    EXPECT_EQ(inWindow(*widget->containerView()), screen);
    EXPECT_EQ(inWindow(*widget->mapViewController()->view()), screen);

    const auto ar_ = widget->arButton();
    const auto tracking = widget->mapTrackingModeButton();
    const auto exit = widget->exitButton();
    const auto selector = widget->levelSelectorViewController();
    ASSERT_TRUE(ar_ && tracking && exit && selector);
    EXPECT_EQ(corner(ZLVMapWidgetComponentPlacement::bottomLeading()),
              std::vector<const ZLVView*>{tracking.get()});
    EXPECT_EQ(corner(ZLVMapWidgetComponentPlacement::bottomTrailing()),
              (std::vector<const ZLVView*>{selector->view().get(), ar_.get()}))
        << "the level selector above the AR button";
    EXPECT_EQ(selector->parentViewController(), widget.get());
    EXPECT_EQ(selector->expandableCoordinateSpace(),
              std::static_pointer_cast<ZLVView>(widget->componentContainerView()));
    EXPECT_EQ(corner(ZLVMapWidgetComponentPlacement::topTrailing()), std::vector<const ZLVView*>{exit.get()});
    EXPECT_TRUE(corner(ZLVMapWidgetComponentPlacement::topLeading()).empty());

    // 16 points inside the safe area at the top (47), 16 points above the collapsed search drawer (its
    // content, the bottom inset of 34 and the drawer's margin of 20) at the bottom.
    const auto search = widget->searchViewController();
    ASSERT_TRUE(search);
    auto* searchDrawer = dynamic_cast<ZLVDrawerViewController*>(search->parentViewController());
    ASSERT_NE(searchDrawer, nullptr);
    const auto collapsedContent = search->drawerContentHeight(*searchDrawer, ZLVDrawerState::collapsed);
    ASSERT_TRUE(collapsedContent);
    const double drawerTop = 844.0 - (*collapsedContent + 34.0 + 20.0);
    EXPECT_EQ(inWindow(*tracking), (ZLVRect{16.0, drawerTop - 16.0 - 48.0, 48.0, 48.0}));
    EXPECT_EQ(inWindow(*ar_), (ZLVRect{390.0 - 16.0 - 48.0, drawerTop - 16.0 - 48.0, 48.0, 48.0}));
    const ZLVRect selectorFrame = inWindow(*selector->view());
    EXPECT_DOUBLE_EQ(selectorFrame.maxX(), 390.0 - 16.0);
    EXPECT_LE(selectorFrame.maxY(), drawerTop - 16.0 - 48.0);
    const ZLVRect exitFrame = inWindow(*exit);
    EXPECT_DOUBLE_EQ(exitFrame.maxX(), 390.0 - 16.0);
    EXPECT_DOUBLE_EQ(exitFrame.origin.y, 47.0 + 16.0);
    EXPECT_GE(exitFrame.size.width, 50.0);
    EXPECT_DOUBLE_EQ(exitFrame.size.height, 40.0);

    EXPECT_TRUE(std::dynamic_pointer_cast<ZLVJoystickViewController>(widget->joystick()) == nullptr);
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("map-widget-presented", scratch)));
}

TEST_F(MapWidgetRunningTest, ExitButtonFollowsTheNavigationContextAndMapOnlyShowsOnlyIt) {
    startRunning();
    make(ZLVMapWidgetConfiguration::defaultConfiguration());
    show(Shown::pushed);
    ASSERT_TRUE(widget->exitButton());
    EXPECT_EQ(widget->exitButton()->superview(), nullptr) << "under a visible navigation bar";
    EXPECT_TRUE(widget->exitButtonEventsHandler()) << "kept with its handler";
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("map-widget-pushed", scratch)));
    widget.reset();

    make(ZLVMapWidgetConfiguration::defaultConfiguration());
    show(Shown::inTab);
    EXPECT_EQ(widget->exitButton()->superview(), nullptr) << "inside a tab bar controller";
    widget.reset();

    make(ZLVMapWidgetConfiguration::mapOnlyConfiguration());
    show(Shown::presented);
    ASSERT_TRUE(widget->exitButton());
    EXPECT_EQ(corner(ZLVMapWidgetComponentPlacement::topTrailing()),
              std::vector<const ZLVView*>{widget->exitButton().get()});
    for (const auto* placement :
         {&ZLVMapWidgetComponentPlacement::topLeading(), &ZLVMapWidgetComponentPlacement::bottomLeading(),
          &ZLVMapWidgetComponentPlacement::bottomTrailing()}) {
        EXPECT_TRUE(corner(*placement).empty());
    }
    EXPECT_FALSE(widget->searchViewController());
}

TEST_F(MapWidgetRunningTest, WithoutLibraryArOrLocationTheirButtonsAreNotPlaced) {
    startRunning();
    {
        const GlobalArSwitch ar(false);
        make(ZLVMapWidgetConfiguration::defaultConfiguration());
        show(Shown::presented);
        ASSERT_TRUE(widget->levelSelectorViewController());
        EXPECT_EQ(corner(ZLVMapWidgetComponentPlacement::bottomTrailing()),
                  std::vector<const ZLVView*>{widget->levelSelectorViewController()->view().get()})
            << "the level selector stands alone without the AR button";
        if (const auto button = widget->arButton()) {
            EXPECT_EQ(button->superview(), nullptr);
        }
        widget.reset();
    }
    const GlobalArSwitch ar(true);
    auto configuration = ZLVMapWidgetConfiguration::defaultConfiguration();
    configuration->setIsLocationEnabled(false);
    make(configuration);
    show(Shown::presented);
    ASSERT_TRUE(widget->mapTrackingModeButton()) << "made, as its switch asks";
    EXPECT_EQ(widget->mapTrackingModeButton()->superview(), nullptr);
    EXPECT_TRUE(corner(ZLVMapWidgetComponentPlacement::bottomLeading()).empty());
    ASSERT_TRUE(widget->levelSelectorViewController());
    EXPECT_EQ(corner(ZLVMapWidgetComponentPlacement::bottomTrailing()),
              std::vector<const ZLVView*>{widget->levelSelectorViewController()->view().get()})
        << "no AR without location; the level selector stays";
}

TEST_F(MapWidgetRunningTest, JoystickPresetLeavesABandOf100PointsAboveTheBottomSafeArea) {
    startRunning();
    make(ZLVMapWidgetConfiguration::defaultJoystickConfiguration());
    widget->setupJoystickForDegubMode();
    show(Shown::presented);
    const auto joystick = widget->joystick();
    ASSERT_TRUE(joystick);
    EXPECT_TRUE(joystick->debugModeEnabled());
    EXPECT_EQ(joystick->datasource().get(), static_cast<ZLVJoystickDataSource*>(widget.get()));
    EXPECT_EQ(joystick->parentViewController(), widget.get());
    const double bottom = 844.0 - 34.0;
    EXPECT_EQ(inWindow(*joystick->view()), (ZLVRect{0.0, bottom - 100.0, 390.0, 100.0}));
    EXPECT_EQ(inWindow(*widget->containerView()), (ZLVRect{0.0, 0.0, 390.0, bottom - 100.0}));
    EXPECT_EQ(inWindow(*widget->mapViewController()->view()), inWindow(*widget->containerView()));
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("map-widget-joystick-band", scratch)));
    EXPECT_EQ(imagesWithoutPixels(window->dumpTree(),
                                  {"js-button", "js-analogue-background", "js-analogue-handle"}),
              std::vector<std::string>{});
}

// The stick and the level buttons drive the library's published position (the simulator pushes it as an
// external location); the map's puck and the level selector follow that position once the widget's
// location events reach them.
TEST_F(MapWidgetRunningTest, JoystickBandMovesThePublishedPositionAndItsLevelButtonsChangeItsLevel) {
    const auto joystick = showJoystickBand();
    ASSERT_TRUE(joystick);
    const auto ground = mallLevel(1);
    ASSERT_TRUE(ground);
    const auto simulator = Zelvor::shared()->zelvorDebug()->positionSimulator();
    joystick->controlButtonTapped(ZLVJoystickViewController::reset);
    const ZLVCoordinate start = simulator->coordinate();
    ASSERT_TRUE(publishes(ground, start)) << "the centre of the mall";

    // Held at the top right for a second, then let go; the next push sends where it stopped.
    const ZLVCoordinate moved = holdStick(*joystick, {1000, -1000});
    EXPECT_GT(moved.latitude, start.latitude) << "north";
    EXPECT_GT(moved.longitude, start.longitude) << "east";
    EXPECT_TRUE(publishes(ground, moved));

    // UP takes the next level of the building's order, DW comes back.
    const auto up = levelAbove(*ground);
    ASSERT_TRUE(up);
    joystick->controlButtonTapped(ZLVJoystickViewController::up);
    EXPECT_TRUE(publishes(up, moved)) << up->index();
    joystick->controlButtonTapped(ZLVJoystickViewController::down);
    EXPECT_TRUE(publishes(ground, moved));
    simulator->stopExternalLocationProcessing();
}

// What the user sees of the stick and the level buttons: the map's puck goes where the stick moved the
// simulated position, and a level button takes the map and the level selector to the new level.
TEST_F(MapWidgetRunningTest, TheJoystickMovesThePuckAndItsLevelButtonsTakeTheSelectorAlong) {
    startRunning();
    make(ZLVMapWidgetConfiguration::defaultJoystickConfiguration());
    widget->setupJoystickForDegubMode();
    const auto building = mall();
    const auto ground = mallLevel(1);
    ASSERT_TRUE(building && ground);
    widget->setBuilding(building);
    widget->setSite(building->site());
    widget->setLevel(ground);
    show(Shown::presented);
    const auto map = widget->mapViewController();
    ASSERT_TRUE(map->isMapFullyRendered());
    map->setLevel(ground, false);
    settle();
    const auto joystick = widget->joystick();
    const auto selector = widget->levelSelectorViewController();
    ASSERT_TRUE(joystick && selector);
    const auto mapView = map->mapView();
    const auto puckAt = [&](const ZLVCoordinate& at) {
        const auto fix = mapView->lastLocationUpdate();
        const auto puck = mapView->userLocationView();
        return fix && puck && puck->alpha() == 1.0 && std::abs(fix->latitude - at.latitude) < 1e-9 &&
               std::abs(fix->longitude - at.longitude) < 1e-9;
    };
    const auto index = [](const std::shared_ptr<ZLVLevel>& level) {
        return level ? std::optional(level->index()) : std::nullopt;
    };

    // The first simulated position, at the centre of the mall, is the user found: the map tracks it.
    const auto simulator = Zelvor::shared()->zelvorDebug()->positionSimulator();
    joystick->controlButtonTapped(ZLVJoystickViewController::reset);
    const ZLVCoordinate start = simulator->coordinate();
    ASSERT_TRUE(publishes(ground, start));
    // The position reaches the widget on the library's queue, after the facade has it.
    EXPECT_TRUE(pumpUntil([&] { return puckAt(start); }));
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);

    // Held to the left and down for a second: the puck follows to the south-west.
    const ZLVCoordinate moved = holdStick(*joystick, {-1000, 1000});
    ASSERT_LT(moved.latitude, start.latitude) << "south";
    ASSERT_LT(moved.longitude, start.longitude) << "west";
    ASSERT_TRUE(publishes(ground, moved));
    EXPECT_TRUE(pumpUntil([&] { return puckAt(moved); }));

    // UP: the map shows the next level, the selector selects and marks it, and the puck stays in view
    // there; DW brings all three back.
    const auto up = levelAbove(*ground);
    ASSERT_TRUE(up);
    for (const auto& [button, level] :
         {std::pair{ZLVJoystickViewController::up, up}, std::pair{ZLVJoystickViewController::down, ground}}) {
        SCOPED_TRACE(level->index());
        joystick->controlButtonTapped(button);
        ASSERT_TRUE(publishes(level, moved));
        pumpUntil([&] {
            return index(map->level()) == level->index() &&
                   index(selector->selectedLevel()) == level->index() && puckAt(moved);
        });
        EXPECT_EQ(index(map->level()), level->index());
        EXPECT_EQ(index(selector->selectedLevel()), level->index());
        EXPECT_EQ(index(selector->userLevel()), level->index());
        EXPECT_TRUE(puckAt(moved));
    }
    simulator->stopExternalLocationProcessing();
}

TEST_F(MapWidgetRunningTest, APathRowStartsGuidanceToItsLevelFromABeaconTheSimulatorSendsFrom) {
    const auto joystick = showJoystickBand();
    ASSERT_TRUE(joystick);
    joystick->controlButtonTapped(ZLVJoystickViewController::paths);
    const auto [table, model] = presentedList<ZLVPathContentViewModel>();
    ASSERT_TRUE(table && model);
    size_t row = 0;
    while (row < model->levels().size() && model->levels()[row]->index() != 2) {
        ++row;
    }
    ASSERT_LT(row, model->levels().size()) << "a row for level 2";

    table->loadViewIfNeeded();
    ASSERT_TRUE(table->tableView()->simulateSelectRowAtIndexPath({0, row}));
    settle();
    const ZLVMapWidgetLayoutState state = widget->layoutState();
    ASSERT_EQ(state.value(), ZLVMapWidgetLayoutState::Case::pathFinding);
    ASSERT_TRUE(state.pathSession());
    // The simulator sends from one of the shown level's beacons.
    const auto simulator = Zelvor::shared()->zelvorDebug()->positionSimulator();
    bool fromABeacon = false;
    for (const auto& beacon : Zelvor::shared()->siteManager()->mappedBeaconsForLevel(mallLevel(1))) {
        const ZLVCoordinate at = beacon->location()->coordinate();
        fromABeacon = fromABeacon || (at.latitude == simulator->coordinate().latitude &&
                                      at.longitude == simulator->coordinate().longitude);
    }
    EXPECT_TRUE(fromABeacon);
    EXPECT_TRUE(simulator->timer()) << "sending";
    loop->advance(1.0); // the list's dismissal runs its animation
    settle();
    EXPECT_FALSE(widget->mapViewController()->presentedViewController()) << "the list closed";
    // The guidance and the simulated position go, so the next tests find no route running.
    state.pathSession()->abort();
    simulator->stopExternalLocationProcessing();
    EXPECT_TRUE(pumpUntil([] { return !Zelvor::shared()->arController()->isARReady(); }));
}

// A level geofence's Enter row places the simulator inside it on its level; the library's geofence checker
// sees the simulated positions and tells its listeners. (The mall's configuration switches global
// geofencing off, so a global row's region crossing is dropped by the library, as configured.)
TEST_F(MapWidgetRunningTest, AGeofenceRowsEnterInTheJoystickBandsListReachesAGeofenceListener) {
    const auto joystick = showJoystickBand();
    ASSERT_TRUE(joystick);
    const auto listener = std::make_shared<GeofenceEvents>();
    Zelvor::shared()->geofenceManager()->addListener(listener);
    // The list shows the site's geofences as stored when it is first drawn: the site's content first.
    const int32_t site = mall()->site()->internalIdentifier();
    Zelvor::shared()->dataManager()->loadDataForSite(site, true);
    ASSERT_TRUE(
        pumpUntil([&] { return !Zelvor::shared()->geofenceManager()->getLevelGeofences(site).empty(); }));
    joystick->controlButtonTapped(ZLVJoystickViewController::geofences);
    const auto [table, model] = presentedList<ZLVGeofenceContentViewModel>();
    ASSERT_TRUE(table && model);

    // The rows: each global geofence's entry and exit, then each level geofence's. The first level
    // geofence of level 1 is entered.
    const auto& global = model->globalGeofences();
    const auto& level = model->levelGeofences();
    size_t at = 0;
    while (at < level.size() && !(level[at]->location() && level[at]->location()->level() &&
                                  level[at]->location()->level()->index() == 1)) {
        ++at;
    }
    ASSERT_LT(at, level.size()) << "a geofence on level 1 whose location names its level";
    const std::string entered = level[at]->title() + " " + std::to_string(ZLVGeofenceEventTypeEnter);
    table->loadViewIfNeeded();
    ASSERT_TRUE(table->tableView()->simulateSelectRowAtIndexPath({0, 2 * (global.size() + at)}));
    EXPECT_TRUE(pumpUntil([&] {
        for (const auto& seen : listener->seen()) {
            if (seen == entered) {
                return true;
            }
        }
        return false;
    })) << entered;
    EXPECT_TRUE(widget->mapViewController()->presentedViewController()) << "the list stays";
    Zelvor::shared()->zelvorDebug()->stopAllSimulations();
    Zelvor::shared()->geofenceManager()->removeListener(listener);
}

TEST_F(MapWidgetRunningTest, ActionButtonsWaitForTheMapAndRetryChoosesWhatToLoad) {
    startRunning();
    make(ZLVMapWidgetConfiguration::defaultConfiguration());
    const auto poi = std::shared_ptr<ZLVPoi>();
    const auto details = std::make_shared<ZLVPoiDetailViewController>(
        poi, ZLVPoiLocationDetailsActionButtonStyle::directions, true);
    const auto summary = std::make_shared<ZLVRouteSummaryViewController>(poi, nullptr);
    // Given after the view loaded: laying out the base state at loading takes such screens down.
    widget->loadViewIfNeeded();
    widget->setPoiDetailViewController(details);
    widget->setRouteSummaryViewController(summary);
    const auto& mapView = widget->mapViewController()->mapView();
    ASSERT_FALSE(mapView->isMapFullyRendered());
    widget->updateActionButtons();
    EXPECT_FALSE(details->locationDetailsView()->actionButton()->isEnabled());
    EXPECT_FALSE(summary->locationDetailsView()->actionButton()->isEnabled());

    // Usable addresses, not rendered yet: the style loads again, waiting for the tiles.
    ASSERT_TRUE(mapView->hasUsableStyleAddresses());
    mapView->stopLoadingTimeOut();
    EXPECT_TRUE(widget->retryMapLoading());
    EXPECT_EQ(mapView->currentLoadingReason(), ZLVMapViewLoadingReason::tiles);

    show(Shown::presented);
    ASSERT_TRUE(mapView->isMapFullyRendered());
    widget->updateActionButtons();
    EXPECT_TRUE(details->locationDetailsView()->actionButton()->isEnabled());
    EXPECT_TRUE(summary->locationDetailsView()->actionButton()->isEnabled());
    EXPECT_DOUBLE_EQ(details->locationDetailsView()->actionButton()->alpha(), 1.0);

    // Rendered: nothing to retry.
    mapView->stopLoadingTimeOut();
    EXPECT_TRUE(widget->retryMapLoading());
    EXPECT_FALSE(mapView->hasLoadingTimeOut());
}

TEST_F(MapWidgetRunningTest, ArButtonAsksForTheCameraAndAGrantOpensTheArScreenFullScreen) {
    startRunning();
    const GlobalArSwitch ar(true);
    make(ZLVMapWidgetConfiguration::defaultConfiguration());
    show(Shown::presented);
    const auto button = widget->arButton();
    ASSERT_TRUE(button && button->superview());
    ASSERT_TRUE(Zelvor::shared()->arController());
    ASSERT_FALSE(Zelvor::shared()->arController()->isARReady());

    // The button itself: not ready yet.
    ASSERT_TRUE(button->simulateTap());
    settle();
    EXPECT_EQ(popupMessagesOver(*widget),
              std::vector{ZLVPredefinedPopup(ZLVPredefinedPopup::arNotReady).message().value_or("")});
    map_widget_test::popupsOver(*widget).front()->hide(false);
    settle();

    // Ready, the camera never asked: asked, and the grant opens the AR screen.
    ASSERT_EQ(Zelvor::shared()->permissionManager()->cameraAuthorizationStatus(),
              ZLVCaptureDevice::notDetermined);
    ZLVCaptureDevice::setRequestAnswer(true);
    const auto handler = widget->arButtonEventsHandler();
    handler->arButtonDidTap(*button, true);
    EXPECT_FALSE(widget->presentedViewController()) << "not before the answer";
    ZLVCaptureDevice::drainCompletions();
    settle();
    loop->advance(1);
    const auto presented = std::dynamic_pointer_cast<ZLVARViewController>(widget->presentedViewController());
    ASSERT_TRUE(presented);
    EXPECT_EQ(presented->modalPresentationStyle(), ZLVModalPresentationStyle::fullScreen);
    EXPECT_EQ(presented->appearance(), ZLVViewController::Appearance::appeared);
    EXPECT_FALSE(handler->shouldPresentArOnPermissionGranted());
    presented->dismissViewControllerAnimated(false);
    settle();

    // Authorised now: a tap opens it at once.
    handler->arButtonDidTap(*button, true);
    settle();
    EXPECT_TRUE(std::dynamic_pointer_cast<ZLVARViewController>(widget->presentedViewController()));
    ZLVCaptureDevice::resetSystem();
}

// End to end on the mall: a tap on a shop's symbol opens its details (highlighted on the map, the details
// drawer sliding from closed to collapsed, the bottom components riding on it); a tap on the map returns
// to the search.
TEST_F(MapWidgetRunningTest, ATapOnAShopsSymbolShowsItsDetailsAndATapOnTheMapReturnsToSearch) {
    startRunning();
    make(ZLVMapWidgetConfiguration::defaultConfiguration());
    show(Shown::presented);
    ASSERT_TRUE(widget->mapViewController()->isMapFullyRendered());
    ASSERT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::base());
    // Over the mall, the building in focus gives the widget and the map a level.
    const auto& mapView = widget->mapViewController()->mapView();
    const auto anyShop = sampleMallTileShops(1, 10);
    ASSERT_FALSE(anyShop.empty());
    mapView->mapboxView()->setCenterCoordinate({anyShop.front().latitude, anyShop.front().longitude}, 19, 0,
                                               false);
    settle();
    loop->advance(1);
    settle();
    const auto displayed = widget->mapViewController()->level();
    ASSERT_TRUE(displayed);
    ASSERT_TRUE(widget->level() && widget->level()->isEqual(*displayed));
    const auto shops = sampleMallTileShops(displayed->index(), displayed->building()->internalIdentifier());
    ASSERT_FALSE(shops.empty());
    const SampleMallTileShop& shop = shops.front();
    const ZLVLocationCoordinate2D at{shop.latitude, shop.longitude};
    mapView->mapboxView()->setCenterCoordinate(at, 20, 0, false);
    settle();
    loop->advance(1);
    settle();

    ASSERT_TRUE(mapView->tapGestureRecognizer()->simulateTapAtLocation(
        mapView->mapboxView()->convertCoordinateToPoint(at)));
    settle();
    ASSERT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::poiDetails);
    EXPECT_EQ(widget->layoutState().poi()->title(), shop.name);
    const auto selected = std::dynamic_pointer_cast<ZLVMapShapeSource>(
        mapView->mapboxView()->style()->sourceWithIdentifier("source_selected_zlv"));
    ASSERT_TRUE(selected && selected->shape());
    EXPECT_EQ(selected->shape()->attribute("name"), ZLVMapAttributeValue(shop.name));

    const auto details = widget->poiDetailViewController();
    ASSERT_TRUE(details);
    auto* drawer = dynamic_cast<ZLVDrawerViewController*>(details->parentViewController());
    ASSERT_NE(drawer, nullptr);
    // It slid in from closed (the layout-state tests follow that move).
    loop->advance(ZLVDrawerViewController::kMoveSeconds + 0.1);
    settle();
    window->layoutIfNeeded();
    EXPECT_EQ(drawer->currentState(), ZLVDrawerState::collapsed);
    // The bottom corners sit right above the drawer; the collapsed details leave the tracking button
    // out of them (the exit button alone shows), so its corner's stack is what sits there.
    const auto tracking = widget->mapTrackingModeButton();
    ASSERT_TRUE(tracking && tracking->superview());
    EXPECT_TRUE(tracking->isHidden());
    const ZLVRect drawerFrame = inWindow(*drawer->view());
    EXPECT_NEAR(drawerFrame.origin.y,
                844.0 - (*details->drawerContentHeight(*drawer, ZLVDrawerState::collapsed) + 34.0 + 20.0),
                0.5);
    const ZLVRect corner = inWindow(*tracking->superview());
    EXPECT_LE(corner.origin.y + corner.size.height, drawerFrame.origin.y + 0.5);
    EXPECT_GT(corner.origin.y + corner.size.height, drawerFrame.origin.y - 40.0);
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("map-widget-poi-details", scratch)));

    // A tap on the empty map, away from every symbol: back to the search.
    mapView->mapboxView()->setCenterCoordinate(at, 16, 0, false);
    settle();
    ASSERT_TRUE(mapView->tapGestureRecognizer()->simulateTapAtLocation({5.0, 200.0}));
    settle();
    loop->advance(ZLVDrawerViewController::kMoveSeconds + 0.1);
    settle();
    EXPECT_EQ(widget->layoutState(), ZLVMapWidgetLayoutState::base());
    EXPECT_FALSE(widget->poiDetailViewController());
    EXPECT_EQ(widget->mapViewController()->highlightedPoi(), nullptr);
    EXPECT_EQ(mapView->accessibilityValue(), "map-widget-map-view-unhighlight-marker");
}

// The search screen in a drawer over the running library's POI facade on the sample mall: the first
// letters of a shop list it first, with its level and building; the mall's one building hides the filter.
TEST_F(MapWidgetRunningTest, SearchScreenInADrawerListsAShopByItsFirstLetters) {
    startRunning();
    const auto sites = Zelvor::shared()->siteManager()->sites();
    ASSERT_FALSE(sites.empty());
    const auto mall = sites.front();
    // The mall's content, as the widget loads it for the site it shows.
    Zelvor::shared()->dataManager()->loadDataForSite(mall->internalIdentifier(), true);
    host = std::make_shared<ZLVViewController>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    const auto search = ZLVSearchViewController::instantiateFromStoryboard();
    search->loadViewIfNeeded();
    const auto drawer = std::make_shared<ZLVDrawerViewController>();
    drawer->embedChild(search, search->tableView(), search->searchTextField());
    drawer->addToParent(*host, false);
    search->setSite(mall);
    window->layoutIfNeeded();
    settle();
    drawer->moveToState(ZLVDrawerState::expanded, false);
    EXPECT_EQ(search->tableView()->alpha(), 1.0);
    EXPECT_EQ(search->collectionView()->numberOfItemsInSection(0), mall->buildings().size() + 1);
    if (mall->buildings().size() < 2) {
        EXPECT_EQ(search->collectionViewContainerHeightConstraint()->constant(), 8.0);
    }

    ASSERT_TRUE(search->searchTextField()->becomeFirstResponder());
    for (const char* letter : {"k", "e", "n", "d"}) {
        search->searchTextField()->simulateTyping(letter);
    }
    loop->advance(ZLVSearchViewController::kSearchDelaySeconds);
    // The mall's points of interest load in the background after Running; their arrival repeats the
    // search (the content change reaches the screen on the library's queue).
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    do {
        search->searchQueue()->waitUntilAllOperationsAreFinished();
        settle();
        if (search->searchResults() || std::chrono::steady_clock::now() > deadline) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    } while (true);
    window->layoutIfNeeded();
    EXPECT_EQ(search->searchText(), "kend");
    const auto table = search->tableView();
    ASSERT_TRUE(search->searchResults())
        << "no content for the mall: " << Zelvor::shared()->poiManager()->hasContentForSite(mall) << " "
        << (search->searchResultsSupplier() != nullptr) << " " << mall->internalIdentifier();
    ASSERT_GT(table->numberOfSections(), 0u) << search->searchResults()->getPoiList().size();
    const auto first = std::dynamic_pointer_cast<ZLVSearchResultTableViewCell>(
        search->tableViewCellForRowAtIndexPath(*table, ZLVIndexPath{0, 0}));
    ASSERT_TRUE(first);
    EXPECT_EQ(first->titleLabel()->text(), "kendeji");
    const std::string location = first->subtitleLabel2()->text().value_or("");
    EXPECT_NE(location.find(mall->buildings().front()->title()), std::string::npos) << location;
    EXPECT_NE(location.find(mall->title()), std::string::npos) << location;

    // Pictures for people: the drawer with a result of several groups, one group expanded, and the
    // empty state. The content is in now: each search ends on the screen's queue.
    const auto searchFor = [&](const std::string& text) {
        const auto field = search->searchTextField();
        field->simulateReplaceCharactersInRange({0, field->text().size()}, text);
        loop->advance(ZLVSearchViewController::kSearchDelaySeconds);
        search->searchQueue()->waitUntilAllOperationsAreFinished();
        settle();
        window->layoutIfNeeded();
    };
    searchFor("star");
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("search-results", scratch)));
    EXPECT_EQ(imagesWithoutPixels(window->dumpTree(), {"search-icon"}), std::vector<std::string>{});
    size_t group = 0;
    while (group < table->numberOfSections() &&
           search->tableViewHeightForFooterInSection(*table, group).value_or(0.0) == 0.0) {
        ++group;
    }
    ASSERT_LT(group, table->numberOfSections()) << "a group of several points of interest";
    search->didTapFooterInSection(static_cast<int64_t>(group));
    window->layoutIfNeeded();
    EXPECT_GT(table->numberOfRowsInSection(group), 1u);
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("search-group-expanded", scratch)));
    searchFor("qqqq");
    EXPECT_EQ(table->numberOfSections(), 0u);
    EXPECT_FALSE(search->noResultsLabel()->isHidden()) << "\"No results found\"";
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("search-empty", scratch)));
}

} // namespace

// --- Following the user: a walk along one of the library's own routes, pushed through the position
// facade as calculated locations.

namespace {

const walk_simulator::Mall& walkingMall() {
    static const walk_simulator::Mall instance;
    return instance;
}

} // namespace

class MapWidgetTrackingTest : public MapWidgetRunningTest {
protected:
    // A widget showing the mall's building on the walk's first level, its map rendered.
    void showMall(int32_t levelIndex, bool focus = true) {
        startRunning();
        const GlobalArSwitch ar(false);
        auto configuration = ZLVMapWidgetConfiguration::defaultConfiguration();
        configuration->setShouldFocusOnFirstUserLocation(focus);
        make(configuration);
        building = Zelvor::shared()->siteManager()->buildingWithInternalIdentifier(sample_mall::kBuildingId);
        ASSERT_TRUE(building);
        widget->setBuilding(building);
        widget->setSite(building->site());
        show(Shown::presented);
        ASSERT_TRUE(widget->mapViewController()->isMapFullyRendered());
        widget->mapViewController()->setLevel(levelOf(levelIndex), false);
        settle();
        ASSERT_TRUE(widget->locationEventsHandler());
        ASSERT_TRUE(widget->levelSelectorViewController());
    }
    std::shared_ptr<ZLVLevel> levelOf(int32_t index) const {
        return RunningSampleMallFixture::levelOf(*building, index);
    }
    // A calculated location of the mall at a point of the walk's planar frame.
    std::shared_ptr<ZLVCalculatedLocation>
    at(const __ZLVPoint& point, int32_t levelIndex,
       __ZLVCalculatedLocationState state = __ZLVCalculatedLocationState::Active,
       double heading = 0.5) const {
        const auto level = levelOf(levelIndex);
        const __ZLVLocation location(
            __ZLVConversionHelper::toExternalCoordinates(point, walkingMall().reference()),
            building->site()->cppSite(), building->cppBuilding(), level->cppLevel());
        return ZLVMultiplatformPositioningHelper::calculatedLocationFromMultiplatformCalculatedLocation(
            __ZLVCalculatedLocation(
                location, __ZLVCalculatedLocationType::Indoor, state, __ZLVCalculatedLocation::Accuracy(2.0),
                __ZLVCalculatedLocation::Heading(heading), __ZLVCalculatedLocation::HeadingAccuracy(0.1),
                __ZLVHeadingAccuracyClass::High));
    }
    // Through the position facade, its listeners' queue and the hop to the main thread.
    void push(const std::shared_ptr<ZLVCalculatedLocation>& location) {
        Zelvor::shared()->positionManager()->processExternalCalculatedLocation(location);
        Zelvor::shared()->cpp()->getPositionManager()->getQueue()->dispatchSync([] {});
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        settle();
    }
    std::string lastToast() const {
        const auto toast = widget->componentContainerView()->toastContainerView()->lastShown();
        return toast ? toast->label()->text().value_or("") : "";
    }
    double pinAlpha() const {
        const auto pin = widget->mapViewController()->mapView()->userLocationView();
        return pin ? pin->alpha() : -1.0;
    }
    std::optional<int32_t> selectedIndex() const {
        const auto level = widget->levelSelectorViewController()->selectedLevel();
        return level ? std::optional(level->index()) : std::nullopt;
    }
    std::optional<int32_t> userIndex() const {
        const auto level = widget->levelSelectorViewController()->userLevel();
        return level ? std::optional(level->index()) : std::nullopt;
    }
    ZLVMapTrackingModeButtonState buttonState() const {
        return widget->mapTrackingModeButton()->currentState();
    }
    void tapTrackingButton() {
        widget->mapTrackingModeButton()->sendActionsForControlEvents(ZLVControl::Events::touchUpInside);
        settle();
    }

    // A walk between two shops on different levels that climbs the stairs.
    static const walk_simulator::RouteWalk& stairsWalk() {
        static const walk_simulator::RouteWalk found = findStairsWalk();
        return found;
    }
    static walk_simulator::RouteWalk findStairsWalk() {
        walk_simulator::RouteWalks routes(walkingMall());
        std::vector<__ZLVLocation> shops;
        for (const __ZLVPoi& poi : routes.routing().pois) {
            if (poi.getTypeCode() == "shop") {
                shops.push_back(poi.getLocation());
            }
        }
        for (const auto& from : shops) {
            for (const auto& to : shops) {
                if (from.getLevelIndex() == to.getLevelIndex()) {
                    continue;
                }
                auto walk = routes.walk(3, from, to);
                if (walk.found && walk.walk.levelChanges.size() == 1 &&
                    walk.walk.levelChanges.front().kind == walk_simulator::PortalKind::Stairs) {
                    return walk;
                }
            }
        }
        ADD_FAILURE() << "no walk by the stairs between two shops";
        return {};
    }

    std::shared_ptr<ZLVBuilding> building;
};

// The first counted location focuses the map on the user and starts location tracking; the selector
// marks and selects the user's level and follows the walk up the stairs, as does the map.
TEST_F(MapWidgetTrackingTest, AWalkUpTheStairsIsTrackedAndTheSelectorFollowsTheUsersLevel) {
    const auto& route = stairsWalk();
    ASSERT_TRUE(route.found);
    const auto& walk = route.walk;
    const auto& change = walk.levelChanges.front();
    showMall(walk.level);
    EXPECT_EQ(buttonState(), ZLVMapTrackingModeButtonState::notAvailable);

    push(at(walk.positionAt(0.0), walk.levelAt(0.0)));
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);
    EXPECT_EQ(buttonState(), ZLVMapTrackingModeButtonState::locationTracking);
    EXPECT_EQ(lastToast(), "Location Tracking");
    EXPECT_EQ(selectedIndex(), walk.level);
    EXPECT_EQ(userIndex(), walk.level);
    const auto user = widget->locationEventsHandler()->currentUserLocation();
    ASSERT_TRUE(user);
    loop->advance(1.0);
    const auto centre = widget->mapViewController()->mapView()->mapboxView()->centerCoordinate();
    EXPECT_NEAR(centre.latitude, user->coordinate().latitude, 1e-6) << "the map scrolled to the user";
    EXPECT_NEAR(centre.longitude, user->coordinate().longitude, 1e-6);
    EXPECT_DOUBLE_EQ(pinAlpha(), 1.0);
    // Pictures for people along the walk: the puck, the selector and the mode button.
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("map-widget-tracking-start", scratch)));
    EXPECT_EQ(imagesWithoutPixels(window->dumpTree(), {"map-tracking-mode-location-tracking"}),
              std::vector<std::string>{});

    // Along the walk, a location every 4 s and every second about the climb: before it the user's
    // level, after it the new one.
    for (double t = 1.0; t <= walk.seconds;
         t += (t > change.timeIn - 3.0 && t < change.timeOut + 3.0) ? 1.0 : 4.0) {
        push(at(walk.positionAt(t), walk.levelAt(t)));
        const int32_t level = walk.levelAt(t);
        ASSERT_EQ(userIndex(), level)
            << t << " s, " << widget->locationEventsHandler()->currentUserLocation()->description();
        ASSERT_EQ(selectedIndex(), level) << t << " s";
        ASSERT_EQ(widget->mapViewController()->level()->index(), level) << t << " s";
        ASSERT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);
    }
    EXPECT_EQ(selectedIndex(), change.toLevel);
    EXPECT_EQ(widget->level()->index(), change.toLevel) << "the widget's own level follows the map's";
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("map-widget-tracking-end", scratch)));
}

// With focus off the first location is heard as outside the building: no tracking, "Center My Position".
TEST_F(MapWidgetTrackingTest, WithFocusOffTheFirstLocationIsHeardAsOutside) {
    const auto& route = stairsWalk();
    ASSERT_TRUE(route.found);
    showMall(route.walk.level, false);
    const auto selected = selectedIndex();
    EXPECT_EQ(selected, route.walk.level) << "the map's level change selects it";
    push(at(route.walk.positionAt(0.0), route.walk.level));
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::noTracking);
    EXPECT_EQ(buttonState(), ZLVMapTrackingModeButtonState::noTracking);
    EXPECT_TRUE(widget->mapTrackingModeEventsHandler()->isLocationAvailable());
    EXPECT_EQ(userIndex(), route.walk.level) << "the user's level is marked";
    EXPECT_EQ(selectedIndex(), selected) << "without tracking the selection stays";
}

// The pin: a coordinate and a heading reach the map once; its alpha by the location's state; another
// level hides it, and the next location on the displayed level reaches the map again though unmoved.
TEST_F(MapWidgetTrackingTest, ThePinShowsEachNewPlaceOnceAndOnlyOnTheDisplayedLevel) {
    const auto& route = stairsWalk();
    ASSERT_TRUE(route.found);
    const int32_t level = route.walk.level;
    const int32_t other = route.walk.levelChanges.front().toLevel;
    showMall(level);
    const auto mapView = widget->mapViewController()->mapView();
    const __ZLVPoint point = route.walk.positionAt(0.0);
    push(at(point, level));
    const auto first = mapView->lastLocationUpdate();
    ASSERT_TRUE(first);
    EXPECT_DOUBLE_EQ(first->course, 0.0) << "no course outside path tracking";

    const auto firstHeading = mapView->lastHeadingUpdate();
    ASSERT_TRUE(firstHeading);

    // The same coordinate and heading later: neither handed again (the map keeps the first times).
    loop->advance(1.0);
    push(at(point, level));
    EXPECT_DOUBLE_EQ(mapView->lastLocationUpdate()->timestampSeconds, first->timestampSeconds);
    EXPECT_DOUBLE_EQ(mapView->lastHeadingUpdate()->timestampSeconds, firstHeading->timestampSeconds);
    // A new heading at the same place: only the heading.
    loop->advance(1.0);
    push(at(point, level, __ZLVCalculatedLocationState::Active, 1.0));
    EXPECT_DOUBLE_EQ(mapView->lastLocationUpdate()->timestampSeconds, first->timestampSeconds);
    EXPECT_GT(mapView->lastHeadingUpdate()->timestampSeconds, firstHeading->timestampSeconds);

    const struct {
        __ZLVCalculatedLocationState state;
        double alpha;
    } states[] = {{__ZLVCalculatedLocationState::Faded, 0.5},
                  {__ZLVCalculatedLocationState::Active, 1.0},
                  {__ZLVCalculatedLocationState::Unknown, 1.0},
                  {__ZLVCalculatedLocationState::Lost, 0.0}};
    for (const auto& each : states) {
        widget->locationEventsHandler()->handleUserPinChangeWith(at(point, level, each.state));
        EXPECT_DOUBLE_EQ(pinAlpha(), each.alpha) << static_cast<int>(each.state);
    }
    widget->locationEventsHandler()->handleUserPinChangeWith(at(point, level));

    // Another level: hidden, and the memory cleared.
    widget->setMapTrackingMode(ZLVMapTrackingMode::noTracking);
    settle();
    widget->locationEventsHandler()->handleUserPinChangeWith(at(point, other));
    EXPECT_DOUBLE_EQ(pinAlpha(), 0.0);
    EXPECT_FALSE(widget->locationEventsHandler()->currentDisplayingLocation());
    EXPECT_FALSE(widget->locationEventsHandler()->currentDisplayingHeading());
    // A location without a level shows the pin whatever level the map shows.
    const auto levelless = ZLVCalculatedLocation::initWithCoordinate(
        at(point, level)->coordinate(), nullptr, ZLVCalculatedLocationTypeSatellite,
        ZLVCalculatedLocationStateCurrent, 5.0, 0.0, 0.1, ZLVHeadingAccuracyClassNone);
    widget->mapViewController()->setLevel(levelOf(other), false);
    widget->locationEventsHandler()->handleUserPinChangeWith(levelless);
    EXPECT_DOUBLE_EQ(pinAlpha(), 1.0);
    widget->mapViewController()->setLevel(levelOf(level), false);
    widget->locationEventsHandler()->handleUserPinChangeWith(at(point, other));
    EXPECT_DOUBLE_EQ(pinAlpha(), 0.0);
    loop->advance(1.0);
    widget->locationEventsHandler()->handleUserPinChangeWith(at(point, level));
    EXPECT_GT(mapView->lastLocationUpdate()->timestampSeconds, first->timestampSeconds)
        << "handed over again although unmoved";
    EXPECT_DOUBLE_EQ(pinAlpha(), 1.0);

    // In path tracking the course is the heading in degrees, within 0 to 360.
    widget->setMapTrackingMode(ZLVMapTrackingMode::pathTracking);
    settle();
    widget->locationEventsHandler()->handleUserPinChangeWith(
        at(route.walk.positionAt(2.0), level, __ZLVCalculatedLocationState::Active, -0.5));
    EXPECT_NEAR(mapView->lastLocationUpdate()->course, 360.0 - 0.5 * 180.0 / std::numbers::pi, 1e-9);
}

// The tracking button and the take-overs: the tap cycle, path tracking and its pauses on the virtual
// clock, a level change by the user, and the loss of the location.
TEST_F(MapWidgetTrackingTest, TheModeFollowsTapsPathFindingTakeOversAndLoss) {
    const auto& route = stairsWalk();
    ASSERT_TRUE(route.found);
    const int32_t level = route.walk.level;
    const int32_t other = route.walk.levelChanges.front().toLevel;
    showMall(level);
    const auto tracking = widget->mapTrackingModeEventsHandler();
    push(at(route.walk.positionAt(0.0), level));
    ASSERT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);

    tapTrackingButton();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTrackingWithRotation);
    EXPECT_EQ(buttonState(), ZLVMapTrackingModeButtonState::locationTrackingWithRotation);
    tapTrackingButton();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);

    // Path finding: its mode and toast; a level change by the user pauses for 3 s.
    tracking->handlePathFindingStarted();
    settle();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::pathTracking);
    EXPECT_EQ(buttonState(), ZLVMapTrackingModeButtonState::pathTracking);
    EXPECT_EQ(lastToast(), "Path Tracking");
    const auto& camera = widget->mapViewController()->camera();
    widget->mapViewController()->setLevel(levelOf(other), false);
    tracking->handleMapLevelChangeByUser();
    EXPECT_TRUE(tracking->isPathTrackingPaused());
    EXPECT_FALSE(camera->trackingEnabled());
    EXPECT_FALSE(widget->locationEventsHandler()->levelTrackingEnabled());
    loop->advance(2.9);
    EXPECT_TRUE(tracking->isPathTrackingPaused());
    loop->advance(0.2);
    EXPECT_FALSE(tracking->isPathTrackingPaused());
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::pathTracking);
    EXPECT_EQ(widget->mapViewController()->level()->index(), level) << "back on the user's level";
    EXPECT_TRUE(camera->trackingEnabled());
    EXPECT_TRUE(widget->locationEventsHandler()->levelTrackingEnabled());

    // Two significant pans 2 s apart: resumed 3 s after the second.
    tracking->mapDidReceiveSignificantPanGesture(*widget->mapViewController());
    loop->advance(2.0);
    tracking->mapDidReceiveSignificantPanGesture(*widget->mapViewController());
    loop->advance(2.9);
    EXPECT_TRUE(tracking->isPathTrackingPaused()) << "4.9 s after the first pan";
    loop->advance(0.2);
    EXPECT_FALSE(tracking->isPathTrackingPaused());
    EXPECT_TRUE(camera->trackingEnabled());

    // Path finding stopped with the location known; then a level change by the user ends tracking.
    tracking->handlePathFindingStopped();
    settle();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);
    tracking->handleMapLevelChangeByUser();
    settle();
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::noTracking);
    EXPECT_EQ(buttonState(), ZLVMapTrackingModeButtonState::noTracking);
    EXPECT_EQ(lastToast(), "Center My Position");

    // Lost: no modes, the button says so (the mode was already noTracking), a tap shows the popup.
    push(at(route.walk.positionAt(1.0), level));
    push(at(route.walk.positionAt(2.0), level, __ZLVCalculatedLocationState::Lost));
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::noTracking);
    EXPECT_EQ(buttonState(), ZLVMapTrackingModeButtonState::notAvailable);
    EXPECT_TRUE(tracking->availableTrackingModes().empty());
    EXPECT_FALSE(tracking->isLocationAvailable());
    EXPECT_TRUE(map_widget_test::popupsOver(*widget).empty());
    tapTrackingButton();
    EXPECT_EQ(map_widget_test::popupMessagesOver(*widget),
              std::vector<std::string>{ZLVPredefinedPopup::locationProblemPopup()->message.value_or("")});
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::noTracking);
}

// Lost while tracking: noTracking and notAvailable at once.
TEST_F(MapWidgetTrackingTest, LostWhileTrackingStopsTrackingAndTheButtonSaysNotAvailable) {
    const auto& route = stairsWalk();
    ASSERT_TRUE(route.found);
    showMall(route.walk.level);
    push(at(route.walk.positionAt(0.0), route.walk.level));
    ASSERT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);
    push(at(route.walk.positionAt(1.0), route.walk.level, __ZLVCalculatedLocationState::Lost));
    EXPECT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::noTracking);
    EXPECT_EQ(buttonState(), ZLVMapTrackingModeButtonState::notAvailable);
    EXPECT_EQ(lastToast(), "Not Available");
}

// The configured outdoor facility has no levels to match the displayed one, and a location without a
// level has none either: both show the pin whatever level the map shows, where a location on another
// level of an ordinary building hides it.
TEST_F(MapWidgetTrackingTest, TheOutdoorFacilityAndLevelLessLocationsAlwaysShowThePin) {
    const auto& route = stairsWalk();
    ASSERT_TRUE(route.found);
    const int32_t level = route.walk.level;
    const int32_t other = route.walk.levelChanges.front().toLevel;
    const __ZLVPoint point = route.walk.positionAt(0.0);
    showMall(level);
    push(at(point, level));
    ASSERT_DOUBLE_EQ(pinAlpha(), 1.0);
    widget->setMapTrackingMode(ZLVMapTrackingMode::noTracking);
    settle();
    const auto handler = widget->locationEventsHandler();
    const auto levelless = ZLVCalculatedLocation::initWithCoordinate(
        at(point, level)->coordinate(), nullptr, ZLVCalculatedLocationTypeSatellite,
        ZLVCalculatedLocationStateCurrent, 5.0, 0.0, 0.1, ZLVHeadingAccuracyClassNone);
    const auto onOther = at(point, other);

    // The mall made the outdoor facility for a while, by a run-time value as an application's would be.
    const auto configurations = Zelvor::shared()->cpp()->getConfigurationManager();
    const auto outdoor = std::make_shared<__ZLVConfiguration>(true);
    ASSERT_TRUE(outdoor->getPositionManagerConfiguration()->setInteger(
        "outdoorFacilityInternalIdentifier", building->internalIdentifier(), false));
    const auto shownOnEveryLevel = [&](const std::shared_ptr<ZLVCalculatedLocation>& location) {
        for (const auto& displayed : building->levels()) {
            widget->mapViewController()->setLevel(displayed, false);
            handler->handleUserPinChangeWith(location);
            if (pinAlpha() != 1.0 || !handler->currentDisplayingLocation()) {
                ADD_FAILURE() << "hidden on level " << displayed->index() << ": " << location->description();
                return false;
            }
        }
        return true;
    };
    EXPECT_TRUE(shownOnEveryLevel(levelless));
    configurations->updateRuntimeConfiguration(outdoor);
    EXPECT_TRUE(shownOnEveryLevel(onOther));
    configurations->withdrawRuntimeConfiguration(outdoor);

    // The mall an ordinary building again: the same location shows only with its own level displayed.
    for (const auto& displayed : building->levels()) {
        widget->mapViewController()->setLevel(displayed, false);
        handler->handleUserPinChangeWith(onOther);
        EXPECT_DOUBLE_EQ(pinAlpha(), displayed->index() == other ? 1.0 : 0.0) << displayed->index();
    }
}

// Pictures for people: a strip of snapshots along the walk up the stairs (the puck, the selector marking
// and selecting the user's level, the tracking button), with the state each shows checked as data.
TEST_F(MapWidgetTrackingTest, AStripOfSnapshotsFollowsTheWalkUpTheStairs) {
    const auto& route = stairsWalk();
    ASSERT_TRUE(route.found);
    const auto& walk = route.walk;
    const auto& change = walk.levelChanges.front();
    showMall(walk.level);
    const std::vector<double> moments = {0.0, change.timeIn - 2.0, (change.timeIn + change.timeOut) / 2.0,
                                         change.timeOut + 2.0, walk.seconds};
    std::vector<PictureStripFrame> frames;
    double t = 0.0;
    for (const double moment : moments) {
        // A location every 2 s up to the moment, as the library would publish them.
        for (; t < moment; t += 2.0) {
            push(at(walk.positionAt(t), walk.levelAt(t)));
        }
        push(at(walk.positionAt(moment), walk.levelAt(moment)));
        t = moment + 2.0;
        loop->advance(1.0);
        const int32_t level = walk.levelAt(moment);
        EXPECT_EQ(userIndex(), level) << moment << " s";
        EXPECT_EQ(selectedIndex(), level) << moment << " s";
        EXPECT_DOUBLE_EQ(pinAlpha(), 1.0) << moment << " s";
        EXPECT_EQ(buttonState(), ZLVMapTrackingModeButtonState::locationTracking) << moment << " s";
        EXPECT_EQ(widget->mapTrackingModeButton()->imageForState(ZLVControl::State::normal)->name(),
                  "map-tracking-mode-location-tracking");
        const std::string frame = scratch.file("strip-" + std::to_string(frames.size()) + ".png");
        ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*window, frame));
        char caption[64];
        std::snprintf(caption, sizeof caption, "%.0f s, %s", moment, levelOf(level)->shortTitle().c_str());
        ASSERT_TRUE(widget->mapViewController()->mapView()->userLocationView());
        frames.push_back({frame, caption});
    }
    EXPECT_TRUE(writePictureStrip(frames, 0.5, testPicturePath("map-widget-tracking-strip", scratch)));
}

// --- Site, building and level chosen on the running library

namespace {

// The content cycles the data manager starts, by site: each cycle begins with its offline phase.
class ContentCycles : public ZLVDataManagerDelegate {
public:
    void onDataManagerStartDataManagementForSite(const std::shared_ptr<ZLVSite>& site,
                                                 bool dataFromOnline) override {
        if (!dataFromOnline) {
            std::lock_guard lock(_mutex);
            ++_started[site->internalIdentifier()];
        }
    }
    int startedFor(int32_t site) const {
        std::lock_guard lock(_mutex);
        const auto found = _started.find(site);
        return found == _started.end() ? 0 : found->second;
    }
    int startedInAll() const {
        std::lock_guard lock(_mutex);
        int count = 0;
        for (const auto& [site, started] : _started) {
            count += started;
        }
        return count;
    }

private:
    mutable std::mutex _mutex;
    std::map<int32_t, int> _started;
};

} // namespace

class MapWidgetSelectionTest : public MapWidgetTrackingTest {
protected:
    void SetUp() override {
        MapWidgetTrackingTest::SetUp();
        startRunning();
        Zelvor::shared()->dataManager()->addListener(cycles);
    }
    void TearDown() override {
        Zelvor::shared()->dataManager()->removeListener(cycles);
        MapWidgetTrackingTest::TearDown();
    }
    // The widget shown on the rendered mall, the map on level 1 and following nobody; the user's first
    // location moves nothing.
    void showOnMall() {
        // The site manager's present objects: a building keeps its site only while the manager does.
        building = Zelvor::shared()->siteManager()->buildingWithInternalIdentifier(sample_mall::kBuildingId);
        ASSERT_TRUE(building);
        ASSERT_TRUE(mallSite());
        const GlobalArSwitch ar(false);
        auto configuration = ZLVMapWidgetConfiguration::defaultConfiguration();
        configuration->setShouldFocusOnFirstUserLocation(false);
        make(configuration);
        show(Shown::presented);
        ASSERT_TRUE(widget->mapViewController()->isMapFullyRendered());
        widget->loadAndSetWithLevel(levelOf(1));
        settle();
        // From here on the map's events reach no handler, so that a move of the map leaves the widget's
        // choice to read; the tests of the handler call one directly.
        widget->setMapEventsHandler(nullptr);
        widget->setMapTrackingMode(ZLVMapTrackingMode::noTracking);
        // The switch's withdrawal is a new configuration: its reaction has run.
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        settle();
    }
    std::shared_ptr<ZLVSite> mallSite() const { return building->site(); }
    // The user outdoors, on no site.
    void pushOutdoors() {
        push(ZLVCalculatedLocation::initWithCoordinate(
            {30.2939, 120.0741}, nullptr, ZLVCalculatedLocationTypeSatellite,
            ZLVCalculatedLocationStateCurrent, 5.0, 0.0, 0.1, ZLVHeadingAccuracyClassNone));
    }
    // Until the cycles asked for so far have ended and their events have arrived.
    void awaitContentCycles() {
        const auto data = Zelvor::shared()->dataManager();
        // Twice: a cycle's start is posted from the job that accepted it.
        data->isRunning();
        data->isRunning();
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
        // The backend's answers come on the system clock, as during the start.
        __ZLVClock::install(nullptr);
        EXPECT_TRUE(pumpUntil([&] { return !data->isRunning(); }));
        __ZLVClock::install(&clock);
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    }
    // Lets the camera's animated move end on the loop's clock.
    void finishCameraMove() {
        settle();
        loop->advance(ZLVBaseMapView::kAnimationDurationSeconds + 0.1);
        settle();
    }
    // The map shows the whole box, centred on it.
    void expectFitted(const ZLVBoundingBox& box) const {
        const auto shown = widget->mapViewController()->mapView()->mapboxView()->visibleCoordinateBounds();
        const ZLVCoordinate southWest = box.southWestCoordinate();
        const ZLVCoordinate northEast = box.northEastCoordinate();
        // The box touches the shown edges along one axis.
        constexpr double kEdge = 1e-9;
        EXPECT_LE(shown.southWest.latitude, southWest.latitude + kEdge);
        EXPECT_LE(shown.southWest.longitude, southWest.longitude + kEdge);
        EXPECT_GE(shown.northEast.latitude, northEast.latitude - kEdge);
        EXPECT_GE(shown.northEast.longitude, northEast.longitude - kEdge);
        const auto centre = widget->mapViewController()->mapView()->mapboxView()->centerCoordinate();
        EXPECT_NEAR(centre.latitude, (southWest.latitude + northEast.latitude) / 2.0, 1e-6);
        EXPECT_NEAR(centre.longitude, (southWest.longitude + northEast.longitude) / 2.0, 1e-6);
    }
    std::optional<int32_t> mapLevelIndex() const {
        const auto level = widget->mapViewController()->level();
        return level ? std::optional(level->index()) : std::nullopt;
    }
    std::shared_ptr<ZLVLevel> annexLevel(int32_t index) const {
        for (const auto& level : annex->buildings().front()->levels()) {
            if (level->index() == index) {
                return level;
            }
        }
        return nullptr;
    }

    const std::shared_ptr<ContentCycles> cycles = std::make_shared<ContentCycles>();
    // A site the library does not hold, far from the mall: each content cycle asked for it starts anew.
    const std::shared_ptr<ZLVSite> annex = ZLVSite::initWithSite(
        hand_made_sites::makeSite(13, {{20, {41.3900, 2.1700, 41.3910, 2.1716}, {1, 0, 2}}}));
};

TEST_F(MapWidgetSelectionTest, ASiteShowsTheUsersLevelThereElseItAloneWithItsContentAndBounds) {
    showOnMall();
    push(at({0.0, 0.0}, 2));
    widget->loadAndSetWithSite(mallSite());
    ASSERT_TRUE(widget->level());
    EXPECT_EQ(widget->level()->index(), 2) << "the user's level";
    EXPECT_EQ(widget->building()->internalIdentifier(), sample_mall::kBuildingId);
    EXPECT_EQ(widget->site()->internalIdentifier(), sample_mall::kSiteId);
    settle();
    EXPECT_EQ(mapLevelIndex(), 2);

    // Another site than the user's: it alone, its content asked for once, the camera on its bounds.
    awaitContentCycles();
    const int before = cycles->startedFor(13);
    widget->loadAndSetWithSite(annex);
    EXPECT_FALSE(widget->level());
    EXPECT_FALSE(widget->building());
    ASSERT_TRUE(widget->site());
    EXPECT_TRUE(widget->site()->isEqual(*annex));
    EXPECT_EQ(mapLevelIndex(), 2) << "the map's level is the map events handler's";
    finishCameraMove();
    expectFitted(*annex->boundingBox());
    awaitContentCycles();
    EXPECT_EQ(cycles->startedFor(13), before + 1);
}

// The mall lists no level of index 0: its default level is the first listed.
TEST_F(MapWidgetSelectionTest, ABuildingShowsTheUsersLevelInItElseItsFirstListedLevel) {
    showOnMall();
    const auto levels = building->levels();
    ASSERT_FALSE(levels.empty());
    ASSERT_TRUE(std::ranges::none_of(levels, [](const auto& level) { return level->index() == 0; }));
    const int32_t first = levels.front()->index();
    ASSERT_NE(first, 2);
    push(at({0.0, 0.0}, 2));
    widget->loadAndSetWithBuilding(building);
    ASSERT_TRUE(widget->level());
    EXPECT_EQ(widget->level()->index(), 2) << "the user's level";

    pushOutdoors();
    widget->loadAndSetWithBuilding(building);
    ASSERT_TRUE(widget->level());
    EXPECT_EQ(widget->level()->index(), first);
    EXPECT_EQ(mapLevelIndex(), first);
}

TEST_F(MapWidgetSelectionTest, ALevelSetsAllThreeAsksForItsSiteAndCentresTheMapOnItsBuilding) {
    showOnMall();
    // The map somewhere else first.
    widget->mapViewController()->mapView()->mapboxView()->setCenterCoordinate({30.30, 120.10}, 14.0, 0.0,
                                                                              false);
    settle();
    widget->loadAndSetWithLevel(levelOf(2));
    ASSERT_TRUE(widget->level());
    EXPECT_EQ(widget->level()->index(), 2);
    EXPECT_EQ(widget->building()->internalIdentifier(), sample_mall::kBuildingId);
    EXPECT_EQ(widget->site()->internalIdentifier(), sample_mall::kSiteId);
    EXPECT_EQ(mapLevelIndex(), 2);
    finishCameraMove();
    expectFitted(*building->boundingBox());
}

// The map events handler's level change: content for a new site only, once.
TEST_F(MapWidgetSelectionTest, AMapLevelOfAnotherSiteLoadsItOnceAndOfTheSameSiteNothing) {
    showOnMall();
    ZLVMapEventsHandler events(widget);
    awaitContentCycles();
    const int before = cycles->startedInAll();
    const int beforeAnnex = cycles->startedFor(13);
    events.mapDidChangeLevel(*widget->mapViewController(), annexLevel(1));
    awaitContentCycles();
    EXPECT_EQ(cycles->startedInAll(), before + 1);
    EXPECT_EQ(cycles->startedFor(13), beforeAnnex + 1);
    ASSERT_TRUE(widget->site());
    EXPECT_EQ(widget->site()->internalIdentifier(), 13);

    // The cycle has ended: a second one would start again.
    events.mapDidChangeLevel(*widget->mapViewController(), annexLevel(2));
    awaitContentCycles();
    EXPECT_EQ(cycles->startedInAll(), before + 1);
    EXPECT_EQ(widget->level()->index(), 2);
}

TEST_F(MapWidgetSelectionTest, WithTheUserLocatedAndTrackingFocusChangesNothing) {
    showOnMall();
    push(at({0.0, 0.0}, 1));
    ZLVMapEventsHandler events(widget);
    const std::vector<std::shared_ptr<ZLVBuilding>> annexInFocus = {annex->buildings().front()};

    widget->setMapTrackingMode(ZLVMapTrackingMode::locationTracking);
    settle();
    ASSERT_EQ(widget->mapTrackingMode(), ZLVMapTrackingMode::locationTracking);
    events.mapDidDetectSitesOnFocus(*widget->mapViewController(), {annex}, annexInFocus);
    ASSERT_TRUE(widget->level());
    EXPECT_EQ(widget->building()->internalIdentifier(), sample_mall::kBuildingId);
    events.mapDidDetectSitesOnFocus(*widget->mapViewController(), {}, {});
    EXPECT_EQ(widget->site()->internalIdentifier(), sample_mall::kSiteId);

    // Not tracking: the same focus moves the widget to the annex's level of the same index.
    widget->setMapTrackingMode(ZLVMapTrackingMode::noTracking);
    settle();
    events.mapDidDetectSitesOnFocus(*widget->mapViewController(), {annex}, annexInFocus);
    ASSERT_TRUE(widget->level());
    EXPECT_EQ(widget->building()->internalIdentifier(), 20);
    EXPECT_EQ(widget->level()->index(), 1);
}

// The site manager's listeners hear a rebuild on the global queue; the widget takes the fresh model
// objects on the main thread.
TEST_F(MapWidgetSelectionTest, ASiteManagerChangeReappliesTheFreshLevelOfTheSameIndexOrTheFreshSite) {
    showOnMall();
    widget->loadAndSetWithLevel(levelOf(2));
    const auto shown = widget->level();
    const auto sites = Zelvor::shared()->cpp()->getSiteBuildingManager();
    const auto rebuild = [&] {
        // A new start reloads the stored sites as if none were loaded, and tells its listeners.
        sites->stop();
        sites->start();
    };
    rebuild();
    ASSERT_TRUE(pumpUntil([&] { return widget->level() != shown; }));
    ASSERT_TRUE(widget->level());
    EXPECT_EQ(widget->level()->index(), 2);
    EXPECT_TRUE(widget->level()->isEqual(*shown));
    EXPECT_EQ(widget->building()->internalIdentifier(), sample_mall::kBuildingId);
    EXPECT_EQ(mapLevelIndex(), 2);

    building = widget->building();
    pushOutdoors();
    widget->loadAndSetWithSite(mallSite());
    const auto site = widget->site();
    ASSERT_FALSE(widget->level());
    rebuild();
    ASSERT_TRUE(pumpUntil([&] { return widget->site() != site; }));
    ASSERT_TRUE(widget->site());
    EXPECT_TRUE(widget->site()->isEqual(*site));
    EXPECT_FALSE(widget->level());
}

TEST_F(MapWidgetSelectionTest, ANewConfigurationResetsTheMapLevelAndTheSelectorWithoutLoadingContent) {
    showOnMall();
    const auto& selector = *widget->levelSelectorViewController();
    widget->syncComponentsWithLevel();
    ASSERT_EQ(selector.selectedLevel()->index(), 1);
    // Only stored: neither the map nor the selector know it yet.
    widget->setLevel(levelOf(2));
    EXPECT_EQ(mapLevelIndex(), 1);
    awaitContentCycles();
    const int before = cycles->startedInAll();

    const GlobalArSwitch changed(false);
    ASSERT_TRUE(pumpUntil([&] { return mapLevelIndex() == 2; }));
    ASSERT_TRUE(selector.selectedLevel());
    EXPECT_EQ(selector.selectedLevel()->index(), 2);
    awaitContentCycles();
    EXPECT_EQ(cycles->startedInAll(), before);
}
