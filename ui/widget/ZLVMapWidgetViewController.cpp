/*
 * Assembles the map widget and decides which screen covers the map. Creation wires components to
 * handlers, viewDidLoad builds the view tree, and screens then change through setLayoutState,
 * whose applyLayoutState takes old screens down and presents the new one. _level, _building and
 * _site describe the place shown and are written together; syncComponentsWithLevel copies them to
 * the selector and the search. Library callbacks enter through ManagerListener and hop to the main
 * thread. A widget created before the library runs stays offline until libraryStateDidChange moves
 * it to base.
 */
#include "ui/widget/ZLVMapWidgetViewController.h"

#include "api/ZLVConfigurationManagerDelegate.h"
#include "api/ZLVDebugPositionSimulator.h"
#include "api/ZLVMainQueueDispatch.h"
#include "api/ZLVSiteManagerDelegate.h"
#include "api/Zelvor.h"
#include "api/ZelvorDebug.h"
#include "api/ZelvorStateChangeListener.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVDataManager.h"
#include "api/managers/ZLVPositionManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVSite.h"
#include "platform/device/ZLVDevice.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/ui/controllers/ZLVInterfaceOrientationMask.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controllers/ZLVRectEdge.h"
#include "platform/ui/controls/ZLVTableView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/categories/ZLVBuildingZelvor.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/categories/ZLVViewControllerZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/kit/ZLVFontRegistration.h"
#include "ui/kit/ZLVJoystickViewController.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/kit/ZLVStrings.h"
#include "ui/kit/ZLVViewControllerPopup.h"
#include "ui/map/ZLVFeatureMapViewMarker.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewCamera.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPathEventsHandler.h"
#include "ui/screens/ZLVPathFindingEventsHandler.h"
#include "ui/screens/ZLVPathFindingFooterViewController.h"
#include "ui/screens/ZLVPathFindingHeaderViewController.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiDetailsEventsHandler.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/screens/ZLVRouteSummaryEventsHandler.h"
#include "ui/screens/ZLVRouteSummaryViewController.h"
#include "ui/screens/ZLVSearchEventsHandler.h"
#include "ui/screens/ZLVSearchViewController.h"
#include "ui/widget/ZLVArButton.h"
#include "ui/widget/ZLVArButtonEventsHandler.h"
#include "ui/widget/ZLVDrawerViewController.h"
#include "ui/widget/ZLVExitButtonEventsHandler.h"
#include "ui/widget/ZLVLevelSelectorEventsHandler.h"
#include "ui/widget/ZLVLevelSelectorLevelControl.h"
#include "ui/widget/ZLVLevelSelectorViewController.h"
#include "ui/widget/ZLVLoadingView.h"
#include "ui/widget/ZLVLocationEventsHandler.h"
#include "ui/widget/ZLVMapEventsHandler.h"
#include "ui/widget/ZLVMapTrackingModeButton.h"
#include "ui/widget/ZLVMapTrackingModeEventsHandler.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"
#include "ui/widget/ZLVMapWidgetConfiguration.h"
#include "ui/widget/ZLVMapWidgetExitButton.h"
#include "ui/widget/ZLVMapwidgetExitButtonConfiguration.h"

#include <algorithm>
#include <mutex>
#include <utility>

// Handler wiring: each events handler is registered with the object whose events it hears.
//
//   source                      handler                        registration
//   mapViewController (fixed)   mapEventsHandler               addListener on the map view controller
//   mapTrackingModeButton       mapTrackingModeEventsHandler   the button's listener set, and the map
//                                                              view controller when the handler changes
//   searchViewController        searchEventsHandler            the search screen's listeners
//   arButton                    arButtonEventsHandler          the button's listener set
//   levelSelectorViewController levelSelectorEventsHandler     the selector's listener set
//   poiDetailViewController     poiDetailsEventsHandler        the screen's listeners
//   routeSummaryViewController  routeSummaryEventsHandler      the screen's listener set
//   pathFindingViewController   pathFindingEventsHandler       the screen's listener set
//   exitButton                  exitButtonEventsHandler        the button's listener set
//
// Every listener set changes through ZLVDispatchAsyncOnMainQueue, at once on the main thread (where the
// widget always is). Setting a source moves a present handler from the previous source to the new one;
// setting a handler moves the registration on the present source from the previous handler to the new
// one.

namespace {

// A source replaced under its present handler.
template <typename Source, typename Handler>
void moveHandlerToSource(const std::shared_ptr<Source>& previous, const std::shared_ptr<Source>& next,
                         const std::shared_ptr<Handler>& handler) {
    // Without a handler there is nothing to move; the handler's own setter registers it later.
    // setupComponents relies on this where it sets the search screen before the search handler.
    if (!handler) {
        return;
    }
    // The handler leaves the old source before joining the new one, so a replaced source that
    // something else keeps alive no longer reports to the widget. A null next just takes the
    // handler off, as happens when a screen is discarded.
    if (previous) {
        previous->removeListener(handler);
    }
    if (next) {
        next->addListener(handler);
    }
}

// A handler replaced on its present source.
template <typename Source, typename Handler>
void moveSourceToHandler(const std::shared_ptr<Source>& source, const std::shared_ptr<Handler>& previous,
                         const std::shared_ptr<Handler>& next) {
    // The caller has already stored the new handler, so nothing is lost here: the source's setter
    // registers it once a source exists.
    if (!source) {
        return;
    }
    // Removal comes first, so there is no moment at which both handlers are registered and one
    // event is handled twice.
    if (previous) {
        source->removeListener(previous);
    }
    if (next) {
        source->addListener(next);
    }
}

ZLVLoadingView::Config loadingConfig() {
    // The parsed colour is dereferenced without a check, so the literal must remain a valid hex
    // colour.
    const ZLVColor blue = *ZLVColorZelvor::colorWithHexString("96B3F8");
    return {ZLVStrings::stringForKey("Loading"), blue, "", blue};
}

} // namespace

// What the entry object and the managers hold (weakly) for the widget: it forwards to the widget while
// it exists, and lets the widget unregister while it is released.
class ZLVMapWidgetViewController::ManagerListener : public ZelvorStateChangeListener,
                                                    public ZLVSiteManagerDelegate,
                                                    public ZLVConfigurationManagerDelegate {
public:
    // The reference is weak because the widget owns this listener. A strong one would form a
    // cycle, and the destructor that unregisters the listener would never run.
    explicit ManagerListener(std::weak_ptr<ZLVMapWidgetViewController> widget) : _widget(std::move(widget)) {}

    // Each on a global queue, the state perhaps out of order with another change: only the hop to the
    // main thread, where the widget reads the state and its own fields itself. The widget is not even
    // taken here, so that it is never released on this queue.
    void zelvorStateDidChangeTo(ZelvorState state) override {
        (void)state;
        onMainQueue(_widget, &ZLVMapWidgetViewController::libraryStateDidChange);
    }
    // The site list is read from the joined manager here, on the callback's queue, and only the
    // list travels to the main thread. After leave the joined manager is null, and takeFreshSites
    // then stops at once.
    void onSiteManagerDataChanged() override { takeFreshSites(_widget, joinedSiteManager()); }
    void onConfigurationManagerChangedConfiguration() override {
        onMainQueue(_widget, &ZLVMapWidgetViewController::reapplyLevel);
    }

    // `self` joins the managers the entry object gives now and it has not joined yet (main thread). The
    // managers are called outside the lock, which their callbacks take.
    static void join(const std::shared_ptr<ManagerListener>& self) {
        // Either manager can be null while the library is off. Its field then stays empty, so a
        // later call can still join it.
        auto sites = Zelvor::shared()->siteManager();
        auto configurations = Zelvor::shared()->configurationManager();
        {
            std::lock_guard lock(self->_mutex);
            // After this step the local pointer is set only if this very call stored a new
            // manager, and just then addListener runs below. The first call with a manager stores
            // and registers it; a second finds the field taken, turns the local pointer to null
            // and registers nothing. That is why libraryStateDidChange can call join on each
            // report of a running library.
            sites = self->_siteManager || !sites ? nullptr : (self->_siteManager = sites);
            configurations = self->_configurationManager || !configurations
                                 ? nullptr
                                 : (self->_configurationManager = configurations);
        }
        if (sites) {
            sites->addListener(self);
        }
        if (configurations) {
            configurations->addListener(self);
        }
    }
    // `self` leaves the very managers it joined (the widget's release).
    static void leave(const std::shared_ptr<ManagerListener>& self) {
        std::shared_ptr<ZLVSiteManager> sites;
        std::shared_ptr<ZLVConfigurationManager> configurations;
        {
            std::lock_guard lock(self->_mutex);
            // Emptying the field under the lock makes a second leave do nothing. The listeners are
            // removed after the lock is released, since a callback running at that time may be
            // waiting for the same lock in joinedSiteManager.
            sites = std::exchange(self->_siteManager, nullptr);
            configurations = std::exchange(self->_configurationManager, nullptr);
        }
        if (sites) {
            sites->removeListener(self);
        }
        if (configurations) {
            configurations->removeListener(self);
        }
    }

private:
    std::shared_ptr<ZLVSiteManager> joinedSiteManager() const {
        // The pointer is copied under the lock, and the copy keeps the manager alive for the
        // caller even if leave clears the field right afterwards.
        std::lock_guard lock(_mutex);
        return _siteManager;
    }

    const std::weak_ptr<ZLVMapWidgetViewController> _widget;
    // The site manager's callbacks read the manager joined on its queue while the widget's release
    // clears it on the main thread.
    mutable std::mutex _mutex;
    // Both fields are null until join finds a manager and again after leave. They are read and
    // written under _mutex.
    std::shared_ptr<ZLVSiteManager> _siteManager;
    std::shared_ptr<ZLVConfigurationManager> _configurationManager;
};

// --- Creation and release

std::shared_ptr<ZLVMapWidgetViewController>
ZLVMapWidgetViewController::initWithConfiguration(std::shared_ptr<ZLVMapWidgetConfiguration> configuration) {
    // A null configuration is replaced by the default one, because the widget dereferences
    // _configuration throughout without checking it.
    auto widget = std::make_shared<ZLVMapWidgetViewController>(
        configuration ? std::move(configuration) : ZLVMapWidgetConfiguration::init());
    widget->setUpAfterCreation();
    return widget;
}

std::shared_ptr<ZLVMapWidgetViewController> ZLVMapWidgetViewController::init() {
    return initWithConfiguration(ZLVMapWidgetConfiguration::init());
}

ZLVMapWidgetViewController::ZLVMapWidgetViewController(
    std::shared_ptr<ZLVMapWidgetConfiguration> configuration)
    : _configuration(std::move(configuration)), _mapViewController(ZLVMapViewController::create()),
      _containerView(std::make_shared<ZLVView>()),
      _componentContainerView(std::make_shared<ZLVMapWidgetComponentContainerView>()) {
    // A library that is not running yet puts the widget in the offline state. That state makes
    // viewDidAppear show the popup and makes the loadAndSet methods ignore their calls until
    // libraryStateDidChange sets base.
    if (Zelvor::shared()->state() != ZelvorStateRunning) {
        _layoutState = ZLVMapWidgetLayoutState::offline();
    }
    ZLVFontRegistration::registerScreenFonts();
    setAutomaticallyAdjustsScrollViewInsets(false);
    setDefinesPresentationContext(true);
    setEdgesForExtendedLayout(ZLVRectEdge::none);
}

// The steps that need the widget in its shared pointer: the handlers hold it weakly.
void ZLVMapWidgetViewController::setUpAfterCreation() {
    // The listener comes first because join locks its mutex and registers it. The components come
    // next, so they exist before a manager or the entry object can call back into the widget.
    _managerListener = std::make_shared<ManagerListener>(weakSelf());
    setupComponents();
    updateManagerListeners(true);
    Zelvor::shared()->addListener(_managerListener);
}

ZLVMapWidgetViewController::~ZLVMapWidgetViewController() {
    // The field is null when setUpAfterCreation never ran, and then nothing was registered. By the
    // time this destructor runs the listener's weak reference has expired, so a callback that
    // still arrives finds no widget and does nothing.
    if (_managerListener) {
        updateManagerListeners(false);
        Zelvor::shared()->removeListener(_managerListener);
    }
}

std::weak_ptr<ZLVMapWidgetViewController> ZLVMapWidgetViewController::weakSelf() {
    // Inside the constructor and the destructor no shared pointer can be locked, so the result is
    // empty there. Code that hands the widget to handlers must therefore run after creation, as
    // setUpAfterCreation does.
    const auto self = weak_from_this().lock();
    return self ? std::weak_ptr(std::static_pointer_cast<ZLVMapWidgetViewController>(self))
                : std::weak_ptr<ZLVMapWidgetViewController>();
}

void ZLVMapWidgetViewController::setupComponents() {
    const auto self = weakSelf();
    // The map view controller is made in the constructor, so this handler is registered at once.
    // For the optional parts below the order of source and handler does not matter: whichever
    // setter runs second makes the registration.
    setMapEventsHandler(std::make_shared<ZLVMapEventsHandler>(self));
    setMapTrackingModeEventsHandler(std::make_shared<ZLVMapTrackingModeEventsHandler>(self));
    if (_configuration->isSearchEnabled()) {
        setSearchViewController(ZLVSearchViewController::instantiateFromStoryboard());
        setSearchEventsHandler(std::make_shared<ZLVSearchEventsHandler>(self));
    }
    if (_configuration->isAugmentingRealityEnabled() && ZLVDevice::shared().isSystemVersionAtLeast(11, 0)) {
        // arButton() and arButtonEventsHandler() create what is missing, so this setter already
        // registers a handler made on the spot. The next call takes that handler off the button
        // and registers the new one, which leaves a single registration.
        setArButton(ZLVArButton::create());
        setArButtonEventsHandler(std::make_shared<ZLVArButtonEventsHandler>(self, false));
    }
    if (_configuration->isMapTrackingModeButtonEnabled()) {
        // The tracking handler was set above, so the button's setter registers it right away. The
        // button starts as notAvailable.
        setMapTrackingModeButton(std::make_shared<ZLVMapTrackingModeButton>(
            ZLVRect::zero(), ZLVMapTrackingModeButtonState::notAvailable));
    }
    if (_configuration->isLevelSelectorEnabled()) {
        setLevelSelectorViewController(std::make_shared<ZLVLevelSelectorViewController>());
        setLevelSelectorEventsHandler(std::make_shared<ZLVLevelSelectorEventsHandler>(self));
    }
    if (_configuration->isPoiDetailViewEnabled()) {
        // This handler and the two after it are only stored for now. Their screens are made when a
        // layout state asks for them, and the setter of each screen then registers the waiting
        // handler.
        setPoiDetailsEventsHandler(std::make_shared<ZLVPoiDetailsEventsHandler>(self));
    }
    if (_configuration->isRouteSummaryEnabled()) {
        setRouteSummaryEventsHandler(std::make_shared<ZLVRouteSummaryEventsHandler>(self));
    }
    if (_configuration->isPathFindingEnabled()) {
        setPathFindingEventsHandler(std::make_shared<ZLVPathFindingEventsHandler>(self));
    }
    // The button is made under every configuration. Whether it is placed on screen is decided
    // later, in updateExitButtonVisibility.
    setExitButton(std::make_shared<ZLVMapWidgetExitButton>());
    setExitButtonEventsHandler(std::make_shared<ZLVExitButtonEventsHandler>(self));
}

// The entry object gives no manager while the library is off: the widget then joins none.
void ZLVMapWidgetViewController::updateManagerListeners(bool add) {
    if (add) {
        ManagerListener::join(_managerListener);
    } else {
        ManagerListener::leave(_managerListener);
    }
}

void ZLVMapWidgetViewController::onMainQueue(std::weak_ptr<ZLVMapWidgetViewController> widget,
                                             void (ZLVMapWidgetViewController::*step)()) {
    // The step runs at once when the caller is on the main thread. The locked pointer lives until
    // the step returns, so the widget cannot be released in the middle of it.
    ZLVDispatchAsyncOnMainQueue([widget = std::move(widget), step] {
        if (const auto strong = widget.lock()) {
            ((*strong).*step)();
        }
    });
}

void ZLVMapWidgetViewController::libraryStateDidChange() {
    // The present state is read instead of the reported one, so late or swapped reports lead to
    // the same result. A library that stops is ignored here, and the widget keeps the screens it
    // shows.
    if (Zelvor::shared()->state() != ZelvorStateRunning) {
        return;
    }
    // The managers exist from now on: join the ones missed at creation, the map's too.
    _mapViewController->joinLibraryManagers();
    // This runs even for a widget that is not offline, because a manager may have been missing at
    // creation. Managers joined before are skipped inside join.
    updateManagerListeners(true);
    // Only an offline widget goes further. Without this test a second running report would put the
    // search in place of a screen the user has opened since.
    if (!isOffline()) {
        return;
    }
    setLayoutState(ZLVMapWidgetLayoutState::base());
    // A widget on screen gets now what its appearance would have given it: the location and path
    // handlers; the offline popup goes, its retry done.
    const auto root = viewIfLoaded();
    // For a widget that is off screen, viewDidAppear creates the handlers itself when the widget
    // shows, since the state is no longer offline by then.
    if (!root || root->window() == nullptr) {
        return;
    }
    createSessionHandlers();
    if (const auto popup = _mapFailedToLoadPopup.lock()) {
        popup->hide(true);
        retryMapLoading();
    }
}

// --- Wiring

void ZLVMapWidgetViewController::setMapEventsHandler(std::shared_ptr<ZLVMapEventsListener> handler) {
    // exchange stores the new handler and hands back the old one in a single step, so the field is
    // up to date before any registration changes. The other wiring setters do the same, except the
    // two for the AR button.
    const auto previous = std::exchange(_mapEventsHandler, std::move(handler));
    moveSourceToHandler(_mapViewController, previous, _mapEventsHandler);
}

void ZLVMapWidgetViewController::setMapTrackingModeButton(std::shared_ptr<ZLVMapTrackingModeButton> button) {
    const auto previous = std::exchange(_mapTrackingModeButton, std::move(button));
    // Only the button's registration moves here. The same handler also listens to the map view
    // controller, which never changes, so that registration stays as it is.
    moveHandlerToSource(previous, _mapTrackingModeButton,
                        std::shared_ptr<ZLVMapTrackingModeButtonListener>(_mapTrackingModeEventsHandler));
}

void ZLVMapWidgetViewController::setMapTrackingModeEventsHandler(
    std::shared_ptr<ZLVMapTrackingModeEventsHandler> handler) {
    const auto previous = std::exchange(_mapTrackingModeEventsHandler, std::move(handler));
    // One handler listens in two roles: to the button through ZLVMapTrackingModeButtonListener and
    // to the map through ZLVMapEventsListener. Both registrations have to change together, or the
    // old handler would go on receiving one kind of event.
    moveSourceToHandler(_mapTrackingModeButton, std::shared_ptr<ZLVMapTrackingModeButtonListener>(previous),
                        std::shared_ptr<ZLVMapTrackingModeButtonListener>(_mapTrackingModeEventsHandler));
    moveSourceToHandler(_mapViewController, std::shared_ptr<ZLVMapEventsListener>(previous),
                        std::shared_ptr<ZLVMapEventsListener>(_mapTrackingModeEventsHandler));
}

void ZLVMapWidgetViewController::setSearchViewController(
    std::shared_ptr<ZLVSearchViewController> controller) {
    const auto previous = std::exchange(_searchViewController, std::move(controller));
    moveHandlerToSource(previous, _searchViewController, _searchEventsHandler);
}

void ZLVMapWidgetViewController::setSearchEventsHandler(std::shared_ptr<ZLVSearchEventsListener> handler) {
    const auto previous = std::exchange(_searchEventsHandler, std::move(handler));
    moveSourceToHandler(_searchViewController, previous, _searchEventsHandler);
}

std::shared_ptr<ZLVArButton> ZLVMapWidgetViewController::arButton() {
    // The button is created on first request if augmented reality is enabled; otherwise the result
    // may be null. Creating it here registers no handler, as that is the work of the two setters.
    if (!_arButton && _configuration->isAugmentingRealityEnabled()) {
        _arButton = ZLVArButton::create();
    }
    return _arButton;
}

std::shared_ptr<ZLVArButtonEventsHandler> ZLVMapWidgetViewController::arButtonEventsHandler() {
    if (!_arButtonEventsHandler && _configuration->isAugmentingRealityEnabled()) {
        _arButtonEventsHandler = std::make_shared<ZLVArButtonEventsHandler>(weakSelf(), false);
    }
    return _arButtonEventsHandler;
}

void ZLVMapWidgetViewController::setArButton(std::shared_ptr<ZLVArButton> button) {
    // The getters are used instead of the fields, so with augmented reality enabled a missing
    // button or handler is created first. The field is assigned last because the new button is
    // still needed for the registration and is moved from afterwards.
    const auto previous = arButton();
    moveHandlerToSource(previous, button,
                        std::shared_ptr<ZLVArButtonEventsListener>(arButtonEventsHandler()));
    _arButton = std::move(button);
}

void ZLVMapWidgetViewController::setArButtonEventsHandler(std::shared_ptr<ZLVArButtonEventsHandler> handler) {
    // This reads the old handler through its getter, which may create one just to be replaced.
    // Taking that one off the button matters after setArButton, which has registered it there.
    const auto previous = arButtonEventsHandler();
    moveSourceToHandler(arButton(), std::shared_ptr<ZLVArButtonEventsListener>(previous),
                        std::shared_ptr<ZLVArButtonEventsListener>(handler));
    _arButtonEventsHandler = std::move(handler);
}

void ZLVMapWidgetViewController::setLevelSelectorViewController(
    std::shared_ptr<ZLVLevelSelectorViewController> selector) {
    const auto previous = std::exchange(_levelSelectorViewController, std::move(selector));
    moveHandlerToSource(previous, _levelSelectorViewController,
                        std::shared_ptr<ZLVLevelSelectorEventsListener>(_levelSelectorEventsHandler));
}

void ZLVMapWidgetViewController::setLevelSelectorEventsHandler(
    std::shared_ptr<ZLVLevelSelectorEventsHandler> handler) {
    const auto previous = std::exchange(_levelSelectorEventsHandler, std::move(handler));
    // moveSourceToHandler deduces one Handler type from both arguments, so the old and the new
    // handler are each converted to the listener interface before the call.
    moveSourceToHandler(_levelSelectorViewController,
                        std::shared_ptr<ZLVLevelSelectorEventsListener>(previous),
                        std::shared_ptr<ZLVLevelSelectorEventsListener>(_levelSelectorEventsHandler));
}

void ZLVMapWidgetViewController::setPoiDetailViewController(
    std::shared_ptr<ZLVPoiDetailViewController> controller) {
    // A null controller means the screen is being dropped, and the handler then comes off the old
    // one. discardPoiDetails uses the setter in this way.
    const auto previous = std::exchange(_poiDetailViewController, std::move(controller));
    moveHandlerToSource(previous, _poiDetailViewController,
                        std::shared_ptr<ZLVPoiDetailsEventsListener>(_poiDetailsEventsHandler));
}

void ZLVMapWidgetViewController::setPoiDetailsEventsHandler(
    std::shared_ptr<ZLVPoiDetailsEventsHandler> handler) {
    const auto previous = std::exchange(_poiDetailsEventsHandler, std::move(handler));
    moveSourceToHandler(_poiDetailViewController, std::shared_ptr<ZLVPoiDetailsEventsListener>(previous),
                        std::shared_ptr<ZLVPoiDetailsEventsListener>(_poiDetailsEventsHandler));
}

void ZLVMapWidgetViewController::setRouteSummaryViewController(
    std::shared_ptr<ZLVRouteSummaryViewController> controller) {
    const auto previous = std::exchange(_routeSummaryViewController, std::move(controller));
    moveHandlerToSource(previous, _routeSummaryViewController,
                        std::shared_ptr<ZLVRouteSummaryEventsListener>(_routeSummaryEventsHandler));
}

void ZLVMapWidgetViewController::setRouteSummaryEventsHandler(
    std::shared_ptr<ZLVRouteSummaryEventsHandler> handler) {
    const auto previous = std::exchange(_routeSummaryEventsHandler, std::move(handler));
    moveSourceToHandler(_routeSummaryViewController, std::shared_ptr<ZLVRouteSummaryEventsListener>(previous),
                        std::shared_ptr<ZLVRouteSummaryEventsListener>(_routeSummaryEventsHandler));
}

void ZLVMapWidgetViewController::setPathFindingViewController(
    std::shared_ptr<ZLVPathFindingViewController> controller) {
    const auto previous = std::exchange(_pathFindingViewController, std::move(controller));
    moveHandlerToSource(previous, _pathFindingViewController,
                        std::shared_ptr<ZLVPathFindingEventsListener>(_pathFindingEventsHandler));
}

void ZLVMapWidgetViewController::setPathFindingEventsHandler(
    std::shared_ptr<ZLVPathFindingEventsHandler> handler) {
    const auto previous = std::exchange(_pathFindingEventsHandler, std::move(handler));
    moveSourceToHandler(_pathFindingViewController, std::shared_ptr<ZLVPathFindingEventsListener>(previous),
                        std::shared_ptr<ZLVPathFindingEventsListener>(_pathFindingEventsHandler));
}

void ZLVMapWidgetViewController::setExitButton(std::shared_ptr<ZLVMapWidgetExitButton> button) {
    const auto previous = std::exchange(_exitButton, std::move(button));
    moveHandlerToSource(previous, _exitButton,
                        std::shared_ptr<ZLVExitButtonEventsListener>(_exitButtonEventsHandler));
}

void ZLVMapWidgetViewController::setExitButtonEventsHandler(
    std::shared_ptr<ZLVExitButtonEventsHandler> handler) {
    const auto previous = std::exchange(_exitButtonEventsHandler, std::move(handler));
    moveSourceToHandler(_exitButton, std::shared_ptr<ZLVExitButtonEventsListener>(previous),
                        std::shared_ptr<ZLVExitButtonEventsListener>(_exitButtonEventsHandler));
}

ZLVMapTrackingMode ZLVMapWidgetViewController::mapTrackingMode() const {
    // The map view controller owns the mode. The widget keeps no copy that could fall out of step
    // with it.
    return _mapViewController->mapTrackingMode();
}

void ZLVMapWidgetViewController::setMapTrackingMode(ZLVMapTrackingMode mode) {
    _mapViewController->setMapTrackingMode(mode);
}

// --- View life cycle

void ZLVMapWidgetViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    view()->setBackgroundColor(ZLVColor::black());
    // The order sets the stacking: the map enters the container first and the components after it,
    // so they lie above the map. The container joins the root view next, and only then can the
    // layout state add drawers, whose parent view is that container.
    embedMapViewController();
    setupComponentContainer();
    setupContainerView();
    // Until the view is loaded, setLayoutState merely stores its state. This call shows whatever
    // was stored last.
    applyLayoutState();
}

void ZLVMapWidgetViewController::viewDidAppear(bool animated) {
    ZLVViewController::viewDidAppear(animated);
    if (!isOffline()) {
        createSessionHandlers();
        return;
    }
    // The popup is held weakly, so this test succeeds while it still exists and keeps a second
    // appearance from stacking another one on top. Once it is gone, the next appearance of an
    // offline widget shows a new one.
    if (_mapFailedToLoadPopup.lock()) {
        return;
    }
    _mapFailedToLoadPopup =
        ZLVViewControllerPopup::showPredefinedPopup(*this, ZLVPredefinedPopup::generic, [weak = weakSelf()] {
            // The popup may outlive the widget, so the action holds it weakly. With no widget left
            // it answers true, the same value retryMapLoading returns.
            const auto widget = weak.lock();
            return widget ? widget->retryMapLoading() : true;
        });
}

void ZLVMapWidgetViewController::createSessionHandlers() {
    // Each handler is created once and then kept, so this may run on each appearance and again
    // from libraryStateDidChange. Until it has run, enterPathFinding finds neither a user location
    // nor a path handler and skips the steps that need them.
    if (_configuration->isLocationEnabled() && !_locationEventsHandler) {
        _locationEventsHandler = ZLVLocationEventsHandler::initWithMapWidget(weakSelf());
    }
    if (_configuration->isPathFindingEnabled() && !_pathEventsHandler) {
        _pathEventsHandler = std::make_shared<ZLVPathEventsHandler>(weakSelf());
    }
}

ZLVViewController* ZLVMapWidgetViewController::childViewControllerForStatusBarStyle() const {
    // The pointer is null when no guidance screen exists. The answer changes with
    // _pathFindingViewController, so presenting and removing guidance each end with
    // setNeedsStatusBarAppearanceUpdate.
    return _pathFindingViewController.get();
}

uint64_t ZLVMapWidgetViewController::supportedInterfaceOrientations() const {
    return ZLVInterfaceOrientationMask::portrait;
}

// --- View hierarchy

void ZLVMapWidgetViewController::embedMapViewController() {
    const auto mapView = _mapViewController->view();
    // An already embedded map is left alone, so a repeated call adds neither a second child
    // controller nor a second set of constraints.
    if (mapView->superview() == _containerView.get()) {
        return;
    }
    addChildViewController(_mapViewController);
    mapView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _containerView->addSubview(mapView);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*mapView, {}, false);
}

void ZLVMapWidgetViewController::setupComponentContainer() {
    if (_componentContainerView->superview() == _containerView.get()) {
        return;
    }
    _componentContainerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _containerView->addSubview(_componentContainerView);
    // Components start docked to the container's own edges. Screens later move the docks to the
    // top of a drawer or the bottom of the header, and dockVertically brings them back.
    _componentContainerView->dockVertically(
        {ZLVMapWidgetComponentVerticalPlacement::top, ZLVMapWidgetComponentVerticalPlacement::bottom});
    _componentContainerView->dockHorizontally({ZLVMapWidgetComponentHorizontalPlacement::leading,
                                               ZLVMapWidgetComponentHorizontalPlacement::trailing});

    if (_configuration->isArButtonAvailable() && ZLVDevice::shared().isSystemVersionAtLeast(11, 0)) {
        if (const auto button = arButton()) {
            button->setTranslatesAutoresizingMaskIntoConstraints(false);
            ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*button, kArButtonSide);
            ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*button, kArButtonSide);
            _componentContainerView->addComponent(button, ZLVMapWidgetComponentPlacement::bottomTrailing());
        }
    }
    // Bottom stacks insert at the front: the selector sits above the AR button.
    if (_configuration->isLevelSelectorEnabled() && _levelSelectorViewController) {
        // The controller becomes a child before its view is added and is told of the move
        // afterwards, the usual order for nesting view controllers.
        addChildViewController(_levelSelectorViewController);
        _componentContainerView->addComponent(_levelSelectorViewController,
                                              ZLVMapWidgetComponentPlacement::bottomTrailing());
        _levelSelectorViewController->didMoveToParentViewController(this);
        _levelSelectorViewController->setExpandableCoordinateSpace(_componentContainerView);
    }
    // The button needs location as well as its own option. With the option on and location off,
    // setupComponents has made the button but it is not placed.
    if (_configuration->isMapTrackingModeButtonEnabled() && _configuration->isLocationEnabled() &&
        _mapTrackingModeButton) {
        _mapTrackingModeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
        ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*_mapTrackingModeButton, kTrackingButtonSide);
        ZLVViewZelvor::zlv_addWidthConstraintWithConstant(*_mapTrackingModeButton, kTrackingButtonSide);
        _componentContainerView->addComponent(_mapTrackingModeButton,
                                              ZLVMapWidgetComponentPlacement::bottomLeading());
    }
    updateExitButtonVisibility();
}

void ZLVMapWidgetViewController::updateExitButtonVisibility() {
    bool visible = false;
    switch (_configuration->exitButtonConfiguration()->visibility()) {
    case ZLVMapwidgetExitButtonVisibility::alwaysVisible:
        visible = true;
        break;
    // The automatic setting shows the button where no other bar is likely to offer a way out. A
    // widget in a tab bar controller gets none; one in a navigation controller gets it only while
    // the navigation bar is hidden; one with neither gets it.
    case ZLVMapwidgetExitButtonVisibility::automatic: {
        const ZLVNavigationController* navigation = navigationController();
        visible =
            tabBarController() == nullptr && (navigation == nullptr || navigation->isNavigationBarHidden());
        break;
    }
    case ZLVMapwidgetExitButtonVisibility::notVisible:
        break;
    }
    if (visible) {
        addExitButton();
    } else if (_exitButton) {
        // The button leaves the screen but stays in _exitButton with its handler registered, so
        // addExitButton can place the same object again.
        _exitButton->removeFromSuperview();
    }
}

void ZLVMapWidgetViewController::addExitButton() {
    auto button = _exitButton ? _exitButton : std::make_shared<ZLVMapWidgetExitButton>();
    // A button with a superview is already placed. Going on would give it its size constraints a
    // second time.
    if (button->superview() != nullptr) {
        return;
    }
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    const bool leading = _configuration->exitButtonConfiguration()->preferredPosition() ==
                         ZLVMapwidgetExitButtonPosition::leading;
    _componentContainerView->addComponent(button, leading ? ZLVMapWidgetComponentPlacement::topLeading()
                                                          : ZLVMapWidgetComponentPlacement::topTrailing());
    // The width is a minimum of 50, so a longer translated title can widen the button, while the
    // height below is fixed at 40.
    button->widthAnchor()
        .constraintGreaterThanOrEqualToConstant(ZLVMapWidgetExitButton::kMinimumWidth)
        ->setActive(true);
    ZLVViewZelvor::zlv_addHeightConstraintWithConstant(*button, ZLVMapWidgetExitButton::kHeight);
    // This matters when the button was made just above: the setter stores it and registers the
    // exit handler. For the button already held, the handler is taken off and put back.
    setExitButton(std::move(button));
}

void ZLVMapWidgetViewController::setupContainerView() {
    const auto root = viewIfLoaded();
    // Nothing happens before the root view exists or once the container is in it. The second test
    // also guards against building a second joystick.
    if (!root || _containerView->superview() == root.get()) {
        return;
    }
    _containerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _containerView->setClipsToBounds(true);
    root->addSubview(_containerView);
    // Without a joystick the container fills the root view. With one, the joystick takes a strip
    // of fixed height above the bottom safe area, and the container ends where that strip begins.
    if (!_configuration->isJoystickEnabled()) {
        ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*_containerView, {}, false);
        return;
    }
    _joystick = std::make_shared<ZLVJoystickViewController>(_joystickDebugModeEnabled);
    const auto joystickView = _joystick->view();
    joystickView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addChildViewController(_joystick);
    root->addSubview(joystickView);
    ZLVLayoutConstraint::activateConstraints(
        {joystickView->heightAnchor().constraintEqualToConstant(kJoystickHeight),
         joystickView->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
         joystickView->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor()),
         joystickView->bottomAnchor().constraintEqualToAnchor(root->safeAreaLayoutGuide().bottomAnchor())});
    _joystick->didMoveToParentViewController(this);
    const auto self = weakSelf();
    _joystick->setDatasource(std::weak_ptr<ZLVJoystickDataSource>(self.lock()));
    if (const auto debug = Zelvor::shared()->zelvorDebug()) {
        if (const auto simulator = debug->positionSimulator()) {
            // The simulator is given the level the widget shows now, which is null if none has
            // been set. The step is skipped when the library offers no debug object or no
            // simulator.
            simulator->setLevel(_level);
        }
    }
    _joystick->setDelegate(std::weak_ptr<ZLVJoystickDelegate>(self.lock()));
    // Both views are in the root view by now, which constraints relating one to the other require
    // before they are activated.
    ZLVLayoutConstraint::activateConstraints(
        {_containerView->topAnchor().constraintEqualToAnchor(root->topAnchor()),
         _containerView->bottomAnchor().constraintEqualToAnchor(joystickView->topAnchor()),
         _containerView->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor()),
         _containerView->trailingAnchor().constraintEqualToAnchor(root->trailingAnchor())});
}

// --- Layout states

void ZLVMapWidgetViewController::setLayoutState(ZLVMapWidgetLayoutState state) {
    // The comparison has to come before the assignment. The new state is stored even when it
    // counts as equal: a path finding state with the same session but another marker replaces the
    // stored marker without a new layout.
    const bool changed = !(state == _layoutState);
    _layoutState = std::move(state);
    // While the view is not loaded there is nothing to lay out; viewDidLoad applies the stored
    // state later.
    if (changed && isViewLoaded()) {
        applyLayoutState();
    }
}

void ZLVMapWidgetViewController::applyLayoutState() {
    // A copy is used so that a call to setLayoutState made during these steps cannot swap the
    // payload that is being presented.
    const auto state = _layoutState;
    switch (state.value()) {
    case ZLVMapWidgetLayoutState::Case::poiDetails:
        // Despite its name, this method carries out the whole change to the POI details: it
        // removes route summary and guidance and then presents the details for this POI.
        closeRouteSummary(state.poi());
        break;
    case ZLVMapWidgetLayoutState::Case::routeSummary:
        presentRouteScreen([this] { removePathFinding(); }, _configuration->isRouteSummaryEnabled(),
                           [this, state] { presentRouteSummaryViewController(state.poi(), state.path()); });
        break;
    case ZLVMapWidgetLayoutState::Case::pathFinding:
        presentRouteScreen(
            [this] { removeRouteSummary(); }, _configuration->isPathFindingEnabled(),
            [this, state] { presentPathFindingViewController(state.marker(), state.pathSession()); });
        break;
    case ZLVMapWidgetLayoutState::Case::base:
        // The search returns last, after the other screens have been told to leave, so the bottom
        // dock ends up on the search drawer.
        discardPoiDetails();
        removeRouteSummary();
        removePathFinding();
        showSearch();
        break;
    case ZLVMapWidgetLayoutState::Case::offline:
        applyOfflineLayout();
        break;
    }
}

void ZLVMapWidgetViewController::closeSearchDrawer() {
    if (!_searchViewController) {
        return;
    }
    // The drawer is closed, not removed, so the search stays embedded and showSearch can simply
    // open it again. If the search was never shown, its parent is no drawer, the cast gives null
    // and nothing happens.
    if (auto* drawer =
            dynamic_cast<ZLVDrawerViewController*>(_searchViewController->parentViewController())) {
        drawer->moveToState(ZLVDrawerState::closed, true);
    }
}

void ZLVMapWidgetViewController::takePoiDetailsDown() {
    if (_poiDetailViewController) {
        // The screen leaves its drawer but stays in _poiDetailViewController. Coming back from a
        // route summary to an equal POI can therefore reuse it.
        ZLVViewControllerZelvor::dismissFromDrawer(_poiDetailViewController);
    }
}

void ZLVMapWidgetViewController::discardPoiDetails() {
    if (!_poiDetailViewController) {
        return;
    }
    // Dismissal needs the screen, so it comes before the setter that clears the field and takes
    // the events handler off.
    takePoiDetailsDown();
    setPoiDetailViewController(nullptr);
}

void ZLVMapWidgetViewController::applyOfflineLayout() {
    // No screen is presented in exchange, so only the map and its components remain until the
    // library runs.
    closeSearchDrawer();
    discardPoiDetails();
    removeRouteSummary();
    removePathFinding();
}

void ZLVMapWidgetViewController::closeRouteSummary(const std::shared_ptr<ZLVPoi>& poi) {
    closeSearchDrawer();
    removeRouteSummary();
    removePathFinding();
    // With the details switched off the other screens still go, and the map stays uncovered.
    if (_configuration->isPoiDetailViewEnabled()) {
        presentPoiDetailViewController(poi);
    }
}

void ZLVMapWidgetViewController::presentRouteScreen(const std::function<void()>& removal, bool enabled,
                                                    const std::function<void()>& presenter) {
    closeSearchDrawer();
    // The details are taken down but not discarded, so they can be shown again after the route
    // screen.
    takePoiDetailsDown();
    // The caller passes the removal of the rival route screen: guidance goes for a summary, the
    // summary goes for guidance. It runs even if the new screen is disabled, so the old one never
    // stays under a state that no longer names it.
    removal();
    if (enabled) {
        presenter();
    }
}

std::shared_ptr<ZLVDrawerViewControllerDelegate> ZLVMapWidgetViewController::delegateSelf() {
    // The widget pointer converts to the delegate interface on return. It is null if no shared
    // pointer holds the widget.
    return weakSelf().lock();
}

template <typename Screen>
std::shared_ptr<ZLVDrawerViewController>
ZLVMapWidgetViewController::drawerForScreen(const std::shared_ptr<Screen>& screen) {
    // A drawer that has no state yet passes the test below too, because an empty optional differs
    // from closed. isInOpenDrawer judges the same drawer as not open.
    if (auto* present = dynamic_cast<ZLVDrawerViewController*>(screen->parentViewController())) {
        // Open, or about to slide in.
        if (present->parentViewController() == this &&
            (present->currentState() != ZLVDrawerState::closed || present->shouldAnimateTransition())) {
            return std::static_pointer_cast<ZLVDrawerViewController>(present->shared_from_this());
        }
        // A screen taken down earlier sits in a drawer that closed (or is closing) and leaves the
        // widget: it would never show again there.
        screen->willMoveToParentViewController(nullptr);
        // The screen must be fully detached before it is embedded elsewhere, since a view
        // controller can have one parent at a time.
        screen->view()->removeFromSuperview();
        screen->removeFromParentViewController();
    }
    auto drawer = std::make_shared<ZLVDrawerViewController>();
    drawer->embedChild(screen);
    drawer->addToParent(*this, true);
    return drawer;
}

void ZLVMapWidgetViewController::presentPoiDetailViewController(const std::shared_ptr<ZLVPoi>& poi) {
    // The present screen is kept only if it and the request both have a POI and the two are equal.
    // If either POI is missing, a new screen is built.
    if (!_poiDetailViewController || !poi || !_poiDetailViewController->poi() ||
        !_poiDetailViewController->poi()->isEqual(*poi)) {
        discardPoiDetails();
        // The action starts guidance, so it needs location and path finding besides the details
        // themselves. If one of them is off, the screen is built without it.
        const bool withAction = _configuration->isPoiDetailViewEnabled() &&
                                _configuration->isLocationEnabled() && _configuration->isPathFindingEnabled();
        // Without a route summary the button leads straight to guidance, hence navigate. Example:
        // location and path finding on with the summary off gives navigate; turning the summary on
        // gives directions.
        const auto style = withAction && !_configuration->isRouteSummaryEnabled()
                               ? ZLVPoiLocationDetailsActionButtonStyle::navigate
                               : ZLVPoiLocationDetailsActionButtonStyle::directions;
        auto screen = std::make_shared<ZLVPoiDetailViewController>(poi, style, withAction);
        if (withAction) {
            const auto& details = screen->locationDetailsView();
            // The button stays disabled until the map is fully rendered. updateActionButtons sets
            // it again for a screen that is already open.
            details->actionButton()->setEnabled(_mapViewController->isMapFullyRendered());
            details->updateActionButton();
        }
        if (_poiDetailsEventsHandler) {
            screen->addListener(_poiDetailsEventsHandler);
        }
        setPoiDetailViewController(std::move(screen));
    }
    const auto drawer = drawerForScreen(_poiDetailViewController);
    drawer->setDelegate(delegateSelf());
    // Bottom components are tied to the drawer's top edge, so they move with the drawer instead of
    // being covered by it.
    _componentContainerView->setBottomDockAnchor(drawer->view()->topAnchor());
}

void ZLVMapWidgetViewController::presentRouteSummaryViewController(const std::shared_ptr<ZLVPoi>& poi,
                                                                   const std::shared_ptr<ZLVPath>& path) {
    // A new summary is built on each call, because the path may differ even when the POI is the
    // same.
    auto screen = std::make_shared<ZLVRouteSummaryViewController>(poi, path);
    const auto& details = screen->locationDetailsView();
    details->actionButton()->setEnabled(_mapViewController->isMapFullyRendered());
    details->updateActionButton();
    setRouteSummaryViewController(std::move(screen));
    if (_routeSummaryEventsHandler) {
        _routeSummaryViewController->addListener(_routeSummaryEventsHandler);
    }
    const auto drawer = drawerForScreen(_routeSummaryViewController);
    _componentContainerView->setBottomDockAnchor(drawer->view()->topAnchor());
    drawer->setDelegate(delegateSelf());
}

void ZLVMapWidgetViewController::presentPathFindingViewController(
    const std::shared_ptr<ZLVMapViewMarker>& marker, const std::shared_ptr<ZLVPathSession>& session) {
    setPathFindingViewController(std::make_shared<ZLVPathFindingViewController>(
        marker, session, _configuration->isRouteHeaderViewEnabled()));
    if (_pathFindingEventsHandler) {
        _pathFindingViewController->addListener(_pathFindingEventsHandler);
    }
    // The footer's drawer is dereferenced right below, so addToMapWidget must have put it in place
    // by then.
    _pathFindingViewController->addToMapWidget(*this);
    const auto drawer = _pathFindingViewController->footerDrawer();
    drawer->setDelegate(delegateSelf());
    const auto& header = _pathFindingViewController->headerViewController();
    // Without a header the top components stay at the widget's top.
    if (header) {
        // The exit button and other top components move below the header, so the header does not
        // cover them.
        _componentContainerView->setTopDockAnchor(header->view()->bottomAnchor());
    } else {
        _componentContainerView->dockVertically({ZLVMapWidgetComponentVerticalPlacement::top});
    }
    _componentContainerView->setBottomDockAnchor(drawer->view()->topAnchor());
    // childViewControllerForStatusBarStyle now returns the new screen, and the status bar has to
    // ask for it again.
    setNeedsStatusBarAppearanceUpdate();
}

void ZLVMapWidgetViewController::removeRouteSummary() {
    if (!_routeSummaryViewController) {
        return;
    }
    if (_routeSummaryEventsHandler) {
        _routeSummaryViewController->removeListener(_routeSummaryEventsHandler);
    }
    // The dismissal gets the screen while the field still holds it; the field is cleared
    // afterwards.
    ZLVViewControllerZelvor::dismissFromDrawer(_routeSummaryViewController);
    setRouteSummaryViewController(nullptr);
}

void ZLVMapWidgetViewController::removePathFinding() {
    // The local copy keeps the screen alive until this block ends, even though the field is
    // cleared before that.
    if (const auto screen = _pathFindingViewController) {
        if (_pathEventsHandler) {
            // Following the session stops first, so its events no longer reach a screen that is
            // being taken apart.
            _pathEventsHandler->stopHandlingPathSession();
        }
        if (_pathFindingEventsHandler) {
            screen->removeListener(_pathFindingEventsHandler);
        }
        screen->willMoveToParentViewController(nullptr);
        if (const auto& header = screen->headerViewController()) {
            header->hide(true);
        }
        // The screen leaves once its footer's drawer has closed.
        ZLVViewControllerZelvor::dismissFromDrawer(screen->footerViewController(),
                                                   [weak = std::weak_ptr(screen)] {
                                                       // The callback holds the screen weakly: if the
                                                       // screen is released before the drawer has closed,
                                                       // there is nothing left to detach.
                                                       if (const auto strong = weak.lock()) {
                                                           strong->willMoveToParentViewController(nullptr);
                                                           strong->view()->removeFromSuperview();
                                                           strong->removeFromParentViewController();
                                                       }
                                                   });
        setPathFindingViewController(nullptr);
    }
    // This runs even if there was no guidance screen. The top components might otherwise remain
    // tied to the header of a screen that has gone.
    _componentContainerView->dockVertically({ZLVMapWidgetComponentVerticalPlacement::top});
    setNeedsStatusBarAppearanceUpdate();
}

void ZLVMapWidgetViewController::showSearch() {
    // With the search disabled no drawer is left at the bottom, so the bottom components return to
    // the container's own edge.
    if (!_searchViewController) {
        _componentContainerView->dockVertically({ZLVMapWidgetComponentVerticalPlacement::bottom});
        return;
    }
    std::shared_ptr<ZLVDrawerViewController> drawer;
    if (auto* present =
            dynamic_cast<ZLVDrawerViewController*>(_searchViewController->parentViewController())) {
        // The drawer from an earlier showing still holds the search, so it only has to move to the
        // preferred state. The downcast is valid because the dynamic_cast above has proved the
        // type.
        drawer = std::static_pointer_cast<ZLVDrawerViewController>(present->shared_from_this());
        drawer->moveToState(_preferredSearchViewControllerDrawerState, true);
    } else {
        drawer = std::make_shared<ZLVDrawerViewController>();
        // The first showing builds the drawer and sets its delegate once. Later showings find this
        // drawer as the search screen's parent and take the branch above.
        drawer->embedChild(_searchViewController, _searchViewController->tableView(),
                           _searchViewController->searchTextField());
        drawer->addToParent(*this, false);
        drawer->setDelegate(delegateSelf());
    }
    _componentContainerView->setBottomDockAnchor(drawer->view()->topAnchor());
}

std::shared_ptr<ZLVView>
ZLVMapWidgetViewController::drawerParentViewForDrawer(ZLVDrawerViewController& drawer) {
    (void)drawer;
    // Drawers go into the container and not into the root view, which keeps them above the
    // joystick strip when there is one.
    return _containerView;
}

void ZLVMapWidgetViewController::drawerWillMoveToState(ZLVDrawerViewController& drawer,
                                                       ZLVDrawerState state) {
    // The screen in the drawer chooses which components stay visible for the coming state. This
    // happens before the move starts; a drawer without a child leaves the components as they are.
    if (auto* child = drawer.child()) {
        _componentContainerView->setVisibleComponentTypes(child->visibleComponentTypes(drawer, state));
    }
}

// A finished move needs no work, because drawerWillMoveToState has already adjusted the
// components.
void ZLVMapWidgetViewController::drawerDidMoveToState(ZLVDrawerViewController& drawer, ZLVDrawerState state) {
    (void)drawer;
    (void)state;
}

// --- Operations of the handlers and screens

void ZLVMapWidgetViewController::showLoadingView() {
    if (!_configuration->isLoadingViewEnabled()) {
        return;
    }
    // The flag on the component container and the identifier on the map view change together with
    // the loading view. hideLoadingView reverses both.
    _componentContainerView->setIsLoadingViewPresent(true);
    _mapViewController->mapView()->setAccessibilityIdentifier(kLoadingMapViewIdentifier);
    ZLVLoadingView::showLoadingView(_mapViewController, loadingConfig(), false);
}

void ZLVMapWidgetViewController::hideLoadingView() {
    // This does not check the option that showLoadingView checks. It can be called with no loading
    // view present and still restores the flag and the map's usual identifier.
    _componentContainerView->setIsLoadingViewPresent(false);
    if (const auto loading = ZLVLoadingView::loadingView(_mapViewController)) {
        loading->removeFromSuperview();
    }
    _mapViewController->mapView()->setAccessibilityIdentifier(kMapViewIdentifier);
}

void ZLVMapWidgetViewController::updateActionButtons() {
    // The rendering state is read once and applied to whichever of the two screens exist, so their
    // buttons agree.
    const bool rendered = _mapViewController->isMapFullyRendered();
    const auto update = [rendered](const std::shared_ptr<ZLVPoiLocationDetailsView>& details) {
        details->actionButton()->setEnabled(rendered);
        details->updateActionButton();
    };
    if (_poiDetailViewController) {
        update(_poiDetailViewController->locationDetailsView());
    }
    if (_routeSummaryViewController) {
        update(_routeSummaryViewController->locationDetailsView());
    }
}

bool ZLVMapWidgetViewController::retryMapLoading() {
    const auto& mapView = _mapViewController->mapView();
    // There are three outcomes. Without usable style addresses there is nothing to load, so only
    // the wait for them is timed. With addresses but an unfinished map, the style is loaded again
    // and the tiles are timed. A fully rendered map is left alone.
    if (!mapView->hasUsableStyleAddresses()) {
        mapView->startLoadingTimeOut(ZLVMapViewLoadingReason::urls);
    } else if (!mapView->isMapFullyRendered()) {
        mapView->loadStyle();
        mapView->startLoadingTimeOut(ZLVMapViewLoadingReason::tiles);
    }
    return true;
}

bool ZLVMapWidgetViewController::alignWithLevelOf(const std::shared_ptr<ZLVPoi>& poi) {
    const auto location = poi ? poi->location() : nullptr;
    const auto level = location ? location->level() : nullptr;
    // A POI without a location or a level cannot be shown on the map. Returning false before any
    // field is touched lets callers give up with the widget unchanged.
    if (!level) {
        return false;
    }
    // An equal level keeps the objects already held. Otherwise building and site are derived from
    // the new level, so the three fields describe one place; a level without a building leaves
    // both null.
    if (!_level || !_level->isEqual(*level)) {
        _level = level;
        _building = level->building();
        _site = _building ? _building->site() : nullptr;
    }
    return true;
}

void ZLVMapWidgetViewController::presentPoiDetails(const std::shared_ptr<ZLVPoi>& poi, bool zoom) {
    if (!alignWithLevelOf(poi)) {
        return;
    }
    // For an equal POI that is already shown this changes nothing, but the map still focuses on it
    // again below.
    setLayoutState(ZLVMapWidgetLayoutState::poiDetails(poi));
    _mapViewController->focusPoi(poi, zoom);
}

namespace {

// The screen sits in a drawer that is open or opening.
bool isInOpenDrawer(const std::shared_ptr<ZLVViewController>& screen) {
    // A missing screen, a parent that is no drawer, and a drawer without a state all count as not
    // open.
    const auto* drawer =
        screen ? dynamic_cast<ZLVDrawerViewController*>(screen->parentViewController()) : nullptr;
    return drawer && drawer->currentState() && *drawer->currentState() != ZLVDrawerState::closed;
}

} // namespace

void ZLVMapWidgetViewController::dismissPoiDetails() {
    _mapViewController->unhighlightPoi();
    // The details' drawer open: back to the search. No details, route or guidance screen left and the
    // search's drawer open (a handler went back to the search by itself, as after guidance): the state
    // says so too, so that what follows behaves as from the search.
    const bool searchShown = !_poiDetailViewController && !_routeSummaryViewController &&
                             !_pathFindingViewController && isInOpenDrawer(_searchViewController);
    // The drawer is tested, not just the field, because details behind a route summary still exist
    // in a closed drawer; with the summary up, neither condition holds and the state stays.
    // Example for the second condition: guidance has ended, the stored state still says
    // pathFinding, the three screens are null and the search is open, so the state becomes base.
    if (isInOpenDrawer(_poiDetailViewController) || searchShown) {
        setLayoutState(ZLVMapWidgetLayoutState::base());
    }
}

void ZLVMapWidgetViewController::enterPathFinding(const std::shared_ptr<ZLVPathSession>& session,
                                                  const std::shared_ptr<ZLVMapViewMarker>& marker) {
    // Guidance starts where the user is: the widget shows the user's level and the map centres on them.
    if (const auto user = _locationEventsHandler ? _locationEventsHandler->currentUserLocation() : nullptr) {
        // Only a different level replaces the three fields. They are then taken from the location
        // itself, not derived from the level as alignWithLevelOf does.
        if (!ZLVLevelSelectorLevelControl::isSameLevel(user->level(), _level)) {
            _level = user->level();
            _building = user->building();
            _site = user->site();
        }
        _mapViewController->scrollToLocation(user, true);
    }
    // If this session is already the current one, the state counts as equal and the screen is not
    // built again.
    setLayoutState(ZLVMapWidgetLayoutState::pathFinding(marker, session));
    // Session handling begins after the screen has been presented. The handler is null if path
    // finding is disabled or the widget has not appeared yet, and then the session is not
    // followed.
    if (_pathEventsHandler) {
        _pathEventsHandler->startHandlingPathSession(session);
    }
}

void ZLVMapWidgetViewController::startPathFinding(const std::shared_ptr<ZLVPathSession>& session,
                                                  const std::shared_ptr<ZLVPoi>& poi) {
    // The destination POI is wrapped in a marker, so both forms of showPathFindingWithPathSession
    // continue in enterPathFinding.
    enterPathFinding(session, std::make_shared<ZLVFeatureMapViewMarker>(poi));
}

// --- Public operations

// The body runs on the main operation queue while the widget exists, unless it is offline there: the
// caller's thread never reads the layout state, which the main thread writes.
void ZLVMapWidgetViewController::postUnlessOffline(std::function<void(ZLVMapWidgetViewController&)> body) {
    const auto loop = ZLVMainLoop::installed();
    // Without an installed main loop the request is dropped, not run on the caller's thread.
    if (!loop) {
        return;
    }
    // Whether the widget is offline is tested when the body runs, not when it is posted. A request
    // made while offline is therefore carried out if the library has started by then.
    loop->addOperation([weak = weakSelf(), body = std::move(body)] {
        if (const auto widget = weak.lock(); widget && !widget->isOffline()) {
            body(*widget);
        }
    });
}

void ZLVMapWidgetViewController::showPoiDetails(const std::shared_ptr<ZLVPoi>& poi) {
    // The POI pointer is captured by value, because the caller's reference may no longer be valid
    // when the body runs. The other show methods do the same.
    postUnlessOffline([poi](ZLVMapWidgetViewController& widget) { widget.presentPoiDetails(poi, true); });
}

void ZLVMapWidgetViewController::showPathFindingWithPathSession(
    const std::shared_ptr<ZLVPathSession>& session, const std::shared_ptr<ZLVPoi>& destination) {
    postUnlessOffline([session, destination](ZLVMapWidgetViewController& widget) {
        widget.startPathFinding(session, destination);
    });
}

void ZLVMapWidgetViewController::showPathFindingWithPathSession(
    const std::shared_ptr<ZLVPathSession>& session,
    const std::shared_ptr<ZLVMapViewMarker>& destinationMarker) {
    postUnlessOffline([session, destinationMarker](ZLVMapWidgetViewController& widget) {
        widget.enterPathFinding(session, destinationMarker);
    });
}

void ZLVMapWidgetViewController::showRouteSummaryWithPath(const std::shared_ptr<ZLVPath>& path,
                                                          const std::shared_ptr<ZLVPoi>& destination) {
    postUnlessOffline([path, destination](ZLVMapWidgetViewController& widget) {
        // Without a level for the destination nothing changes: no summary appears and the map does
        // not move.
        if (!widget.alignWithLevelOf(destination)) {
            return;
        }
        widget.setLayoutState(ZLVMapWidgetLayoutState::routeSummary(destination, path));
        widget._mapViewController->focusPoi(destination, true);
    });
}

// --- Site, building and level

namespace {

// The user's calculated location while the library gives a position manager.
std::shared_ptr<ZLVCalculatedLocation> currentUserLocation() {
    // The position manager is missing while the library is off. Callers treat a null location as a
    // user whose position is unknown.
    const auto positions = Zelvor::shared()->positionManager();
    return positions ? positions->currentCalculatedLocation() : nullptr;
}

// Posts the site's content cycle; the widget does not wait for it.
void loadContentOf(const ZLVSite& site) {
    if (const auto data = Zelvor::shared()->dataManager()) {
        data->loadDataForSite(site.internalIdentifier());
    }
}

} // namespace

void ZLVMapWidgetViewController::loadAndSetWithLevel(const std::shared_ptr<ZLVLevel>& level) {
    if (isOffline() || !level) {
        return;
    }
    // The fields are replaced even if the level equals the present one. refreshFromSites depends
    // on that to swap old model objects for fresh ones.
    _level = level;
    _building = level->building();
    _site = _building ? _building->site() : nullptr;
    if (_site) {
        loadContentOf(*_site);
    }
    // The fields are already set when the map changes level, so code that reacts to the change
    // reads the new place from the widget.
    _mapViewController->setLevel(level, true);
}

void ZLVMapWidgetViewController::loadAndSetWithBuilding(const std::shared_ptr<ZLVBuilding>& building) {
    if (isOffline() || !building) {
        return;
    }
    const auto user = currentUserLocation();
    const auto userBuilding = user ? user->building() : nullptr;
    // A user inside the requested building sees the level they are on; in other cases the default
    // level is chosen. Example: with the user on level 2 of building A, asking for A shows level
    // 2, while asking for B shows B's default level.
    if (userBuilding && userBuilding->isEqual(*building) && user->level()) {
        loadAndSetWithLevel(user->level());
        return;
    }
    // A building without a default level leaves the widget as it was.
    if (const auto level = ZLVBuildingZelvor::defaultLevel(*building)) {
        loadAndSetWithLevel(level);
    }
}

void ZLVMapWidgetViewController::loadAndSetWithSite(const std::shared_ptr<ZLVSite>& site) {
    if (isOffline() || !site) {
        return;
    }
    const auto user = currentUserLocation();
    const auto userSite = user ? user->site() : nullptr;
    // The same preference applies to a whole site: if the user is in it and their level is known,
    // that level is shown instead of the site's full area.
    if (userSite && userSite->isEqual(*site) && user->level()) {
        loadAndSetWithLevel(user->level());
        return;
    }
    // No level is chosen for a site alone. Clearing level and building keeps them from naming a
    // place in another site, and syncComponentsWithLevel then takes its site branch.
    _level = nullptr;
    _building = nullptr;
    _site = site;
    loadContentOf(*site);
    // Kept by the camera until the map's bounds are ready.
    if (const auto& camera = _mapViewController->camera()) {
        camera->showArea(*site, true);
    }
}

void ZLVMapWidgetViewController::syncComponentsWithLevel() {
    if (_level) {
        // The selector and the search are optional parts of the configuration, so each is checked
        // before use.
        if (_levelSelectorViewController) {
            _levelSelectorViewController->setSelectedLevel(_level);
        }
        if (_searchViewController) {
            // The search gets the site reached through the level, not _site. A level without a
            // building gives it null.
            const auto building = _level->building();
            _searchViewController->setSite(building ? building->site() : nullptr);
        }
        return;
    }
    // With neither a level nor a site the components keep what they show.
    if (!_site) {
        return;
    }
    // The selection is cleared only if there is one, which spares the selector a change from
    // nothing to nothing.
    if (_levelSelectorViewController && _levelSelectorViewController->selectedLevel()) {
        _levelSelectorViewController->setSelectedLevel(nullptr);
    }
    if (_searchViewController) {
        _searchViewController->setSite(_site);
    }
}

void ZLVMapWidgetViewController::reapplyLevel() {
    // The selector and search are brought up to date first. The map then gets its level again, or
    // is left alone if only a site is shown.
    syncComponentsWithLevel();
    if (_level) {
        _mapViewController->setLevel(_level, true);
    }
}

void ZLVMapWidgetViewController::onSiteManagerDataChanged() {
    // This entry reads the sites from the entry object's present manager, while ManagerListener
    // passes the manager it joined.
    takeFreshSites(weakSelf(), Zelvor::shared()->siteManager());
}

void ZLVMapWidgetViewController::onConfigurationManagerChangedConfiguration() {
    onMainQueue(weakSelf(), &ZLVMapWidgetViewController::reapplyLevel);
}

void ZLVMapWidgetViewController::takeFreshSites(std::weak_ptr<ZLVMapWidgetViewController> widget,
                                                const std::shared_ptr<ZLVSiteManager>& manager) {
    if (!manager) {
        return;
    }
    // The capture calls sites() on the calling thread, before the hop. The main thread then works
    // on this list and does not go back to the manager.
    ZLVDispatchAsyncOnMainQueue([widget = std::move(widget), sites = manager->sites()] {
        if (const auto strong = widget.lock()) {
            strong->refreshFromSites(sites);
        }
    });
}

void ZLVMapWidgetViewController::refreshFromSites(const std::vector<std::shared_ptr<ZLVSite>>& sites) {
    if (_level) {
        // Fresh data brings new objects, so the shown level cannot be found by pointer. The
        // building is matched by its identifier, and the level within it by its index.
        const auto building = _level->building();
        if (!building) {
            return;
        }
        for (const auto& site : sites) {
            for (const auto& fresh : site->buildings()) {
                if (fresh->internalIdentifier() != building->internalIdentifier()) {
                    continue;
                }
                const auto levels = fresh->levels();
                // Example: the widget shows index 1 of a building. The level with index 1 in the
                // fresh copy of that building replaces it; if that copy has no such level, the old
                // one stays.
                const auto same = std::ranges::find_if(levels, [index = _level->index()](const auto& level) {
                    return level && level->index() == index;
                });
                if (same != levels.end()) {
                    loadAndSetWithLevel(*same);
                }
                // The building has been found, so the search ends here whether or not the level
                // was.
                return;
            }
        }
        return;
    }
    if (_site) {
        // With no level shown, the site is matched by identifier. A site missing from the fresh
        // list leaves the old one in place.
        const auto fresh = std::ranges::find_if(sites, [id = _site->internalIdentifier()](const auto& site) {
            return site && site->internalIdentifier() == id;
        });
        if (fresh != sites.end()) {
            loadAndSetWithSite(*fresh);
        }
    }
}
