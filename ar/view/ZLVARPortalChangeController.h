#pragma once

#include <memory>
#include <optional>
#include <string>

#include "ar/view/ZLVARPortalChangeDebugDelegate.h"
#include "ar/view/ZLVARPortalChangeDelegate.h"
#include "ar/view/ZLVARViewPath.h"
#include "ar/view/ZLVARViewPortalChange.h"

class ZLVARControllerInterface;
class ZLVARSceneView;
class ZLVARUserInterfaceConfiguration;
class ZLVImageView;
class ZLVLabel;
class ZLVRunLoopTimer;
class ZLVView;

// Watches the route once a second while the AR screen shows the path, and at the route's next change of
// level or building covers the camera view with a card naming the portal and where it leads: "Take the
// stairs down to Ground Level", "Go to North Wing".
//
// Not changing: a check starts a change when the next portal change (ZLVARViewPath::nextPortalChange)
// is within both limits of its kind, along the route (distance) and in a straight line
// (birdsEyeDistance), limits included: 20 m and 10 m for a change of level, 30 m and 18 m for a change of
// building (type interBuilding). A pair of portals on one level never starts one. Starting records the
// camera height, shows the card and moves the screen to changingPortal.
//
// Changing: a check completes the change once the route begins on the far side (its first node on the
// end portal's level, or in its building), and moves the screen to displayingPath, or to scanning when
// the camera is 3 m or more higher or lower than at the start. It cancels the change, back to
// displayingPath, when the route no longer leads through a portal pair, when its next pair starts at
// another portal, or when the user's distance along the route to that same start portal, as the route
// gives it now, exceeds the cancel threshold: 25 m for a change of building, the larger of 25 m and 1.5
// times the portals' distance apart for a change of level. (The distance recorded at the start never
// grows, so it cannot tell a user who walks away.)
//
// Every check reports one line to the debug delegate. Lengths in metres, as the path's positions.
//
// The screen and the debug receiver are held weakly, and so is the scene view, the card's parent and
// the source of the camera height: without it no card is attached, no height recorded, and a completed
// change always returns to the path. Held in a shared pointer (make_shared): the timer refers to it
// weakly. Main thread only (the timer runs on the main loop).
class ZLVARPortalChangeController : public std::enable_shared_from_this<ZLVARPortalChangeController> {
public:
    static constexpr float kStandardApproachingLevelChangeDistance = 10.0F;
    static constexpr float kStandardApproachingBuildingChangeDistance = 18.0F;
    static constexpr float kStandardGettingCloseLevelChangeDistance = 20.0F;
    static constexpr float kStandardGettingCloseBuildingChangeDistance = 30.0F;
    static constexpr float kStandardDistanceToCancelPortalChange = 25.0F;
    static constexpr float kRequireFloorScanningThreshold = 3.0F;
    static constexpr double kCheckIntervalSeconds = 1.0;
    static constexpr const char* kCardFont = "Quicksand-Regular";

    // `arController`: the public AR controller whose configuration gives the card's icons (the screen's
    // own); none takes the entry object's, read for each card.
    explicit ZLVARPortalChangeController(const std::shared_ptr<ZLVARSceneView>& arSceneView,
                                         std::shared_ptr<ZLVARControllerInterface> arController = nullptr);
    virtual ~ZLVARPortalChangeController();
    ZLVARPortalChangeController(const ZLVARPortalChangeController&) = delete;
    ZLVARPortalChangeController& operator=(const ZLVARPortalChangeController&) = delete;

    // The current route; stopping does not clear it.
    const std::shared_ptr<const ZLVARViewPath>& path() const { return _path; }
    void setPath(std::shared_ptr<const ZLVARViewPath> path) { _path = std::move(path); }
    void setDelegate(std::weak_ptr<ZLVARPortalChangeDelegate> delegate) { _delegate = std::move(delegate); }
    void setDebugDelegate(std::weak_ptr<ZLVARPortalChangeDebugDelegate> delegate) {
        _debugDelegate = std::move(delegate);
    }

    // Switches checking on: a repeating one-second timer on the installed main loop, the first check at
    // once. Nothing when running already (or, with an error line, without a main loop).
    void start();
    // Switches checking off, ends a change in progress and removes its card, without telling the screen.
    // Nothing when not running.
    void stop();
    // One check (see the class comment); the timer's work.
    void checkPortalChange();
    // Builds and shows the card of the change in progress; nothing without one.
    void showPortalChangeCard();

    bool isRunning() const { return _isRunning; }
    bool isChangingPortal() const { return _isChangingPortal; }
    const std::shared_ptr<const ZLVARViewPortalChange>& currentPortalChange() const {
        return _currentPortalChange;
    }
    // The camera height (metres) when the change began.
    std::optional<float> startPortalChangeY() const { return _startPortalChangeY; }
    const std::shared_ptr<ZLVRunLoopTimer>& portalChangeDetectionTimer() const {
        return _portalChangeDetectionTimer;
    }
    const std::shared_ptr<ZLVView>& portalChangeBackgroundView() const { return _portalChangeBackgroundView; }
    const std::shared_ptr<ZLVView>& portalChangeCardView() const { return _portalChangeCardView; }
    const std::shared_ptr<ZLVImageView>& portalChangeIconImageView() const {
        return _portalChangeIconImageView;
    }
    const std::shared_ptr<ZLVLabel>& portalChangeLabel() const { return _portalChangeLabel; }

protected:
    // Where the card's icons come from: the configuration of the AR controller given at construction,
    // else of the entry object's (none without one). Read anew for every card.
    virtual std::shared_ptr<ZLVARUserInterfaceConfiguration> userInterfaceConfiguration() const;

private:
    void checkWhileNotChanging();
    void checkWhileChanging();
    void startPortalChange();
    void cancelPortalChange();
    void completePortalChange();
    void removePortalChangeCard();
    void setScreenState(ZLVARViewControllerState state);
    void report(const std::string& text);
    // The camera's height in the scene view's current frame; none without view, session or frame.
    std::optional<float> cameraHeight() const;
    std::string cardText(const ZLVARViewPortalChange& change) const;

    std::shared_ptr<const ZLVARViewPath> _path;
    std::weak_ptr<ZLVARPortalChangeDelegate> _delegate;
    std::weak_ptr<ZLVARPortalChangeDebugDelegate> _debugDelegate;
    std::weak_ptr<ZLVARSceneView> _arSceneView;
    const std::shared_ptr<ZLVARControllerInterface> _arController;
    std::shared_ptr<ZLVView> _portalChangeBackgroundView;
    std::shared_ptr<ZLVView> _portalChangeCardView;
    std::shared_ptr<ZLVImageView> _portalChangeIconImageView;
    std::shared_ptr<ZLVLabel> _portalChangeLabel;
    std::shared_ptr<ZLVRunLoopTimer> _portalChangeDetectionTimer;
    std::shared_ptr<const ZLVARViewPortalChange> _currentPortalChange;
    bool _isChangingPortal = false;
    bool _isRunning = false;
    std::optional<float> _startPortalChangeY;
};
