#pragma once

#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/map/ZLVWaveProducer.h"

#include <memory>

class ZLVLayoutConstraint;

// The route bar at the bottom of the guidance header: a dark track from the user to the destination
// flag, a green part as long as the share of the route covered (`progress`), the user's round icon
// riding on the green part's end and sending out a wave every kWaveIntervalSeconds, and the flag at the
// track's end, in front of the icon. At 1 the green part fills the track and the icon is hidden
// (alpha 0) behind the flag.
//
// `progress` IS ALWAYS WITHIN [0, 1]: writing clamps (below 0, negative infinity: 0; above 1, positive
// infinity, not a number: 1). A write that changes it animates the green part over kAnimationSeconds;
// one that does not change it does nothing.
//
// The icon's wave timer runs while the icon is in a window or not yet shown: it stops when the icon
// leaves its window, starts again when it comes back, and ends with the view, so no timer outlives a
// header that was taken off the screen. Each wave lasts kWaveSeconds, so two overlap. Main thread only.
class ZLVPathFindingProgressView : public ZLVView {
public:
    static constexpr double kAnimationSeconds = 0.5;
    static constexpr double kWaveIntervalSeconds = 1.0;
    static constexpr double kWaveSeconds = 2.0;
    static constexpr double kWaveLineWidth = 2.0; // points
    static constexpr double kTrackHeight = 4.0;   // points
    static constexpr double kCoveredHeight = 6.0; // points
    static constexpr double kUserIconSize = 32.0; // points
    static constexpr double kFlagSize = 24.0;     // points
    static constexpr double kTrackInset = 16.0;   // points from each side

    // The user's icon: an image view that sends waves over its bounds.
    class WavedIconView : public ZLVImageView, public ZLVWaveProducer {
    public:
        WavedIconView();
        ~WavedIconView() override;
        // Starts the repeating wave timer, replacing one that runs.
        void startWaves();
        void stopWaves();

    protected:
        void didMoveToWindow() override;
    };

    explicit ZLVPathFindingProgressView(ZLVRect frame = ZLVRect::zero());

    double progress() const { return _progress; }
    void setProgress(double progress);

    // As tall as the user's icon, so that a bar pinned by its edges alone has a height.
    ZLVSize intrinsicContentSize() const override { return {kNoIntrinsicMetric, kUserIconSize}; }

    const std::shared_ptr<ZLVView>& pathView() const { return _pathView; }
    const std::shared_ptr<ZLVView>& progressedPathView() const { return _progressedPathView; }
    const std::shared_ptr<WavedIconView>& userView() const { return _userView; }
    const std::shared_ptr<ZLVImageView>& destinationView() const { return _destinationView; }
    const std::shared_ptr<ZLVLayoutConstraint>& progressedPathWidthConstraint() const {
        return _progressedPathWidthConstraint;
    }

private:
    // The green part's width and the icon's alpha for the stored progress, at once.
    void applyProgress();

    const std::shared_ptr<ZLVView> _pathView = std::make_shared<ZLVView>();
    const std::shared_ptr<ZLVView> _progressedPathView = std::make_shared<ZLVView>();
    const std::shared_ptr<WavedIconView> _userView = std::make_shared<WavedIconView>();
    const std::shared_ptr<ZLVImageView> _destinationView = std::make_shared<ZLVImageView>();
    std::shared_ptr<ZLVLayoutConstraint> _progressedPathWidthConstraint;
    double _progress = 0.0;
};
