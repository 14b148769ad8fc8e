#pragma once

#include <memory>
#include <string>
#include <utility>

#include "ar/view/ZLVARAutoPathControllerDelegate.h"
#include "ar/view/ZLVARMarkerControllerDebugDelegate.h"
#include "ar/view/ZLVARPathControllerDebugDelegate.h"
#include "ar/view/ZLVARPortalChangeDebugDelegate.h"

class ZLVARAutoPathController;
class ZLVARDebugControllerDelegate;
class ZLVARDebugGrid;
class ZLVARDebugLogView;
class ZLVARSceneView;
class ZLVARViewPath;
class ZLVButton;
class ZLVLabel;
class ZLVLayoutConstraint;
class ZLVMapWidgetViewController;
class ZLVSceneNode;
class ZLVSwitch;
class ZLVView;

// The AR screen's developer aids: a blue grid on the floor (ZLVARDebugGrid), four text logs of the
// components' debug reports, and a collapsible panel with the auto-path switch (ZLVARAutoPathController)
// and the button of the path configuration editor (ZLVARPathConfigViewController).
//
// The screen makes one at its construction; nothing builds the panel or the logs, attaches the actions
// below to controls, or makes it any component's debug delegate, so in the assembled library its only
// effect is the grid decision at construction (a grid only while the shared debug mode is all). Every
// operation skips what is absent (a view, the constraint, the generator, the delegate) and reports
// nothing. Main thread only. Made with make_shared.
class ZLVARDebugController : public ZLVARAutoPathControllerDelegate,
                             public ZLVARPathControllerDebugDelegate,
                             public ZLVARPortalChangeDebugDelegate,
                             public ZLVARMarkerControllerDebugDelegate,
                             public std::enable_shared_from_this<ZLVARDebugController> {
public:
    // The panel's top constraint: closed, and open.
    static constexpr double kClosedPanelTop = -40.0;       // points
    static constexpr double kOpenPanelTop = -340.0;        // points
    static constexpr double kPanelAnimationDuration = 0.2; // seconds

    // `baseNode` is the grid's parent (the floor node).
    ZLVARDebugController(const std::shared_ptr<ZLVARSceneView>& arSceneView,
                         std::shared_ptr<ZLVSceneNode> baseNode);
    ~ZLVARDebugController() override;
    ZLVARDebugController(const ZLVARDebugController&) = delete;
    ZLVARDebugController& operator=(const ZLVARDebugController&) = delete;

    std::shared_ptr<ZLVARDebugControllerDelegate> delegate() const override { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVARDebugControllerDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    bool isDebugModeOn() const { return false; }
    bool shouldDisplayScanning() const { return true; }
    bool isAutoPathOn() const { return _isAutoPathOn; }
    std::shared_ptr<ZLVARSceneView> arSceneView() const { return _arSceneView.lock(); }
    const std::shared_ptr<ZLVSceneNode>& baseNode() const { return _baseNode; }
    const std::shared_ptr<ZLVARDebugGrid>& gridNode() const { return _gridNode; }
    const std::shared_ptr<ZLVARAutoPathController>& autoPathController() const { return _autoPathController; }

    // The overlay's views, for whoever builds the panel.
    const std::shared_ptr<ZLVView>& debugContainerView() const { return _debugContainerView; }
    void setDebugContainerView(std::shared_ptr<ZLVView> view) { _debugContainerView = std::move(view); }
    const std::shared_ptr<ZLVButton>& debugButton() const { return _debugButton; }
    void setDebugButton(std::shared_ptr<ZLVButton> button) { _debugButton = std::move(button); }
    const std::shared_ptr<ZLVSwitch>& autoPathSwitch() const { return _autoPathSwitch; }
    void setAutoPathSwitch(std::shared_ptr<ZLVSwitch> control) { _autoPathSwitch = std::move(control); }
    const std::shared_ptr<ZLVLabel>& autoPathLabel() const { return _autoPathLabel; }
    void setAutoPathLabel(std::shared_ptr<ZLVLabel> label) { _autoPathLabel = std::move(label); }
    const std::shared_ptr<ZLVButton>& configButton() const { return _configButton; }
    void setConfigButton(std::shared_ptr<ZLVButton> button) { _configButton = std::move(button); }
    const std::shared_ptr<ZLVARDebugLogView>& pathDebugView() const { return _pathDebugView; }
    void setPathDebugView(std::shared_ptr<ZLVARDebugLogView> view) { _pathDebugView = std::move(view); }
    const std::shared_ptr<ZLVARDebugLogView>& portalChangeDebugView() const { return _portalChangeDebugView; }
    void setPortalChangeDebugView(std::shared_ptr<ZLVARDebugLogView> view) {
        _portalChangeDebugView = std::move(view);
    }
    const std::shared_ptr<ZLVARDebugLogView>& portalMarkerDebugView() const { return _portalMarkerDebugView; }
    void setPortalMarkerDebugView(std::shared_ptr<ZLVARDebugLogView> view) {
        _portalMarkerDebugView = std::move(view);
    }
    const std::shared_ptr<ZLVARDebugLogView>& destinationMarkerDebugView() const {
        return _destinationMarkerDebugView;
    }
    void setDestinationMarkerDebugView(std::shared_ptr<ZLVARDebugLogView> view) {
        _destinationMarkerDebugView = std::move(view);
    }
    const std::shared_ptr<ZLVLayoutConstraint>& debugViewTopConstraint() const {
        return _debugViewTopConstraint;
    }
    void setDebugViewTopConstraint(std::shared_ptr<ZLVLayoutConstraint> constraint) {
        _debugViewTopConstraint = std::move(constraint);
    }
    // A map widget that mirrors the AR path (the screen's route update reads it); none by default.
    const std::shared_ptr<ZLVMapWidgetViewController>& mapWidgetViewController() const {
        return _mapWidgetViewController;
    }
    void setMapWidgetViewController(std::shared_ptr<ZLVMapWidgetViewController> widget) {
        _mapWidgetViewController = std::move(widget);
    }

    // The panel's actions. The debug button opens a closed panel and closes an open one; the switch's
    // controls show once it has opened and hide once it has closed.
    void debugButtonTapped();
    // Presents the path configuration editor in a navigation controller over the key window's visible
    // controller; nothing without one.
    void configButtonTapped();
    // On: a new generator runs its walk. Off: the generator stops and the screen gets an absent path.
    void autoPathSwitchChangedWithSender(ZLVSwitch& sender);

    // The responses to the shared manager's "ARPathDebugModeChanged" and "ARPathConfigurationChanged".
    void debugModeChanged();
    // The screen stops and appears again, to start with the new configuration.
    void configurationChanged();

    // Adds the grid while the shared debug mode is all and none is attached; otherwise removes it (so a
    // second call while the mode stays all removes it: the manager announces only real changes).
    void updateGrid();
    // A new generator, this controller its delegate, running the walk of its mode; one before is
    // released without being stopped.
    void startAutoPath();

    void pathControllerDidDrawPath(const std::shared_ptr<const ZLVARViewPath>& path) override;
    void portalChangeControllerDidReport(const std::string& text) override;
    // Into the portal sign's or the destination sign's log, by the controller's class; others ignored.
    void markerControllerDidReport(ZLVARMarkerController& controller, const std::string& line) override;

    // "L:<level> (<metres>m)" per level along the path, lines apart; a level whose distance is still 0
    // when the level changes gets no distance and no line feed. The step onto a new level counts toward
    // the new level; metres are truncated toward zero. No nodes: "L:0 (0m)".
    static std::string pathSummary(const ZLVARViewPath& path);

private:
    std::weak_ptr<ZLVARDebugControllerDelegate> _delegate;
    bool _isAutoPathOn = false;
    const std::weak_ptr<ZLVARSceneView> _arSceneView;
    const std::shared_ptr<ZLVSceneNode> _baseNode;
    std::shared_ptr<ZLVARDebugGrid> _gridNode;
    std::shared_ptr<ZLVView> _debugContainerView;
    std::shared_ptr<ZLVButton> _debugButton;
    std::shared_ptr<ZLVSwitch> _autoPathSwitch;
    std::shared_ptr<ZLVLabel> _autoPathLabel;
    std::shared_ptr<ZLVButton> _configButton;
    std::shared_ptr<ZLVARDebugLogView> _pathDebugView;
    std::shared_ptr<ZLVARDebugLogView> _portalChangeDebugView;
    std::shared_ptr<ZLVARDebugLogView> _portalMarkerDebugView;
    std::shared_ptr<ZLVARDebugLogView> _destinationMarkerDebugView;
    std::shared_ptr<ZLVLayoutConstraint> _debugViewTopConstraint;
    std::shared_ptr<ZLVARAutoPathController> _autoPathController;
    std::shared_ptr<ZLVMapWidgetViewController> _mapWidgetViewController;
};
