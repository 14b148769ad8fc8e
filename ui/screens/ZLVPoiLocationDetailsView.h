#pragma once

#include "platform/ui/views/ZLVView.h"
#include "ui/screens/ZLVPoiLocationDetailsActionButtonStyle.h"
#include "ui/screens/ZLVPoiLocationDetailsViewDelegate.h"

#include <memory>

class ZLVButton;
class ZLVControl;
class ZLVLabel;
class ZLVPoi;
class ZLVStackView;

// The header block of a point of interest: its title (up to three lines, ending 16 points before the
// close button so that it never covers it), the distance line the owner fills, the level / building /
// site line, "From: Your Location", the close button in the top trailing corner and, at the bottom, the
// action button ("Directions" or "Navigate") in a row that also takes the spinner while a path is
// prepared. The details screen and the route summary both use it as their header.
//
// The block's height follows from its content: it is pinned to its container's top and sides only, and
// its last row (the action row, 48 points, or 0 when the action button is hidden) ends 16 points above
// its bottom.
//
// The owner sets the action button's style and enabled state, then calls updateActionButton(); a
// disabled button takes no taps and shows the disabled colours. Taps reach the delegate (held weakly).
// Main thread only.
class ZLVPoiLocationDetailsView : public ZLVView {
public:
    // Points.
    static constexpr double kActionRowHeight = 48.0;
    static constexpr double kCloseButtonWidth = 80.0;
    static constexpr double kCloseButtonHeight = 55.0;
    static constexpr double kSideInset = 16.0;
    static constexpr size_t kTitleLines = 3;
    // Seconds the spinner takes to show or hide.
    static constexpr double kLoadingAnimationSeconds = 0.3;

    // Zero frame; the action row is empty and the button hidden when `isActionButtonVisible` is false.
    explicit ZLVPoiLocationDetailsView(bool isActionButtonVisible);
    // The same, with the action button visible.
    explicit ZLVPoiLocationDetailsView(ZLVRect frame);
    // Made with its style already set and applied.
    ZLVPoiLocationDetailsView(ZLVPoiLocationDetailsActionButtonStyle style, bool isActionButtonVisible);

    std::shared_ptr<ZLVPoiLocationDetailsViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVPoiLocationDetailsViewDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    bool isActionButtonVisible() const { return _isActionButtonVisible; }
    const std::shared_ptr<ZLVLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<ZLVLabel>& locationLabel() const { return _locationLabel; }
    const std::shared_ptr<ZLVLabel>& fromLabel() const { return _fromLabel; }
    const std::shared_ptr<ZLVLabel>& startLocationLabel() const { return _startLocationLabel; }
    // The owner's line: the walking time on the details screen, the route's summary on the route summary.
    const std::shared_ptr<ZLVLabel>& distanceLabel() const { return _distanceLabel; }
    const std::shared_ptr<ZLVButton>& closeButton() const { return _closeButton; }
    const std::shared_ptr<ZLVStackView>& actionStackView() const { return _actionStackView; }
    const std::shared_ptr<ZLVButton>& actionButton() const { return _actionButton; }
    ZLVPoiLocationDetailsActionButtonStyle actionButtonStyle() const { return _actionButtonStyle; }
    // Takes effect with the next updateActionButton().
    void setActionButtonStyle(ZLVPoiLocationDetailsActionButtonStyle style) { _actionButtonStyle = style; }
    // None until the first setLoading.
    const std::shared_ptr<ZLVView>& spinnerContainerView() const { return _spinnerContainerView; }

    // The title, and the location line: the level's, building's and site's titles that are present,
    // joined by " / ".
    void configure(const ZLVPoi& poi);
    // The same for a point of interest that may be missing: then nothing changes.
    void configure(const std::shared_ptr<ZLVPoi>& poi) {
        if (poi) {
            configure(*poi);
        }
    }
    // Title, colours and identifier of the action button by its style and enabled state.
    void updateActionButton();
    // Shows (true) or hides the spinner beside the action button, animated; one spinner container is
    // made on the first call and kept.
    void setLoading(bool loading);

    void closeButtonTapped(ZLVControl& sender);
    void actionButtonTapped(ZLVControl& sender);

private:
    void buildLayout();

    std::weak_ptr<ZLVPoiLocationDetailsViewDelegate> _delegate;
    const bool _isActionButtonVisible;
    const std::shared_ptr<ZLVLabel> _titleLabel;
    const std::shared_ptr<ZLVLabel> _locationLabel;
    const std::shared_ptr<ZLVLabel> _fromLabel;
    const std::shared_ptr<ZLVLabel> _startLocationLabel;
    const std::shared_ptr<ZLVLabel> _distanceLabel;
    const std::shared_ptr<ZLVButton> _closeButton;
    const std::shared_ptr<ZLVStackView> _actionStackView;
    const std::shared_ptr<ZLVButton> _actionButton;
    ZLVPoiLocationDetailsActionButtonStyle _actionButtonStyle =
        ZLVPoiLocationDetailsActionButtonStyle::directions;
    std::shared_ptr<ZLVView> _spinnerContainerView;
};
