#pragma once

#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/widget/ZLVDrawerViewControllerChildProtocol.h"

#include <memory>
#include <optional>
#include <set>

class ZLVButton;
class ZLVLabel;
class ZLVMapViewMarker;
class ZLVPath;
class ZLVPathFindingFooterViewControllerDelegate;
class ZLVRunLoopTimer;
class ZLVView;
enum ZLVPathSessionState : int64_t;

// The bottom card of the guidance screen, the child of a drawer that cannot be dragged: the
// destination's title (up to kTitleLines lines, shrinking to kMinimumScaleFactor before it is cut), the
// arrival line ("Arrival <clock> • <duration> • <distance>" of the route, ZLVPathZelvor) and one
// button, red "Cancel" while guidance runs, green "Done" once it ended, which goes to the delegate.
//
// While the session is new, active or fading, a repeating timer (kRefreshSeconds) refreshes the
// arrival line from the current route through the main operation queue, so the clock time follows the
// clock between routes; at most one such timer runs, and none once the session ended or the footer
// went away. After arrival, abort or failure the line is empty and stays so.
//
// As a drawer child it is as tall as its card in every state, and keeps every corner component of the
// widget visible while closed, only the AR button, level selector and tracking button otherwise. Main
// thread only; the screen posts every call there.
class ZLVPathFindingFooterViewController : public ZLVViewController,
                                           public ZLVDrawerViewControllerChildProtocol {
public:
    static constexpr double kRefreshSeconds = 1.0;
    static constexpr size_t kTitleLines = 3;
    static constexpr double kMinimumScaleFactor = 0.75;
    static constexpr double kButtonWidth = 100.0; // points
    static constexpr double kButtonHeight = 48.0; // points
    static constexpr double kContainerTop = 12.0; // points below the view's top
    static constexpr double kSideInset = 16.0;    // points inside the container's sides
    static constexpr double kButtonSpacing = 8.0; // points between the texts and the button
    static constexpr const char* kRunningButtonColor = "CC3247";
    static constexpr const char* kFinishedButtonColor = "00B46C";
    static constexpr const char* kTitleColor = "17191C";
    static constexpr const char* kArrivalLineColor = "747B8B";
    static constexpr const char* kActiveAccessibilityLabel = "Active path session";
    static constexpr const char* kArrivedAccessibilityLabel = "Arrived to the destination";

    explicit ZLVPathFindingFooterViewController(std::shared_ptr<ZLVMapViewMarker> destination);
    ~ZLVPathFindingFooterViewController() override;

    void viewDidLoad() override;

    // The arrival line of `path`; empty without one.
    void updateArrivalLine(const std::shared_ptr<ZLVPath>& path);
    // The button, the arrival line, the refresh timer and the accessibility label of the state; nothing
    // until the view is loaded.
    void applyPathSessionState(ZLVPathSessionState state);
    // The button's action: tells the delegate.
    void closeButtonTapped();

    // Drawer child.
    std::optional<double> drawerContentHeight(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
    std::set<int64_t> visibleComponentTypes(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;

    const std::shared_ptr<ZLVPath>& path() const { return _path; }
    void setPath(std::shared_ptr<ZLVPath> path) { _path = std::move(path); }
    const std::shared_ptr<ZLVMapViewMarker>& destination() const { return _destination; }
    std::shared_ptr<ZLVPathFindingFooterViewControllerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVPathFindingFooterViewControllerDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    const std::shared_ptr<ZLVLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<ZLVLabel>& distanceLabel() const { return _distanceLabel; }
    const std::shared_ptr<ZLVButton>& closeButton() const { return _closeButton; }
    const std::shared_ptr<ZLVView>& containerView() const { return _containerView; }
    const std::shared_ptr<ZLVRunLoopTimer>& arrivalTimer() const { return _arrivalTimer; }

private:
    void startArrivalTimer();
    void stopArrivalTimer();

    std::shared_ptr<ZLVPath> _path;
    const std::shared_ptr<ZLVMapViewMarker> _destination;
    std::weak_ptr<ZLVPathFindingFooterViewControllerDelegate> _delegate;
    const std::shared_ptr<ZLVLabel> _titleLabel;
    const std::shared_ptr<ZLVLabel> _distanceLabel;
    const std::shared_ptr<ZLVButton> _closeButton;
    const std::shared_ptr<ZLVView> _containerView;
    std::shared_ptr<ZLVRunLoopTimer> _arrivalTimer;
};
