/*
 * Shows the destination's name, the arrival line and one button in a card, and tells the drawer
 * how tall that card is. The session state drives it: while the session runs, the button reads
 * "Cancel" and a repeating timer rewrites the arrival line; otherwise it reads "Done", the line is
 * empty and the timer is stopped. The timer reaches the footer only through a weak pointer, and
 * the button's tap goes to a weakly held delegate.
 */
#include "ui/screens/ZLVPathFindingFooterViewController.h"

#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathSessionState.h"
#include "platform/mainloop/ZLVMainLoop.h"
#include "platform/mainloop/ZLVRunLoopTimer.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/categories/ZLVPathZelvor.h"
#include "ui/kit/ZLVStrings.h"
#include "ui/map/ZLVMapViewMarker.h"
#include "ui/screens/ZLVPathFindingFooterViewControllerDelegate.h"
#include "ui/screens/ZLVScreenStyle.h"
#include "ui/widget/ZLVMapWidgetComponent.h"

// The labels and the button exist from here on, but join the view tree only in viewDidLoad, so the
// arrival line can be set before the view is loaded.
ZLVPathFindingFooterViewController::ZLVPathFindingFooterViewController(
    std::shared_ptr<ZLVMapViewMarker> destination)
    : _destination(std::move(destination)), _titleLabel(std::make_shared<ZLVLabel>()),
      _distanceLabel(std::make_shared<ZLVLabel>()), _closeButton(std::make_shared<ZLVButton>()),
      _containerView(std::make_shared<ZLVView>()) {}

ZLVPathFindingFooterViewController::~ZLVPathFindingFooterViewController() {
    // The run loop would keep a repeating timer after its footer: it ends here.
    stopArrivalTimer();
}

void ZLVPathFindingFooterViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    const auto footer = view();

    _containerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    footer->addSubview(_containerView);
    ZLVLayoutConstraint::activateConstraints({
        _containerView->leadingAnchor().constraintEqualToAnchor(footer->leadingAnchor()),
        _containerView->trailingAnchor().constraintEqualToAnchor(footer->trailingAnchor()),
        _containerView->topAnchor().constraintEqualToAnchor(footer->topAnchor(), kContainerTop),
    });
    // The card is as short as its texts and button allow: its bottom is held only at or below theirs,
    // which leaves its height open without a wish for the least.
    const auto shortest = _containerView->heightAnchor().constraintEqualToConstant(0.0);
    // A zero height at this low priority pulls the card together until the stronger constraints of
    // its content stop it. Without it the height would be ambiguous, and drawerContentHeight reads
    // the result.
    shortest->setPriority(ZLVLayoutPriority::fittingSizeLevel);
    shortest->setActive(true);

    _titleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    _titleLabel->setFont(ZLVScreenStyle::font("Quicksand-Bold", 24.0));
    _titleLabel->setTextColor(ZLVScreenStyle::color(kTitleColor));
    _titleLabel->setNumberOfLines(kTitleLines);
    _titleLabel->setAdjustsFontSizeToFitWidth(true);
    _titleLabel->setMinimumScaleFactor(kMinimumScaleFactor);
    // The localized word stands in when there is no destination or it has no text; a text that is
    // present but empty is shown as it is.
    _titleLabel->setText(_destination && _destination->text() ? *_destination->text()
                                                              : ZLVStrings::stringForKey("Destination"));
    _containerView->addSubview(_titleLabel);
    ZLVLayoutConstraint::activateConstraints({
        _titleLabel->leadingAnchor().constraintEqualToAnchor(_containerView->leadingAnchor(), kSideInset),
        _titleLabel->topAnchor().constraintEqualToAnchor(_containerView->topAnchor()),
    });

    _distanceLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    _distanceLabel->setFont(ZLVScreenStyle::font("Quicksand-Regular", 13.0));
    _distanceLabel->setTextColor(ZLVScreenStyle::color(kArrivalLineColor));
    _distanceLabel->setNumberOfLines(1);
    _distanceLabel->setAdjustsFontSizeToFitWidth(true);
    _distanceLabel->setMinimumScaleFactor(kMinimumScaleFactor);
    _containerView->addSubview(_distanceLabel);
    const auto lineBottom =
        _distanceLabel->bottomAnchor().constraintLessThanOrEqualToAnchor(_containerView->bottomAnchor());
    // The button's bottom constraint keeps its default priority, so if both cannot hold, this one
    // gives way first.
    lineBottom->setPriority(250);
    ZLVLayoutConstraint::activateConstraints({
        _distanceLabel->leadingAnchor().constraintEqualToAnchor(_containerView->leadingAnchor(), kSideInset),
        _distanceLabel->topAnchor().constraintEqualToAnchor(_titleLabel->bottomAnchor()),
        lineBottom,
    });

    _closeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    _closeButton->setAccessibilityIdentifier("map-widget-path-finding-close-button");
    _closeButton->titleLabel().setFont(ZLVScreenStyle::font("Quicksand-Regular", 16.0));
    _closeButton->setTitleColor(ZLVColor::white(), ZLVControl::State::normal);
    _closeButton->setBackgroundColor(ZLVScreenStyle::color(kRunningButtonColor));
    _closeButton->layer()->setCornerRadius(8.0);
    // Captures the plain pointer because the footer owns the button: a strong capture would form a
    // cycle, and the destructor that ends the timer would not run.
    _closeButton->addTarget(
        this, [this](ZLVControl&) { closeButtonTapped(); }, ZLVControl::Events::touchUpInside);
    _containerView->addSubview(_closeButton);
    // The button's leading edge is tied to both labels, so they end at the same place. With its
    // width fixed, they share whatever the insets, the spacing and the button leave over.
    ZLVLayoutConstraint::activateConstraints({
        _closeButton->trailingAnchor().constraintEqualToAnchor(_containerView->trailingAnchor(), -kSideInset),
        _closeButton->leadingAnchor().constraintEqualToAnchor(_titleLabel->trailingAnchor(), kButtonSpacing),
        _closeButton->leadingAnchor().constraintEqualToAnchor(_distanceLabel->trailingAnchor(),
                                                              kButtonSpacing),
        _closeButton->topAnchor().constraintEqualToAnchor(_containerView->topAnchor()),
        _closeButton->bottomAnchor().constraintLessThanOrEqualToAnchor(_containerView->bottomAnchor()),
        _closeButton->heightAnchor().constraintEqualToConstant(kButtonHeight),
        _closeButton->widthAnchor().constraintEqualToConstant(kButtonWidth),
    });

    footer->setAccessibilityIdentifier("map-widget-path-finding-footer-view");
}

// Works the text out anew on each call, which lets the timer refresh the line for an unchanged
// path. A null path empties it.
void ZLVPathFindingFooterViewController::updateArrivalLine(const std::shared_ptr<ZLVPath>& path) {
    _distanceLabel->setText(path ? ZLVPathZelvor::arrivalSummaryText(*path) : std::string());
}

void ZLVPathFindingFooterViewController::applyPathSessionState(ZLVPathSessionState state) {
    // A state that comes before the view is loaded is dropped and not kept here, so it has to be
    // applied again after loading.
    if (!isViewLoaded()) {
        return;
    }
    // Every other state counts as finished. A failed session, for example, gives the "Done"
    // button, an empty line and no timer, just like an arrival.
    const bool running = state == ZLVPathSessionStateNew || state == ZLVPathSessionStateActive ||
                         state == ZLVPathSessionStateFading;
    _closeButton->setBackgroundColor(
        ZLVScreenStyle::color(running ? kRunningButtonColor : kFinishedButtonColor));
    _closeButton->setTitle(ZLVStrings::stringForKey(running ? "Cancel" : "Done"), ZLVControl::State::normal);
    if (running) {
        // Each running state starts the interval again, so going from new to active puts the next
        // refresh a full kRefreshSeconds away. The line itself is not rewritten here.
        startArrivalTimer();
    } else {
        _distanceLabel->setText(std::string());
        stopArrivalTimer();
    }
    // Fading, aborted and failed match neither branch and keep the label set before: after active,
    // a fading session still carries the active label.
    if (state == ZLVPathSessionStateNew || state == ZLVPathSessionStateActive) {
        view()->setAccessibilityLabel(kActiveAccessibilityLabel);
    } else if (state == ZLVPathSessionStateArrived) {
        view()->setAccessibilityLabel(kArrivedAccessibilityLabel);
    }
}

void ZLVPathFindingFooterViewController::startArrivalTimer() {
    // Keeps at most one timer: the member holds only the latest, so an earlier one left running
    // could no longer be invalidated from here.
    stopArrivalTimer();
    const auto loop = ZLVMainLoop::installed();
    // Without a main loop there is no timer, and the line changes only when updateArrivalLine is
    // called directly.
    if (!loop) {
        return;
    }
    // Needs a footer owned by a shared pointer. Being weak, it lets the footer go while the timer
    // is still scheduled.
    const std::weak_ptr<ZLVPathFindingFooterViewController> weak =
        std::static_pointer_cast<ZLVPathFindingFooterViewController>(shared_from_this());
    // A tick only queues an operation, and the footer is locked when that operation runs; if it
    // has gone by then, nothing happens. The loop is fetched again on each tick, so the timer does
    // not hold on to it.
    _arrivalTimer = loop->scheduleTimer(kRefreshSeconds, true, [weak] {
        if (const auto loop = ZLVMainLoop::installed()) {
            loop->addOperation([weak] {
                if (const auto footer = weak.lock()) {
                    footer->updateArrivalLine(footer->_path);
                }
            });
        }
    });
}

void ZLVPathFindingFooterViewController::stopArrivalTimer() {
    // The test and the reset make repeated calls harmless: starting, finishing and the destructor
    // all come through here, with or without a timer.
    if (_arrivalTimer) {
        _arrivalTimer->invalidate();
        _arrivalTimer = nullptr;
    }
}

void ZLVPathFindingFooterViewController::closeButtonTapped() {
    // "Cancel" and "Done" send the same message, so the delegate has to tell them apart by the
    // session state. With the delegate gone, a tap does nothing.
    if (const auto delegate = _delegate.lock()) {
        delegate->footerViewControllerDidTapClose(*this);
    }
}

std::optional<double> ZLVPathFindingFooterViewController::drawerContentHeight(ZLVDrawerViewController& drawer,
                                                                              ZLVDrawerState state) {
    (void)drawer;
    (void)state;
    // The card's lower edge includes the gap above it: a card 60 points high that starts at 10
    // gives 70. It is read from the frame, so it is right only once layout has run, and it is the
    // same in every drawer state.
    return _containerView->frame().maxY();
}

std::set<int64_t> ZLVPathFindingFooterViewController::visibleComponentTypes(ZLVDrawerViewController& drawer,
                                                                            ZLVDrawerState state) {
    (void)drawer;
    // A closed drawer leaves all the map's components visible; in every other state only the three
    // listed below remain.
    if (state == ZLVDrawerState::closed) {
        return {std::begin(kAllMapWidgetComponentTypes), std::end(kAllMapWidgetComponentTypes)};
    }
    return {static_cast<int64_t>(ZLVMapWidgetComponentType::arButton),
            static_cast<int64_t>(ZLVMapWidgetComponentType::levelSelector),
            static_cast<int64_t>(ZLVMapWidgetComponentType::mapTrackingModeButton)};
}
