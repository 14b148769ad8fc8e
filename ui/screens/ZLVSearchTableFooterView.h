#pragma once

#include "platform/ui/views/ZLVView.h"
#include "ui/screens/ZLVSearchViewControllerFooterViewDelegate.h"
#include "ui/screens/ZLVSearchViewControllerFooterViewState.h"

#include <cstdint>
#include <memory>

// The footer under a group of several points of interest: the rounded, shadowed bottom of the group's
// card, 32 points high and 16 points in from each side, with "%d more" and "Show" and an arrow pointing
// down while the group is collapsed, or "Hide" and the arrow pointing up while it is expanded. A tap
// tells the delegate (held weakly) the footer's section; the footer never changes itself: the search
// screen makes a new one for every footer request. Built in code; the fonts must be registered first.
// Main thread only.
class ZLVSearchTableFooterView : public ZLVView {
public:
    static constexpr double kHeight = 32.0;
    static constexpr double kSideInset = 16.0;

    ZLVSearchTableFooterView(int64_t section, int64_t numberOfPois,
                             ZLVSearchViewControllerFooterViewState state);

    std::shared_ptr<ZLVSearchViewControllerFooterViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVSearchViewControllerFooterViewDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    int64_t numberOfPois() const { return _numberOfPois; }
    ZLVSearchViewControllerFooterViewState state() const { return _state; }
    int64_t section() const { return _section; }
    const std::shared_ptr<ZLVView>& containerView() const { return _containerView; }

    // The tap gesture's action: the delegate, while it exists, hears the section.
    void handleTapGesture();

private:
    void setUpBackground();
    void setUpContainer();

    std::weak_ptr<ZLVSearchViewControllerFooterViewDelegate> _delegate;
    const int64_t _numberOfPois;
    const ZLVSearchViewControllerFooterViewState _state;
    const int64_t _section;
    const std::shared_ptr<ZLVView> _containerView;
};
