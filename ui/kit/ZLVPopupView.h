#pragma once

#include "platform/ui/views/ZLVView.h"

#include <functional>
#include <memory>

class ZLVButton;
class ZLVControl;
class ZLVGestureRecognizer;
class ZLVImageView;
class ZLVKeyValueObservation;
class ZLVLabel;
class ZLVPlatformTextView;
class ZLVStackView;
class ZLVViewController;
struct ZLVPopupConfiguration;

// The modal card in the middle of the screen that shows an error or a hint: an icon, a title, a
// message, an action button and a close button that can be hidden, over a dimmed overlay that covers
// its host view controller. What it shows and does is its configuration (ZLVPopupConfiguration).
//
// The card's parts are made with it, laid out by constraints and stack views: the close button in the
// top trailing corner (48 × 48, inset 16), then 64 points down, inset 24 at the sides and 32 at the
// bottom, a column of the icon, the title and the message above the action button (180 × 48). From
// system version 11 the message is a ZLVTextView that wraps its content: a short message shrinks the
// text view to it, a message taller than the room left scrolls inside it; before 11 it does not
// scroll.
//
// Showing puts a new overlay view controller (its view 17191C at alpha 0.25, pinned to the host view's
// edges) as a child of the host, with the card in its middle, 0.875 of its width; an overlay of an
// earlier showing still alive is removed first, so ONE POPUP HAS ONE OVERLAY AT MOST. Animated, the
// card grows from nothing in 0.2 s (a spring of damping 0.7) and shrinks away in 0.1 s, on the main
// loop's clock. hostViewController is that overlay controller, held weakly: the host holds it, and it
// goes away when hiding removes it; the card goes with it unless someone else holds the card.
//
// The close button, the action button and a tap on the overlay run the configuration's close, action
// and outside-tap handler; the popup hides (animated) when the handler answers true, and stays when it
// answers false. Without a configuration each of them simply hides. An empty handler answers as the
// default one does. Popups report and log nothing. Main thread only.
class ZLVPopupView : public ZLVView {
public:
    using Completion = std::function<void()>;

    // Seconds on the main loop's clock.
    static constexpr double kShowSeconds = 0.2;
    static constexpr double kHideSeconds = 0.1;

    ZLVPopupView();
    explicit ZLVPopupView(ZLVRect frame);
    ~ZLVPopupView() override;

    const std::shared_ptr<ZLVButton>& closeButton() const { return _closeButton; }
    const std::shared_ptr<ZLVImageView>& iconView() const { return _iconView; }
    const std::shared_ptr<ZLVView>& iconContainerView() const { return _iconContainerView; }
    const std::shared_ptr<ZLVStackView>& containerStackView() const { return _containerStackView; }
    const std::shared_ptr<ZLVStackView>& contentStackView() const { return _contentStackView; }
    const std::shared_ptr<ZLVStackView>& labelStackView() const { return _labelStackView; }
    const std::shared_ptr<ZLVLabel>& titleLabel() const { return _titleLabel; }
    // A ZLVTextView from system version 11 on.
    const std::shared_ptr<ZLVPlatformTextView>& messageTextView() const { return _messageTextView; }
    const std::shared_ptr<ZLVButton>& actionButton() const { return _actionButton; }

    // None until set. Setting one keeps it and configures the views at once; setting none only forgets
    // it (the views keep what they show).
    const std::shared_ptr<ZLVPopupConfiguration>& configuration() const { return _configuration; }
    void setConfiguration(std::shared_ptr<ZLVPopupConfiguration> configuration);
    // Fills the views from `configuration`: an absent icon, title or message hides its view.
    void configure(const ZLVPopupConfiguration& configuration);

    // Presents the popup over `host` (see above).
    void show(ZLVViewController& host, bool animated);
    // Dismisses it; the completion runs once the overlay is removed, also when it is gone already.
    void hide(bool animated, Completion completion = {});
    // The overlay controller of the present showing; none while hidden.
    std::shared_ptr<ZLVViewController> hostViewController() const { return _hostViewController.lock(); }

    // The buttons' and the overlay's actions.
    void actionButtonTapped(ZLVControl& sender);
    void closeButtonTapped(ZLVControl& sender);
    void outsideTapped(ZLVGestureRecognizer& sender);

private:
    using HandlerField = std::function<bool()> ZLVPopupConfiguration::*;

    void buildLayout();
    // Whether the column may grow past its content: only while the message scrolls and so takes the
    // room the card is given (see buildLayout).
    void updateColumnHugging();
    // After the message's wrapping made or dropped its height: the message takes that height at once
    // (the stack view would only place it after the layout model met the new constraint) and the
    // column's hugging follows.
    void messageWrappingDidChange();
    // Runs the configuration's handler (`fallback` is the default's answer when it is empty) and hides
    // when it answers true; hides when there is no configuration.
    void handleAction(HandlerField handler, bool fallback);
    // Takes the present overlay controller out of its host, then runs the completion.
    void removeOverlay(const Completion& completion);

    std::shared_ptr<ZLVButton> _closeButton;
    std::shared_ptr<ZLVImageView> _iconView;
    std::shared_ptr<ZLVView> _iconContainerView;
    std::shared_ptr<ZLVStackView> _containerStackView;
    std::shared_ptr<ZLVStackView> _contentStackView;
    std::shared_ptr<ZLVStackView> _labelStackView;
    std::shared_ptr<ZLVLabel> _titleLabel;
    std::shared_ptr<ZLVPlatformTextView> _messageTextView;
    std::shared_ptr<ZLVButton> _actionButton;
    std::shared_ptr<ZLVKeyValueObservation> _messageSizeObservation; // calls this view: ended with it
    std::shared_ptr<ZLVPopupConfiguration> _configuration;
    std::weak_ptr<ZLVViewController> _hostViewController;
};
