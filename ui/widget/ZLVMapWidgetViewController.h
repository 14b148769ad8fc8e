#pragma once

#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/kit/ZLVJoystickDataSource.h"
#include "ui/kit/ZLVJoystickDelegate.h"
#include "ui/map/ZLVMapTrackingMode.h"
#include "ui/widget/ZLVDrawerState.h"
#include "ui/widget/ZLVDrawerViewControllerDelegate.h"
#include "ui/widget/ZLVDrawerViewControllerParentProtocol.h"
#include "ui/widget/ZLVMapWidgetLayoutState.h"

#include <functional>
#include <memory>
#include <vector>

class ZLVArButton;
class ZLVArButtonEventsHandler;
class ZLVBuilding;
class ZLVDrawerViewController;
class ZLVExitButtonEventsHandler;
class ZLVExitButtonEventsListener;
class ZLVJoystickViewController;
class ZLVLevel;
class ZLVLevelSelectorEventsHandler;
class ZLVLevelSelectorViewController;
class ZLVLocationEventsHandler;
class ZLVMapEventsListener;
class ZLVMapTrackingModeButton;
class ZLVMapViewMarker;
class ZLVMapTrackingModeEventsHandler;
class ZLVMapViewController;
class ZLVMapWidgetComponentContainerView;
class ZLVMapWidgetConfiguration;
class ZLVMapWidgetExitButton;
class ZLVPath;
class ZLVPathEventsHandler;
class ZLVPathFindingEventsHandler;
class ZLVPathFindingViewController;
class ZLVPathHandler;
class ZLVPathSession;
class ZLVPoi;
class ZLVPoiDetailViewController;
class ZLVPoiDetailsEventsHandler;
class ZLVPopupView;
class ZLVRouteSummaryEventsHandler;
class ZLVRouteSummaryViewController;
class ZLVSearchEventsListener;
class ZLVSearchViewController;
class ZLVSite;
class ZLVSiteManager;
class ZLVView;

// The embeddable map screen of the library. An application makes it with a configuration and presents,
// pushes or embeds it. It owns a map view controller that fills its screen, lays the floating controls
// over the map (AR button, level selector, tracking-mode button, exit button) and hosts the screens of
// the search, the POI details, the route summary and the path finding. It reacts to no event itself: one
// events handler per source listens to it and calls the widget's operations, and the widget keeps each
// handler registered with its source as sources and handlers are replaced (the wiring table in the
// source).
//
// States: a widget made while the library is not Running starts offline (only the map, the generic
// popup at each appearance while none is shown, the public show operations ignored) and moves to base
// once the library reaches Running; a widget on screen then also gets the location and path handlers
// its appearance would have made, and its offline popup goes (its retry done). The state listener is
// called on a global queue, where two quick changes may arrive out of order, so the widget only hops to
// the main thread and reads the library's state there.
//
// Ownership: the widget holds its components, screens and handlers; every handler holds it weakly. The
// library's managers and the entry object hold the widget's listener weakly (one small object of the
// widget's own, so that the widget can still unregister while it is released). Made by
// initWithConfiguration and held in a shared pointer.
//
// Threads: the main thread, except the public show operations, which post to the main operation queue
// holding the widget weakly and test the offline state there, and so may be called from any thread, and
// the managers' callbacks, which only hop to the main thread (their queue never reads the widget's
// fields).
class ZLVMapWidgetViewController : public ZLVViewController,
                                   public ZLVJoystickDataSource,
                                   public ZLVJoystickDelegate,
                                   public ZLVDrawerViewControllerParentProtocol,
                                   public ZLVDrawerViewControllerDelegate {
public:
    // The map view's accessibility identifiers while the map loads and after.
    static constexpr const char* kLoadingMapViewIdentifier = "map-widget-map-view-loading";
    static constexpr const char* kMapViewIdentifier = "map-widget-map-view";
    static constexpr double kArButtonSide = 48.0;
    static constexpr double kTrackingButtonSide = 48.0;
    static constexpr double kJoystickHeight = 100.0;

    static std::shared_ptr<ZLVMapWidgetViewController>
    initWithConfiguration(std::shared_ptr<ZLVMapWidgetConfiguration> configuration);
    // With a new configuration.
    static std::shared_ptr<ZLVMapWidgetViewController> init();
    // Use initWithConfiguration; public for std::make_shared.
    explicit ZLVMapWidgetViewController(std::shared_ptr<ZLVMapWidgetConfiguration> configuration);
    ~ZLVMapWidgetViewController() override;

    // --- View life cycle
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    ZLVViewController* childViewControllerForStatusBarStyle() const override;
    // Portrait only.
    uint64_t supportedInterfaceOrientations() const override;

    // --- Public operations
    // Each posted to the main operation queue, and ignored there while offline.
    void showPoiDetails(const std::shared_ptr<ZLVPoi>& poi);
    void showPathFindingWithPathSession(const std::shared_ptr<ZLVPathSession>& session,
                                        const std::shared_ptr<ZLVPoi>& destination);
    void showPathFindingWithPathSession(const std::shared_ptr<ZLVPathSession>& session,
                                        const std::shared_ptr<ZLVMapViewMarker>& destinationMarker);
    void showRouteSummaryWithPath(const std::shared_ptr<ZLVPath>& path,
                                  const std::shared_ptr<ZLVPoi>& destination);
    // Before the view loads only.
    void setupJoystickForDegubMode() { _joystickDebugModeEnabled = true; }
    bool joystickDebugModeEnabled() const { return _joystickDebugModeEnabled; }
    ZLVView* drawerParentView() const { return _containerView.get(); }

    // --- Fields
    const std::shared_ptr<ZLVMapWidgetConfiguration>& configuration() const { return _configuration; }
    const ZLVMapWidgetLayoutState& layoutState() const { return _layoutState; }
    // Stores the state; a state unequal to the present one is laid out when the view is loaded.
    void setLayoutState(ZLVMapWidgetLayoutState state);
    const std::shared_ptr<ZLVSite>& site() const { return _site; }
    void setSite(std::shared_ptr<ZLVSite> site) { _site = std::move(site); }
    const std::shared_ptr<ZLVBuilding>& building() const { return _building; }
    void setBuilding(std::shared_ptr<ZLVBuilding> building) { _building = std::move(building); }
    std::shared_ptr<ZLVLevel> level() const override { return _level; }
    void setLevel(std::shared_ptr<ZLVLevel> level) { _level = std::move(level); }
    const std::vector<std::shared_ptr<ZLVSite>>& visibleSites() const { return _visibleSites; }
    void setVisibleSites(std::vector<std::shared_ptr<ZLVSite>> sites) { _visibleSites = std::move(sites); }
    const std::vector<std::shared_ptr<ZLVBuilding>>& visibleBuildings() const { return _visibleBuildings; }
    void setVisibleBuildings(std::vector<std::shared_ptr<ZLVBuilding>> buildings) {
        _visibleBuildings = std::move(buildings);
    }
    const std::shared_ptr<ZLVMapViewController>& mapViewController() const override {
        return _mapViewController;
    }
    ZLVMapTrackingMode mapTrackingMode() const;
    void setMapTrackingMode(ZLVMapTrackingMode mode);
    const std::shared_ptr<ZLVView>& containerView() const { return _containerView; }
    const std::shared_ptr<ZLVMapWidgetComponentContainerView>& componentContainerView() const {
        return _componentContainerView;
    }
    const std::shared_ptr<ZLVJoystickViewController>& joystick() const { return _joystick; }
    std::shared_ptr<ZLVPopupView> mapFailedToLoadPopup() const { return _mapFailedToLoadPopup.lock(); }
    void setMapFailedToLoadPopup(const std::shared_ptr<ZLVPopupView>& popup) {
        _mapFailedToLoadPopup = popup;
    }
    // Where the search drawer goes when the widget shows the search again: expanded after a search
    // result was chosen, collapsed in the other flows.
    ZLVDrawerState preferredSearchViewControllerDrawerState() const {
        return _preferredSearchViewControllerDrawerState;
    }
    void setPreferredSearchViewControllerDrawerState(ZLVDrawerState state) {
        _preferredSearchViewControllerDrawerState = state;
    }
    const std::shared_ptr<ZLVPathHandler>& pathHandler() const { return _pathHandler; }
    void setPathHandler(std::shared_ptr<ZLVPathHandler> handler) { _pathHandler = std::move(handler); }

    // Sources and their handlers: setting either moves the handler's registration.
    const std::shared_ptr<ZLVMapEventsListener>& mapEventsHandler() const { return _mapEventsHandler; }
    void setMapEventsHandler(std::shared_ptr<ZLVMapEventsListener> handler);
    const std::shared_ptr<ZLVMapTrackingModeButton>& mapTrackingModeButton() const {
        return _mapTrackingModeButton;
    }
    void setMapTrackingModeButton(std::shared_ptr<ZLVMapTrackingModeButton> button);
    const std::shared_ptr<ZLVMapTrackingModeEventsHandler>& mapTrackingModeEventsHandler() const {
        return _mapTrackingModeEventsHandler;
    }
    void setMapTrackingModeEventsHandler(std::shared_ptr<ZLVMapTrackingModeEventsHandler> handler);
    const std::shared_ptr<ZLVLevelSelectorViewController>& levelSelectorViewController() const {
        return _levelSelectorViewController;
    }
    void setLevelSelectorViewController(std::shared_ptr<ZLVLevelSelectorViewController> selector);
    const std::shared_ptr<ZLVLevelSelectorEventsHandler>& levelSelectorEventsHandler() const {
        return _levelSelectorEventsHandler;
    }
    void setLevelSelectorEventsHandler(std::shared_ptr<ZLVLevelSelectorEventsHandler> handler);
    const std::shared_ptr<ZLVSearchViewController>& searchViewController() const {
        return _searchViewController;
    }
    void setSearchViewController(std::shared_ptr<ZLVSearchViewController> controller);
    const std::shared_ptr<ZLVSearchEventsListener>& searchEventsHandler() const {
        return _searchEventsHandler;
    }
    void setSearchEventsHandler(std::shared_ptr<ZLVSearchEventsListener> handler);
    // Made on first read when absent and the configuration enables AR.
    std::shared_ptr<ZLVArButton> arButton();
    void setArButton(std::shared_ptr<ZLVArButton> button);
    std::shared_ptr<ZLVArButtonEventsHandler> arButtonEventsHandler();
    void setArButtonEventsHandler(std::shared_ptr<ZLVArButtonEventsHandler> handler);
    const std::shared_ptr<ZLVPoiDetailViewController>& poiDetailViewController() const {
        return _poiDetailViewController;
    }
    void setPoiDetailViewController(std::shared_ptr<ZLVPoiDetailViewController> controller);
    const std::shared_ptr<ZLVPoiDetailsEventsHandler>& poiDetailsEventsHandler() const {
        return _poiDetailsEventsHandler;
    }
    void setPoiDetailsEventsHandler(std::shared_ptr<ZLVPoiDetailsEventsHandler> handler);
    const std::shared_ptr<ZLVRouteSummaryViewController>& routeSummaryViewController() const {
        return _routeSummaryViewController;
    }
    void setRouteSummaryViewController(std::shared_ptr<ZLVRouteSummaryViewController> controller);
    const std::shared_ptr<ZLVRouteSummaryEventsHandler>& routeSummaryEventsHandler() const override {
        return _routeSummaryEventsHandler;
    }
    void setRouteSummaryEventsHandler(std::shared_ptr<ZLVRouteSummaryEventsHandler> handler);
    const std::shared_ptr<ZLVPathFindingViewController>& pathFindingViewController() const override {
        return _pathFindingViewController;
    }
    void setPathFindingViewController(std::shared_ptr<ZLVPathFindingViewController> controller);
    const std::shared_ptr<ZLVPathFindingEventsHandler>& pathFindingEventsHandler() const override {
        return _pathFindingEventsHandler;
    }
    void setPathFindingEventsHandler(std::shared_ptr<ZLVPathFindingEventsHandler> handler);
    const std::shared_ptr<ZLVPathEventsHandler>& pathEventsHandler() const { return _pathEventsHandler; }
    void setPathEventsHandler(std::shared_ptr<ZLVPathEventsHandler> handler) {
        _pathEventsHandler = std::move(handler);
    }
    const std::shared_ptr<ZLVLocationEventsHandler>& locationEventsHandler() const {
        return _locationEventsHandler;
    }
    void setLocationEventsHandler(std::shared_ptr<ZLVLocationEventsHandler> handler) {
        _locationEventsHandler = std::move(handler);
    }
    const std::shared_ptr<ZLVMapWidgetExitButton>& exitButton() const { return _exitButton; }
    void setExitButton(std::shared_ptr<ZLVMapWidgetExitButton> button);
    const std::shared_ptr<ZLVExitButtonEventsHandler>& exitButtonEventsHandler() const {
        return _exitButtonEventsHandler;
    }
    void setExitButtonEventsHandler(std::shared_ptr<ZLVExitButtonEventsHandler> handler);

    // --- Operations of the handlers and screens
    void showLoadingView();
    void hideLoadingView();
    // The POI details' and the route summary's action buttons enabled exactly when the map is fully
    // rendered.
    void updateActionButtons();
    // The action of the failure popups: reloads the style (tiles), waits for usable addresses (urls),
    // or does nothing for a rendered map; answers true so the popup closes.
    bool retryMapLoading();
    // The point of interest's level, building and site become the widget's when they differ; then the
    // POI details state, and the map focuses the point of interest.
    void presentPoiDetails(const std::shared_ptr<ZLVPoi>& poi, bool zoom);
    // Path finding towards a point of interest, the path-finding entry with the point of interest as
    // marker: the widget follows the user's level, building and site when its level differs (both absent
    // count as equal) and the map centres on the user; then the layout, and the session's path events
    // handler starts following it.
    void startPathFinding(const std::shared_ptr<ZLVPathSession>& session, const std::shared_ptr<ZLVPoi>& poi);
    // The map forgets the highlighted point of interest; the search comes back unless the details'
    // drawer is closed already. When the screens show the search already (no details, route or
    // guidance screen, the search's drawer open), the state becomes base too.
    void dismissPoiDetails();

    // --- Layout steps (the handlers run some of them without changing layoutState)
    void applyLayoutState();
    // Whatever else shows goes; the POI's details show again.
    void closeRouteSummary(const std::shared_ptr<ZLVPoi>& poi);
    void showSearch();
    void removeRouteSummary();
    void removePathFinding();

    // --- The drawers: hosted in containerView; before a move only the child's component kinds show.
    std::shared_ptr<ZLVView> drawerParentViewForDrawer(ZLVDrawerViewController& drawer) override;
    void drawerWillMoveToState(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
    void drawerDidMoveToState(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;

    // --- Site, building and level: each ignored offline; main thread. The widget keeps the three fields
    // consistent: a level's building and that building's site, or a site alone.
    // The user's level when the user is located on a level of the site; otherwise the site alone (no
    // building or level), its content asked for and the camera fitted to its bounding box. The level
    // selector and the map's level are left to the map events handler.
    void loadAndSetWithSite(const std::shared_ptr<ZLVSite>& site);
    // The user's level when the user is located on a level of the building; otherwise the building's
    // default level (index 0, else its first); nothing for a building without levels.
    void loadAndSetWithBuilding(const std::shared_ptr<ZLVBuilding>& building);
    // The level, its building and their site; the site's content asked for without waiting; the map
    // shows the level and centres on it.
    void loadAndSetWithLevel(const std::shared_ptr<ZLVLevel>& level);
    // The level selector takes the widget's level (none when only a site is chosen) and the search
    // screen the level's site or the site; nothing without either.
    void syncComponentsWithLevel();
    // After a new configuration: the components and the map take the widget's level again; no content
    // is asked for.
    void reapplyLevel();

    // --- The library's managers. Called on the managers' notification queue (or any thread): each only
    // hops to the main thread, holding the widget weakly, where the widget reads its own fields; at once
    // when called on the main thread. The fresh sites are read before the hop, so the main thread never
    // waits on the site manager.
    // The site manager rebuilt its sites: the widget takes the fresh level of the same index from the
    // fresh building, or the fresh site; it keeps its old objects when the content lost them.
    void onSiteManagerDataChanged();
    void onConfigurationManagerChangedConfiguration();

private:
    class ManagerListener;

    std::weak_ptr<ZLVMapWidgetViewController> weakSelf();
    void setUpAfterCreation();
    void setupComponents();
    void updateManagerListeners(bool add);
    // Runs `step` on the main thread while the widget exists (at once on the main thread).
    static void onMainQueue(std::weak_ptr<ZLVMapWidgetViewController> widget,
                            void (ZLVMapWidgetViewController::*step)());
    // On the main thread, after the library's state changed.
    void libraryStateDidChange();
    // Reads `manager`'s fresh sites on the calling thread and hands them to the widget on the main thread.
    static void takeFreshSites(std::weak_ptr<ZLVMapWidgetViewController> widget,
                               const std::shared_ptr<ZLVSiteManager>& manager);
    // On the main thread, with the site manager's fresh sites.
    void refreshFromSites(const std::vector<std::shared_ptr<ZLVSite>>& sites);
    bool isOffline() const { return _layoutState.value() == ZLVMapWidgetLayoutState::Case::offline; }
    void embedMapViewController();
    void setupComponentContainer();
    void updateExitButtonVisibility();
    void addExitButton();
    void setupContainerView();
    void applyOfflineLayout();
    void createSessionHandlers();
    // Layout steps shared by several states.
    void closeSearchDrawer();
    void takePoiDetailsDown();
    // Takes the POI detail screen down and forgets it (its handler leaves it).
    void discardPoiDetails();
    void presentRouteScreen(const std::function<void()>& removal, bool enabled,
                            const std::function<void()>& presenter);
    void presentPoiDetailViewController(const std::shared_ptr<ZLVPoi>& poi);
    void presentRouteSummaryViewController(const std::shared_ptr<ZLVPoi>& poi,
                                           const std::shared_ptr<ZLVPath>& path);
    void presentPathFindingViewController(const std::shared_ptr<ZLVMapViewMarker>& marker,
                                          const std::shared_ptr<ZLVPathSession>& session);
    // A new drawer for a screen, sliding in from closed, with the widget as its delegate.
    template <typename Screen>
    std::shared_ptr<ZLVDrawerViewController> drawerForScreen(const std::shared_ptr<Screen>& screen);
    // Sets the widget's level, building and site from the level when it differs; false without one.
    bool alignWithLevelOf(const std::shared_ptr<ZLVPoi>& poi);
    void enterPathFinding(const std::shared_ptr<ZLVPathSession>& session,
                          const std::shared_ptr<ZLVMapViewMarker>& marker);
    std::shared_ptr<ZLVDrawerViewControllerDelegate> delegateSelf();
    void postUnlessOffline(std::function<void(ZLVMapWidgetViewController&)> body);

    const std::shared_ptr<ZLVMapWidgetConfiguration> _configuration;
    ZLVMapWidgetLayoutState _layoutState = ZLVMapWidgetLayoutState::base();
    std::shared_ptr<ZLVSite> _site;
    std::shared_ptr<ZLVBuilding> _building;
    std::shared_ptr<ZLVLevel> _level;
    std::vector<std::shared_ptr<ZLVSite>> _visibleSites;
    std::vector<std::shared_ptr<ZLVBuilding>> _visibleBuildings;
    std::shared_ptr<ZLVSearchViewController> _searchViewController;
    std::shared_ptr<ZLVSearchEventsListener> _searchEventsHandler;
    ZLVDrawerState _preferredSearchViewControllerDrawerState = ZLVDrawerState::collapsed;
    const std::shared_ptr<ZLVMapViewController> _mapViewController;
    std::shared_ptr<ZLVMapEventsListener> _mapEventsHandler;
    std::weak_ptr<ZLVPopupView> _mapFailedToLoadPopup;
    std::shared_ptr<ZLVMapTrackingModeButton> _mapTrackingModeButton;
    std::shared_ptr<ZLVMapTrackingModeEventsHandler> _mapTrackingModeEventsHandler;
    std::shared_ptr<ZLVLevelSelectorViewController> _levelSelectorViewController;
    std::shared_ptr<ZLVLevelSelectorEventsHandler> _levelSelectorEventsHandler;
    std::shared_ptr<ZLVPoiDetailViewController> _poiDetailViewController;
    std::shared_ptr<ZLVPoiDetailsEventsHandler> _poiDetailsEventsHandler;
    std::shared_ptr<ZLVRouteSummaryViewController> _routeSummaryViewController;
    std::shared_ptr<ZLVRouteSummaryEventsHandler> _routeSummaryEventsHandler;
    std::shared_ptr<ZLVPathFindingViewController> _pathFindingViewController;
    std::shared_ptr<ZLVPathEventsHandler> _pathEventsHandler;
    std::shared_ptr<ZLVPathFindingEventsHandler> _pathFindingEventsHandler;
    std::shared_ptr<ZLVPathHandler> _pathHandler;
    std::shared_ptr<ZLVLocationEventsHandler> _locationEventsHandler;
    std::shared_ptr<ZLVArButton> _arButton;
    std::shared_ptr<ZLVArButtonEventsHandler> _arButtonEventsHandler;
    std::shared_ptr<ZLVMapWidgetExitButton> _exitButton;
    std::shared_ptr<ZLVExitButtonEventsHandler> _exitButtonEventsHandler;
    const std::shared_ptr<ZLVView> _containerView;
    const std::shared_ptr<ZLVMapWidgetComponentContainerView> _componentContainerView;
    std::shared_ptr<ZLVJoystickViewController> _joystick;
    bool _joystickDebugModeEnabled = false;
    // Registered with the entry object and the managers; holds the widget weakly.
    std::shared_ptr<ManagerListener> _managerListener;
};
