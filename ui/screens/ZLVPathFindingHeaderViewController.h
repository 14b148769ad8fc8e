#pragma once

#include "platform/ui/controllers/ZLVViewController.h"

#include <memory>
#include <optional>
#include <string>

class ZLVLayoutConstraint;
class ZLVLiveDirection;
class ZLVMapViewMarker;
class ZLVPath;
class ZLVPathFindingDirectionView;
class ZLVPathFindingProgressView;
class ZLVPathSession;
class ZLVUserInterfaceConfiguration;
enum ZLVPathSessionState : int64_t;

// The blue banner at the top of the guidance screen: the session's live direction as an icon
// (ZLVPathFindingDirectionIcons) and a text (the instruction, and under it "in 20 m" or "for 20 m"),
// the route bar (ZLVPathFindingProgressView), and the instruction spoken to screen-reader users. On
// arrival it turns green, fills the bar and shows the arrival direction.
//
// Progress: the travel time of the first route shown is the base, fixed for the header's life; each
// later route sets the bar to (base − its travel time) / base, which the bar holds within [0, 1]. No
// route hides the bar and leaves the last direction on screen.
//
// Speaking: while the screen reader runs, a new instruction is announced at once and an unchanged one
// again only once more than the announcement period has passed since it was last spoken (the running
// configuration's accessibilityAnnouncePeriodInSec, read at each check; kDefaultAnnouncePeriodSeconds
// without a configuration manager). Time is the toolkit's clock (ZLVUIClock), in seconds.
//
// Its height runs from the parent view's top to kHeight (kHeightAboveBottomInset on a screen with a
// bottom safe-area inset) below the parent's top safe-area edge, so it also covers the status bar; the
// direction sits kDirectionBottomInset above the bar at its bottom. On systems before
// kSafeAreaSystemVersion, which have no safe area, it ends kHeight below the parent view's top and the
// direction hangs from its top.
// show and hide slide it in from and out to above the screen over kSlideSeconds. Main thread only;
// the screen posts every call there.
class ZLVPathFindingHeaderViewController : public ZLVViewController {
public:
    static constexpr double kHeight = 130.0;                 // points below the top edge measured from
    static constexpr double kHeightAboveBottomInset = 122.0; // points, with a bottom safe-area inset
    static constexpr double kDirectionHeight = 96.0;         // points
    static constexpr double kDirectionBottomInset = 32.0;    // points above the header's bottom
    static constexpr double kSlideSeconds = 0.3;
    static constexpr int kSafeAreaSystemVersion = 11;
    static constexpr int32_t kDefaultAnnouncePeriodSeconds = 10;
    static constexpr const char* kBackgroundColor = "346DF1";
    static constexpr const char* kArrivedBackgroundColor = "00B46C";
    static constexpr const char* kActiveAccessibilityLabel = "Path finding header active";
    static constexpr const char* kArrivedAccessibilityLabel =
        "Path finding header - arrived to the destination";

    ZLVPathFindingHeaderViewController(std::shared_ptr<ZLVMapViewMarker> destination,
                                       std::shared_ptr<ZLVPathSession> pathSession);
    ~ZLVPathFindingHeaderViewController() override;

    void viewDidLoad() override;

    // Shows `path` and the session's live direction; nothing until the view is loaded.
    void refresh();
    // The session state's look: the accessibility label; on arrival the full bar, the arrival direction
    // and the green banner. Nothing until the view is loaded.
    void applyPathSessionState(ZLVPathSessionState state);
    // The direction's text, icon and announcement (the step refresh and arrival take).
    void showLiveDirection(const std::shared_ptr<ZLVLiveDirection>& direction);

    // Makes the header `parent`'s child with its view across the top of the parent's view.
    void show(ZLVViewController& parent, bool animated);
    // Slides it out and takes it out of its parent; nothing without a parent.
    void hide(bool animated);

    // Seconds between announcements of one instruction, by `configuration` (none: the default).
    static int32_t announcePeriodSeconds(const std::shared_ptr<ZLVUserInterfaceConfiguration>& configuration);
    // The header's height in `parent`'s view.
    static double headerHeight(const ZLVViewController& parent);
    // Whether the device's system has the safe area the layout measures from.
    static bool hasSafeArea();

    const std::shared_ptr<ZLVPath>& path() const { return _path; }
    void setPath(std::shared_ptr<ZLVPath> path) { _path = std::move(path); }
    const std::shared_ptr<ZLVMapViewMarker>& destination() const { return _destination; }
    const std::shared_ptr<ZLVPathSession>& pathSession() const { return _pathSession; }
    const std::optional<float>& initialTravelTime() const { return _initialTravelTime; }
    const std::shared_ptr<ZLVPathFindingProgressView>& progressView() const { return _progressView; }
    const std::shared_ptr<ZLVLiveDirection>& currentDirection() const { return _currentDirection; }
    const std::shared_ptr<ZLVPathFindingDirectionView>& directionView() const { return _directionView; }
    const std::shared_ptr<ZLVLayoutConstraint>& verticalDockingConstraint() const {
        return _verticalDockingConstraint;
    }
    const std::shared_ptr<ZLVLayoutConstraint>& heightConstraint() const { return _heightConstraint; }
    const std::optional<std::string>& lastAnnouncedMessage() const { return _lastAnnouncedMessage; }
    const std::optional<double>& lastAnnouncedDate() const { return _lastAnnouncedDate; }

private:
    void updateProgress();
    void announceIfDue(const ZLVLiveDirection& direction, const std::optional<std::string>& distanceText);
    // Pins the header's top to the parent view's top and its bottom the header height below the
    // parent's top safe-area edge, replacing the former pair.
    void dock(ZLVViewController& parent);
    // Makes (when needed) the pair that holds the header just above the parent's view: its bottom on
    // the parent view's top, its height the header height.
    void makeHoldingConstraints(ZLVViewController& parent);
    std::shared_ptr<ZLVPathFindingHeaderViewController> self();

    std::shared_ptr<ZLVPath> _path;
    const std::shared_ptr<ZLVMapViewMarker> _destination;
    const std::shared_ptr<ZLVPathSession> _pathSession;
    std::optional<float> _initialTravelTime; // seconds
    const std::shared_ptr<ZLVPathFindingProgressView> _progressView;
    std::shared_ptr<ZLVLiveDirection> _currentDirection;
    std::shared_ptr<ZLVPathFindingDirectionView> _directionView;
    std::shared_ptr<ZLVLayoutConstraint> _verticalDockingConstraint;
    std::shared_ptr<ZLVLayoutConstraint> _heightConstraint;
    std::optional<std::string> _lastAnnouncedMessage;
    std::optional<double> _lastAnnouncedDate; // ZLVUIClock seconds
    std::shared_ptr<ZLVLayoutConstraint> _holdingBottomConstraint;
    std::shared_ptr<ZLVLayoutConstraint> _holdingHeightConstraint;
};
