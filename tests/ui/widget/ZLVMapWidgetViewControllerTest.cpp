// The map widget while the library is Off (this program never starts it): the offline state and its
// popup, the exit handler, the handlers' wiring, the AR button's not-ready and refused-camera paths, and
// the view built once.
#include "ui/widget/ZLVMapWidgetViewController.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "MapWidgetTestSupport.h"
#include "api/Zelvor.h"
#include "api/model/ZLVPoi.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "ar/view/ZLVARViewController.h"
#include "platform/camera/ZLVCaptureDevice.h"
#include "platform/ui/controllers/ZLVInterfaceOrientationMask.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/views/ZLVApplication.h"
#include "support/HandMadeSites.h"
#include "support/PoiFixtures.h"
#include "support/UIToolkitFixture.h"
#include "tools/walk-simulator/SampleMall.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/kit/ZLVPredefinedPopup.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiDetailsEventsHandler.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVArButton.h"
#include "ui/widget/ZLVArButtonEventsHandler.h"
#include "ui/widget/ZLVExitButtonEventsHandler.h"
#include "ui/widget/ZLVMapTrackingModeButton.h"
#include "ui/widget/ZLVMapTrackingModeEventsHandler.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetExitButton.h"

namespace {

using map_widget_test::popupMessagesOver;
using map_widget_test::popupsOver;

std::string messageOf(ZLVPredefinedPopup popup) {
    return popup.message().value_or("");
}

// A tracking-mode handler that writes down what reaches it from the button and from the map.
class RecordingTrackingHandler : public ZLVMapTrackingModeEventsHandler {
public:
    using ZLVMapTrackingModeEventsHandler::ZLVMapTrackingModeEventsHandler;
    void mapTrackingModeButtonDidTap(ZLVMapTrackingModeButton&) override { heard.push_back("button"); }
    void mapDidChangeMapTrackingMode(ZLVMapViewController&, ZLVMapTrackingMode, ZLVMapTrackingMode) override {
        heard.push_back("map");
    }
    std::vector<std::string> heard;
};

class MapWidgetOffTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        ASSERT_EQ(Zelvor::shared()->state(), ZelvorStateOff);
        widget = ZLVMapWidgetViewController::initWithConfiguration(
            ZLVMapWidgetConfiguration::defaultConfiguration());
    }
    void TearDown() override {
        widget.reset();
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }

    // The widget as the window's root, shown.
    void showAsRoot() {
        window->setRootViewController(widget);
        window->makeKeyAndVisible();
        window->layoutIfNeeded();
        settle();
    }
    // A point of interest of a hand-made site on level 1 of building 10.
    std::shared_ptr<ZLVPoi> poi() const { return map_widget_test::cafeUno(siteRecord); }

    std::shared_ptr<__ZLVSite> siteRecord = map_widget_test::handMadeSite();
    std::shared_ptr<ZLVMapWidgetViewController> widget;
};

TEST_F(MapWidgetOffTest, OfflineWidgetShowsOneGenericPopupAndIgnoresShowOperations) {
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::offline);
    showAsRoot();
    EXPECT_EQ(popupMessagesOver(*widget), std::vector{messageOf(ZLVPredefinedPopup::generic)});
    ASSERT_TRUE(widget->mapFailedToLoadPopup());
    EXPECT_FALSE(widget->locationEventsHandler()) << "offline: no session handlers";
    EXPECT_FALSE(widget->pathEventsHandler());

    // A second appearance while the popup shows adds no second one.
    auto cover = std::make_shared<ZLVViewController>();
    cover->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
    widget->presentViewController(cover, false);
    settle();
    widget->dismissViewControllerAnimated(false);
    settle();
    EXPECT_EQ(widget->appearance(), ZLVViewController::Appearance::appeared);
    EXPECT_EQ(popupsOver(*widget).size(), 1u);

    widget->showPoiDetails(poi());
    settle();
    EXPECT_EQ(widget->layoutState().value(), ZLVMapWidgetLayoutState::Case::offline);
    EXPECT_FALSE(widget->level());

    // Retrying without usable style addresses waits for them; the popup closes.
    widget->mapFailedToLoadPopup()->actionButtonTapped(*std::make_shared<ZLVButton>());
    loop->advance(1);
    EXPECT_EQ(widget->mapViewController()->mapView()->currentLoadingReason(), ZLVMapViewLoadingReason::urls);
    EXPECT_TRUE(popupsOver(*widget).empty());
    EXPECT_FALSE(widget->mapFailedToLoadPopup()) << "held weakly: gone with the popup";
}

TEST_F(MapWidgetOffTest, ViewIsBuiltOnceAndTheWidgetIsPortraitOnly) {
    EXPECT_EQ(widget->supportedInterfaceOrientations(), ZLVInterfaceOrientationMask::portrait);
    showAsRoot();
    const auto root = widget->view();
    const std::string before = root->dumpTree();
    const size_t children = widget->childViewControllers().size();
    widget->viewDidLoad();
    window->layoutIfNeeded();
    EXPECT_EQ(root->dumpTree(), before);
    EXPECT_EQ(widget->childViewControllers().size(), children);
    ASSERT_EQ(widget->containerView()->superview(), root.get());
    EXPECT_EQ(widget->mapViewController()->view()->superview(), widget->containerView().get());
    EXPECT_EQ(widget->componentContainerView()->superview(), widget->containerView().get());
}

TEST_F(MapWidgetOffTest, ReplacingTheTrackingHandlerMovesItOnTheButtonAndTheMap) {
    auto first = std::make_shared<RecordingTrackingHandler>(widget);
    auto second = std::make_shared<RecordingTrackingHandler>(widget);
    widget->setMapTrackingModeEventsHandler(first);
    const auto button = widget->mapTrackingModeButton();
    ASSERT_TRUE(button);
    const auto tap = [&] {
        button->listenerManager()->notifyListeners([&](ZLVMapTrackingModeButtonListener& listener) {
            listener.mapTrackingModeButtonDidTap(*button);
        });
    };
    tap();
    widget->setMapTrackingMode(ZLVMapTrackingMode::locationTracking);
    settle();
    EXPECT_EQ(first->heard, (std::vector<std::string>{"button", "map"}));

    widget->setMapTrackingModeEventsHandler(second);
    tap();
    widget->setMapTrackingMode(ZLVMapTrackingMode::noTracking);
    settle();
    EXPECT_EQ(first->heard.size(), 2u) << "the replaced handler hears nothing more";
    EXPECT_EQ(second->heard, (std::vector<std::string>{"button", "map"}));

    // A new button takes the present handler along.
    auto newButton = std::make_shared<ZLVMapTrackingModeButton>(ZLVRect::zero(),
                                                                ZLVMapTrackingModeButtonState::notAvailable);
    widget->setMapTrackingModeButton(newButton);
    size_t onOld = 0;
    size_t onNew = 0;
    button->listenerManager()->notifyListeners([&](ZLVMapTrackingModeButtonListener&) { ++onOld; });
    newButton->listenerManager()->notifyListeners([&](ZLVMapTrackingModeButtonListener&) { ++onNew; });
    EXPECT_EQ(onOld, 0u);
    EXPECT_EQ(onNew, 1u);
}

TEST_F(MapWidgetOffTest, ANewDetailsScreenTakesOverItsHandlerAndActionButtonsWaitForTheMap) {
    const auto handler = widget->poiDetailsEventsHandler();
    ASSERT_TRUE(handler);
    const auto listenersOf = [](const ZLVPoiDetailViewController& screen) {
        std::vector<const ZLVPoiDetailsEventsListener*> listeners;
        screen.listenerManager()->notifyListeners(
            [&](ZLVPoiDetailsEventsListener& listener) { listeners.push_back(&listener); });
        return listeners;
    };
    const auto first = std::make_shared<ZLVPoiDetailViewController>(
        poi(), ZLVPoiLocationDetailsActionButtonStyle::directions, true);
    const auto second = std::make_shared<ZLVPoiDetailViewController>(
        poi(), ZLVPoiLocationDetailsActionButtonStyle::navigate, true);
    widget->setPoiDetailViewController(first);
    const std::vector<const ZLVPoiDetailsEventsListener*> justTheHandler{handler.get()};
    EXPECT_EQ(listenersOf(*first), justTheHandler);
    widget->setPoiDetailViewController(second);
    EXPECT_TRUE(listenersOf(*first).empty());
    EXPECT_EQ(listenersOf(*second), justTheHandler);

    // A replaced handler leaves the screen and the new one joins it.
    const auto replacement = std::make_shared<ZLVPoiDetailsEventsHandler>(widget);
    widget->setPoiDetailsEventsHandler(replacement);
    EXPECT_EQ(listenersOf(*second), std::vector<const ZLVPoiDetailsEventsListener*>{replacement.get()});

    // The map has not rendered: both action buttons are disabled, in the disabled colours.
    const auto summary = std::make_shared<ZLVRouteSummaryViewController>(poi(), nullptr);
    widget->setRouteSummaryViewController(summary);
    widget->updateActionButtons();
    for (const auto& details : {second->locationDetailsView(), summary->locationDetailsView()}) {
        EXPECT_FALSE(details->actionButton()->isEnabled());
        EXPECT_EQ(details->actionButton()->backgroundColor(), ZLVColorZelvor::colorWithHexString("F1F2F4"));
    }
}

TEST_F(MapWidgetOffTest, SearchScreenComesFromTheStoryboardSceneWithItsOutlets) {
    const auto search = widget->searchViewController();
    ASSERT_TRUE(search) << "the scene MapWidget / ZLVSearchViewController";
    EXPECT_FALSE(search->isViewLoaded());
    search->loadViewIfNeeded();
    EXPECT_TRUE(search->tableView());
    EXPECT_TRUE(search->searchTextField());
    EXPECT_NE(ZLVSearchViewController::instantiateFromStoryboard(), search) << "a new screen each time";

    const auto mapOnly =
        ZLVMapWidgetViewController::initWithConfiguration(ZLVMapWidgetConfiguration::mapOnlyConfiguration());
    EXPECT_FALSE(mapOnly->searchViewController());
    EXPECT_FALSE(mapOnly->searchEventsHandler());
    EXPECT_FALSE(mapOnly->poiDetailsEventsHandler());
    EXPECT_TRUE(mapOnly->pathFindingEventsHandler());
    EXPECT_TRUE(mapOnly->exitButton());
    EXPECT_TRUE(mapOnly->exitButtonEventsHandler());
}

// --- Exit

TEST_F(MapWidgetOffTest, ExitPopsATopOfTwoAndDismissesAPresentedStackOfOne) {
    // Pushed on top of another screen: popped.
    auto base = std::make_shared<ZLVViewController>();
    auto navigation = std::make_shared<ZLVNavigationController>(base);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    navigation->pushViewController(widget, false);
    settle();
    widget->exitButton()->handleButtonTap();
    settle();
    loop->advance(1);
    EXPECT_EQ(navigation->viewControllers(), std::vector<std::shared_ptr<ZLVViewController>>{base});

    // The only screen of a presented navigation controller: dismissed.
    auto second =
        ZLVMapWidgetViewController::initWithConfiguration(ZLVMapWidgetConfiguration::defaultConfiguration());
    auto presented = std::make_shared<ZLVNavigationController>(second);
    base->presentViewController(presented, false);
    settle();
    ASSERT_EQ(base->presentedViewController(), presented);
    second->exitButton()->handleButtonTap();
    settle();
    loop->advance(1);
    EXPECT_FALSE(base->presentedViewController());
    EXPECT_EQ(presented->viewControllers().size(), 1u) << "dismissed, not popped";
}

TEST_F(MapWidgetOffTest, ExitLeavesAnEmbeddedWidgetAndAReleasedOneAlone) {
    auto host = std::make_shared<ZLVViewController>();
    window->setRootViewController(host);
    window->makeKeyAndVisible();
    host->addChildViewController(widget);
    host->view()->addSubview(widget->view());
    widget->didMoveToParentViewController(host.get());
    settle();
    widget->exitButton()->handleButtonTap();
    settle();
    loop->advance(1);
    EXPECT_EQ(widget->parentViewController(), host.get());
    EXPECT_EQ(widget->view()->superview(), host->view().get());

    const auto handler = widget->exitButtonEventsHandler();
    const auto button = widget->exitButton();
    widget->removeFromParentViewController();
    widget->view()->removeFromSuperview();
    widget.reset();
    EXPECT_FALSE(handler->mapWidget());
    handler->exitButtonDidTap(*button); // nothing, and no crash
}

// --- AR button

class MapWidgetArOffTest : public MapWidgetOffTest {
protected:
    void SetUp() override {
        MapWidgetOffTest::SetUp();
        showAsRoot();
        // The offline popup is not what these tests look at.
        if (const auto popup = widget->mapFailedToLoadPopup()) {
            popup->hide(false);
        }
        settle();
        handler = widget->arButtonEventsHandler();
        button = widget->arButton();
        ASSERT_TRUE(handler && button);
    }

    std::shared_ptr<ZLVArButtonEventsHandler> handler;
    std::shared_ptr<ZLVArButton> button;
};

TEST_F(MapWidgetArOffTest, NotReadyShowsArNotReadyWhateverTheCamera) {
    ZLVCaptureDevice::setAuthorizationStatus(ZLVCaptureDevice::kMediaTypeVideo, ZLVCaptureDevice::authorized);
    handler->arButtonDidTap(*button, false);
    settle();
    EXPECT_EQ(popupMessagesOver(*widget), std::vector{messageOf(ZLVPredefinedPopup::arNotReady)});
    EXPECT_FALSE(widget->presentedViewController());
    EXPECT_EQ(ZLVCaptureDevice::systemCalls().requests, 0u);
    ZLVCaptureDevice::resetSystem();
}

TEST_F(MapWidgetArOffTest, RefusedCameraLeavesTheMapAndTheNextTapOffersTheSettings) {
    ASSERT_EQ(Zelvor::shared()->permissionManager()->cameraAuthorizationStatus(),
              ZLVCaptureDevice::notDetermined);
    ZLVCaptureDevice::setRequestAnswer(false);
    handler->arButtonDidTap(*button, true);
    EXPECT_TRUE(handler->shouldPresentArOnPermissionGranted());
    ZLVCaptureDevice::drainCompletions();
    settle();
    EXPECT_EQ(ZLVCaptureDevice::systemCalls().promptsShown, 1u);
    EXPECT_EQ(Zelvor::shared()->permissionManager()->cameraAuthorizationStatus(), ZLVCaptureDevice::denied);
    EXPECT_FALSE(handler->shouldPresentArOnPermissionGranted());
    EXPECT_FALSE(widget->presentedViewController());
    EXPECT_TRUE(popupsOver(*widget).empty());

    handler->arButtonDidTap(*button, true);
    settle();
    const auto popups = popupsOver(*widget);
    ASSERT_EQ(popupMessagesOver(*widget), std::vector{messageOf(ZLVPredefinedPopup::arNoCameraPermission)});
    const size_t opened = ZLVApplication::shared().openedURLs().size();
    popups.front()->actionButtonTapped(*std::make_shared<ZLVButton>());
    loop->advance(1);
    ASSERT_EQ(ZLVApplication::shared().openedURLs().size(), opened + 1);
    EXPECT_EQ(ZLVApplication::shared().openedURLs().back(), ZLVApplication::kOpenSettingsURLString);
    EXPECT_TRUE(popupsOver(*widget).empty());

    // A grant that no tap asked for (in the settings) opens nothing.
    handler->permissionManagerDidUpdateCameraAuthorizationStatus(
        *Zelvor::shared()->permissionManager(), ZLVCaptureDevice::authorized, ZLVCaptureDevice::denied);
    settle();
    EXPECT_FALSE(widget->presentedViewController());
    ZLVCaptureDevice::resetSystem();
}

TEST_F(MapWidgetArOffTest, ReadinessTurnsTheImageBlue) {
    // Off: no AR controller, so white.
    ASSERT_TRUE(button->imageForState(ZLVControl::State::normal));
    EXPECT_EQ(button->imageForState(ZLVControl::State::normal)->name(), ZLVArButton::kDisabledImageName);
    EXPECT_EQ(button->accessibilityIdentifier(), ZLVArButton::kAccessibilityIdentifier);
    button->onARControllerChangedReadyState(true);
    EXPECT_EQ(button->imageForState(ZLVControl::State::normal)->name(), ZLVArButton::kEnabledImageName);
    button->onARControllerChangedReadyState(false);
    EXPECT_EQ(button->imageForState(ZLVControl::State::normal)->name(), ZLVArButton::kDisabledImageName);
}

} // namespace
