// The map widget with the library Running on the sample mall (the development backend serves its
// content, style and tiles), in a program of its own: one entry object per process. The first test makes
// a widget while the library is still Off and starts it; the others find it Running.
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../MapWidgetTestSupport.h"
#include "api/ZLVConfiguration.h"
#include "api/ZLVSdkConfiguration.h"
#include "api/Zelvor.h"
#include "api/input/ZLVSensorDataSupplierInterface.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVPoi.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "ar/api/ZLVARController.h"
#include "ar/view/ZLVARViewController.h"
#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/configuration/__ZLVConfigurationSection.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__Zelvor.h"
#include "platform/camera/ZLVCaptureDevice.h"
#include "platform/map/ZLVBaseMapView.h"
#include "platform/map/ZLVMapAttributeValue.h"
#include "platform/map/ZLVMapFeature.h"
#include "platform/map/ZLVMapShapeSource.h"
#include "platform/map/ZLVMapStyle.h"
#include "platform/network/ZLVReachability.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controllers/ZLVTabBarController.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "support/SampleMallLibraryStart.h"
#include "support/SampleMallTileShops.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/UIToolkitFixture.h"
#include "tools/dev-backend/DevelopmentBackend.h"
#include "ui/kit/ZLVJoystickViewController.h"
#include "ui/kit/ZLVPredefinedPopup.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVArButton.h"
#include "ui/widget/ZLVArButtonEventsHandler.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVMapTrackingModeButton.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetExitButton.h"

namespace {

using map_widget_test::popupMessagesOver;

const std::string kMall = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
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

class MapWidgetRunningTest : public UIToolkitFixture {
protected:
    static void SetUpTestSuite() {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kWarning);
        // Made before any test installs its main loop: the engine's queues keep the clock of the loop
        // installed when the entry object is made, and a test loop's clock moves only when told.
        Zelvor::shared();
        folder = std::make_unique<TempFolder>();
        DevelopmentBackend::Options served;
        served.contentFolder = kMall + "/content";
        served.clientId = kClient;
        served.clientSecret = kSecret;
        backend = std::make_unique<DevelopmentBackend>(served);
        std::string error;
        ASSERT_TRUE(backend->start(error)) << error;
        ZLVReachability::setStatus(ZLVReachability::reachableViaWiFi);
    }
    static void TearDownTestSuite() {
        Zelvor::shared()->stop();
        Zelvor::shared()->sensorDataSupplier()->stop();
        backend.reset();
    }
    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    }
    void TearDown() override {
        widget.reset();
        host.reset();
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }

    // Starts the library on the sample mall and waits until it is Running. The start runs on the system
    // clock and without the test's main loop (the engine's waits would otherwise wait for the test to
    // move its manual clock or pump its loop); both come back after.
    void startRunning() {
        if (Zelvor::shared()->state() == ZelvorStateRunning) {
            return;
        }
        ZLVMainLoop::install(nullptr);
        __ZLVClock::install(nullptr);
        const bool started =
            startLibraryOnSampleMall(folder->file("files"), backend->baseUrl(), kClient, kSecret);
        // The offline content names the map's addresses with a placeholder for the backend's address,
        // which the backend's own configuration would fill in: the test gives them as run-time values.
        addresses = std::make_shared<__ZLVConfiguration>(true);
        EXPECT_TRUE(addresses->getSdkConfiguration()->setString(
            "styleJsonUrl", backend->baseUrl() + "/map/style.json", false));
        EXPECT_TRUE(addresses->getSdkConfiguration()->setString(
            "mapBaseUrl", backend->baseUrl() + "/map/tiles.json", false));
        Zelvor::shared()->cpp()->getConfigurationManager()->updateRuntimeConfiguration(addresses);
        __ZLVClock::install(&clock);
        ZLVMainLoop::install(loop);
        ASSERT_TRUE(started);
        ASSERT_EQ(Zelvor::shared()->state(), ZelvorStateRunning);
        ASSERT_TRUE(hasMapAddresses());
    }

    static bool hasMapAddresses() {
        const auto manager = Zelvor::shared()->configurationManager();
        const auto global = manager ? manager->globalConfiguration() : nullptr;
        const auto sdk = global ? global->sdkConfiguration() : nullptr;
        return sdk && sdk->styleJsonUrl().starts_with("http") && sdk->mapBaseUrl().starts_with("http");
    }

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

    static inline std::unique_ptr<TempFolder> folder;
    static inline std::shared_ptr<__ZLVConfiguration> addresses;
    static inline std::unique_ptr<DevelopmentBackend> backend;
    std::shared_ptr<ZLVViewController> host;
    std::shared_ptr<ZLVMapWidgetViewController> widget;
    TempFolder scratch;
};

// First: the library is still Off here.
TEST_F(MapWidgetRunningTest, AWidgetMadeOffMovesToBaseWhenTheLibraryRuns) {
    ASSERT_EQ(Zelvor::shared()->state(), ZelvorStateOff);
    make(ZLVMapWidgetConfiguration::defaultConfiguration());
    show(Shown::presented);
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::offline);
    EXPECT_EQ(popupMessagesOver(*widget).size(), 1u);

    startRunning();
    settle();
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::base);
}

TEST_F(MapWidgetRunningTest, DefaultConfigurationPresentedPlacesEachComponentInItsCorner) {
    startRunning();
    const GlobalArSwitch ar(true);
    make(ZLVMapWidgetConfiguration::defaultConfiguration());
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::base);
    show(Shown::presented);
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
    ASSERT_TRUE(ar_ && tracking && exit);
    EXPECT_EQ(corner(ZLVMapWidgetComponentPlacement::bottomLeading()),
              std::vector<const ZLVView*>{tracking.get()});
    EXPECT_EQ(corner(ZLVMapWidgetComponentPlacement::bottomTrailing()),
              std::vector<const ZLVView*>{ar_.get()});
    EXPECT_EQ(corner(ZLVMapWidgetComponentPlacement::topTrailing()), std::vector<const ZLVView*>{exit.get()});
    EXPECT_TRUE(corner(ZLVMapWidgetComponentPlacement::topLeading()).empty());

    // 16 points inside the safe area at the top (47), 16 points above the collapsed search drawer (its
    // content, the bottom inset of 34 and the drawer's margin of 20) at the bottom.
    const double drawerTop = 844.0 - (ZLVSearchViewController::kCollapsedDrawerContentHeight + 34.0 + 20.0);
    EXPECT_EQ(inWindow(*tracking), (ZLVRect{16.0, drawerTop - 16.0 - 48.0, 48.0, 48.0}));
    EXPECT_EQ(inWindow(*ar_), (ZLVRect{390.0 - 16.0 - 48.0, drawerTop - 16.0 - 48.0, 48.0, 48.0}));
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
        EXPECT_TRUE(corner(ZLVMapWidgetComponentPlacement::bottomTrailing()).empty());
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
    EXPECT_TRUE(corner(ZLVMapWidgetComponentPlacement::bottomTrailing()).empty()) << "no AR without location";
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
    // The bottom corners sit right above the drawer.
    const auto tracking = widget->mapTrackingModeButton();
    ASSERT_TRUE(tracking && tracking->superview());
    const ZLVRect drawerFrame = inWindow(*drawer->view());
    EXPECT_NEAR(drawerFrame.origin.y,
                844.0 - (ZLVPoiDetailViewController::kDrawerContentHeight + 34.0 + 20.0), 0.5);
    EXPECT_LE(inWindow(*tracking).origin.y + inWindow(*tracking).size.height, drawerFrame.origin.y + 0.5);
    EXPECT_GT(inWindow(*tracking).origin.y + inWindow(*tracking).size.height, drawerFrame.origin.y - 40.0);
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

} // namespace
