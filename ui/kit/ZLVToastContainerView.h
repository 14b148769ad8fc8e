#pragma once

#include "ui/widget/ZLVHitThroughView.h"

#include <deque>
#include <memory>
#include <string>
#include <vector>

class ZLVDelayedWork;
class ZLVToastView;

// Shows toasts (ZLVToastView) one at a time and queues the rest, without blocking the screen: touches
// that hit the container itself and none of its toasts go through to the views behind it
// (ZLVHitThroughView). Its owner places and sizes it; each toast is pinned to its top and bottom, 10
// points from its leading edge and at least 10 from its trailing edge, as wide as its text needs.
//
// Timing, in seconds on the main loop's clock: a toast slides in from 10 points to the left over 0.3 s
// while it fades in, stays for its duration (counted from its presentation), then slides 10 points to
// the left and fades out over 0.2 s; only then is it removed and the next waiting toast presented. So
// toasts shown in a row with durations d appear at 0, d + 0.2, 2d + 0.4... A toast that replaces the
// current one empties the queue, is presented at once, and sends the current one out at once instead of
// at the end of its time.
//
// lastShown is the toast presented last, held weakly: it stays set while that toast is on screen or
// sliding out. A queued toast is presented only once NO OTHER TOAST IS ON SCREEN: the one that slides
// out hands over to the queue only when it is still the one presented last (a replaced toast sliding out
// does not present what was queued behind its replacement). Removing the container drops its waiting
// toasts. Main thread only.
class ZLVToastContainerView : public ZLVHitThroughView {
public:
    struct QueuedToast {
        std::shared_ptr<ZLVToastView> toast;
        double durationSeconds;
    };

    static constexpr double kSlideInSeconds = 0.3;
    static constexpr double kSlideOutSeconds = 0.2;
    // Points: how far a toast slides, and how far it keeps from the container's sides.
    static constexpr double kSlideDistance = 10.0;
    static constexpr double kSideMargin = 10.0;

    using ZLVHitThroughView::ZLVHitThroughView;
    ~ZLVToastContainerView() override;

    // Shows `text` as a toast for `durationSeconds`: after the toasts waiting, or at once when
    // `replacingCurrent` (see above).
    void showToast(const std::string& text, bool replacingCurrent, double durationSeconds);
    // Puts one toast on screen and schedules its hiding after `durationSeconds`.
    void present(std::shared_ptr<ZLVToastView> toast, double durationSeconds);
    // Takes the toast off the screen (its scheduled hiding is cancelled) and then presents the next
    // waiting one.
    void hideToastView(const std::shared_ptr<ZLVToastView>& toast);

    const std::deque<QueuedToast>& toastQueue() const { return _toastQueue; }
    std::shared_ptr<ZLVToastView> lastShown() const { return _lastShown.lock(); }

private:
    struct PendingHide {
        const ZLVToastView* toast;
        std::shared_ptr<ZLVDelayedWork> work;
    };

    void cancelPendingHide(const ZLVToastView* toast);
    // The end of a toast's slide-out.
    void toastDidSlideOut(const std::shared_ptr<ZLVToastView>& toast);

    std::deque<QueuedToast> _toastQueue;
    std::weak_ptr<ZLVToastView> _lastShown;
    std::vector<PendingHide> _pendingHides; // the scheduled hidings of the toasts on screen
};
