#include "ui/kit/ZLVPopupView.h"

#include "platform/device/ZLVDevice.h"
#include "platform/ui/animation/ZLVViewPropertyAnimator.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVPlatformTextView.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/views/ZLVKeyValueObservation.h"
#include "platform/ui/views/ZLVLayoutCheck.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/kit/ZLVComposedTimingParameters.h"
#include "ui/kit/ZLVPopupConfiguration.h"
#include "ui/kit/ZLVTextView.h"
#include "ui/kit/ZLVViewShadow.h"

#include <utility>

namespace {

// The popup's dark text and the shadow of its action button.
const ZLVColor& popupInkColor() {
    static const ZLVColor ink = *ZLVColorZelvor::colorWithHexString("17191C");
    return ink;
}

// The font of that name, or the system font of its size and weight while it is not registered.
ZLVFont popupFont(const std::string& name, double size, ZLVFont::Weight weight) {
    return ZLVFont::fontWithName(name, size).value_or(ZLVFont::systemFontOfSize(size, weight));
}

std::shared_ptr<ZLVLayoutConstraint> popupWithPriority(std::shared_ptr<ZLVLayoutConstraint> constraint,
                                                       float priority) {
    constraint->setPriority(priority);
    return constraint;
}

} // namespace

ZLVPopupView::ZLVPopupView() : ZLVPopupView(ZLVRect::zero()) {}

ZLVPopupView::ZLVPopupView(ZLVRect frame)
    : ZLVView(frame), _closeButton(std::make_shared<ZLVButton>(ZLVButton::ButtonType::custom)),
      _iconView(std::make_shared<ZLVImageView>()), _iconContainerView(std::make_shared<ZLVView>()),
      _containerStackView(std::make_shared<ZLVStackView>()),
      _contentStackView(std::make_shared<ZLVStackView>()), _labelStackView(std::make_shared<ZLVStackView>()),
      _titleLabel(std::make_shared<ZLVLabel>()),
      _messageTextView(ZLVDevice::shared().isSystemVersionAtLeast(11)
                           ? std::make_shared<ZLVTextView>()
                           : std::make_shared<ZLVPlatformTextView>()),
      _actionButton(std::make_shared<ZLVButton>(ZLVButton::ButtonType::custom)) {
    buildLayout();
}

ZLVPopupView::~ZLVPopupView() {
    if (_messageSizeObservation) {
        _messageSizeObservation->invalidate();
    }
}

void ZLVPopupView::buildLayout() {
    setAccessibilityIdentifier("map-widget-popup");
    setBackgroundColor(ZLVColor::white());
    layer()->setCornerRadius(16.0);
    ZLVViewShadow::addShadow(*this, ZLVColor::black(), 20.0, {0.0, 10.0}, 0.12);

    // The buttons are the popup's own: they never outlive the view their actions call.
    _closeButton->setAccessibilityIdentifier("map-widget-popup-close-button");
    _closeButton->setTitle(std::nullopt, ZLVControl::State::normal);
    _closeButton->setImage(ZLVImageZelvor::zlv_imageNamed("close-button"), ZLVControl::State::normal);
    _closeButton->addTarget(
        this, [this](ZLVControl& sender) { closeButtonTapped(sender); }, ZLVControl::Events::touchUpInside);
    _closeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_closeButton);
    ZLVLayoutConstraint::activateConstraints({
        _closeButton->topAnchor().constraintEqualToAnchor(topAnchor(), 16.0),
        _closeButton->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -16.0),
        _closeButton->widthAnchor().constraintEqualToConstant(48.0),
        _closeButton->heightAnchor().constraintEqualToConstant(48.0),
    });

    _containerStackView->setAxis(ZLVStackView::Axis::vertical);
    _containerStackView->setSpacing(40.0);
    _containerStackView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_containerStackView);
    ZLVLayoutConstraint::activateConstraints({
        _containerStackView->topAnchor().constraintEqualToAnchor(topAnchor(), 64.0),
        _containerStackView->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), 24.0),
        _containerStackView->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -24.0),
        _containerStackView->bottomAnchor().constraintEqualToAnchor(bottomAnchor(), -32.0),
    });

    _contentStackView->setAxis(ZLVStackView::Axis::vertical);
    _contentStackView->setSpacing(24.0);
    _containerStackView->addArrangedSubview(_contentStackView);
    _contentStackView->addArrangedSubview(_iconContainerView);
    _contentStackView->addArrangedSubview(_labelStackView);

    // The toolkit's stack views size an arranged view by its own priorities and frame, not by the
    // constraints of what it holds, and the column's content by its hugging priority: the icon's
    // container takes the icon's priorities here and its size when configured, the action button's
    // wrapper is made at the button's size, the title hugs its text as the platform's labels do (251),
    // and the column hugs its content unless the message scrolls (updateColumnHugging). So a scrolling
    // message takes the room the card reaches up to, or gives it up first, as a scrolling text view
    // without a height of its own does, and a card whose message has its height shrinks to its content.
    _iconContainerView->setContentHuggingPriority(ZLVLayoutPriority::required, ZLVLayoutAxis::vertical);
    _iconContainerView->setContentCompressionResistancePriority(ZLVLayoutPriority::required,
                                                                ZLVLayoutAxis::vertical);
    _iconView->setContentHuggingPriority(ZLVLayoutPriority::required, ZLVLayoutAxis::vertical);
    _iconView->setContentCompressionResistancePriority(ZLVLayoutPriority::required, ZLVLayoutAxis::vertical);
    _iconView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _iconContainerView->addSubview(_iconView);
    ZLVLayoutConstraint::activateConstraints({
        _iconView->topAnchor().constraintEqualToAnchor(_iconContainerView->topAnchor()),
        _iconView->bottomAnchor().constraintEqualToAnchor(_iconContainerView->bottomAnchor()),
        _iconView->centerXAnchor().constraintEqualToAnchor(_iconContainerView->centerXAnchor()),
        popupWithPriority(_iconView->leadingAnchor().constraintGreaterThanOrEqualToAnchor(
                              _iconContainerView->leadingAnchor()),
                          ZLVLayoutPriority::defaultLow),
        popupWithPriority(_iconView->trailingAnchor().constraintGreaterThanOrEqualToAnchor(
                              _iconContainerView->trailingAnchor()),
                          ZLVLayoutPriority::defaultLow),
    });

    _labelStackView->setAxis(ZLVStackView::Axis::vertical);
    _labelStackView->setSpacing(18.0);
    _labelStackView->addArrangedSubview(_titleLabel);
    _labelStackView->addArrangedSubview(_messageTextView);

    _titleLabel->setContentHuggingPriority(ZLVLayoutPriority::defaultLow + 1, ZLVLayoutAxis::vertical);
    _titleLabel->setNumberOfLines(0);
    _titleLabel->setFont(popupFont("Quicksand-Bold", 32.0, ZLVFont::Weight::bold));
    _titleLabel->setTextColor(popupInkColor());
    _titleLabel->setTextAlignment(ZLVTextAlignment::center);

    _messageTextView->setContentCompressionResistancePriority(ZLVLayoutPriority::defaultHigh - 1,
                                                              ZLVLayoutAxis::vertical);
    _messageTextView->setEditable(false);
    _messageTextView->setTextAlignment(ZLVTextAlignment::center);
    _messageTextView->setFont(popupFont("Quicksand-Regular", 16.0, ZLVFont::Weight::regular));
    _messageTextView->setBackgroundColor(ZLVColor::white());
    _messageTextView->setTextColor(popupInkColor());
    if (const auto wrapping = std::dynamic_pointer_cast<ZLVTextView>(_messageTextView)) {
        wrapping->setScrollEnabled(true);
        wrapping->startContentWrapping();
        // Heard after the wrapping, which has made or dropped the message's height by then.
        _messageSizeObservation = wrapping->observeContentSize(
            [this](std::optional<ZLVSize>, std::optional<ZLVSize>) { messageWrappingDidChange(); });
    } else {
        _messageTextView->setScrollEnabled(false);
    }

    _actionButton->setAccessibilityIdentifier("map-widget-popup-action-button");
    _actionButton->layer()->setCornerRadius(8.0);
    ZLVViewShadow::addShadow(*_actionButton, popupInkColor(), 16.0, {0.0, 8.0}, 0.24);
    _actionButton->addTarget(
        this, [this](ZLVControl& sender) { actionButtonTapped(sender); }, ZLVControl::Events::touchUpInside);
    auto actionWrapper = std::make_shared<ZLVView>(ZLVRect{0.0, 0.0, 180.0, 48.0});
    _actionButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    actionWrapper->addSubview(_actionButton);
    ZLVLayoutConstraint::activateConstraints({
        _actionButton->heightAnchor().constraintEqualToConstant(48.0),
        _actionButton->widthAnchor().constraintEqualToConstant(180.0),
        _actionButton->centerXAnchor().constraintEqualToAnchor(actionWrapper->centerXAnchor()),
        _actionButton->topAnchor().constraintEqualToAnchor(actionWrapper->topAnchor()),
        _actionButton->bottomAnchor().constraintEqualToAnchor(actionWrapper->bottomAnchor()),
    });
    _containerStackView->addArrangedSubview(actionWrapper);
}

void ZLVPopupView::setConfiguration(std::shared_ptr<ZLVPopupConfiguration> configuration) {
    _configuration = std::move(configuration);
    if (_configuration) {
        configure(*_configuration);
    }
}

void ZLVPopupView::configure(const ZLVPopupConfiguration& configuration) {
    _iconView->setImage(configuration.icon);
    _iconContainerView->setHidden(configuration.icon == nullptr);
    if (configuration.icon) {
        ZLVRect frame = _iconContainerView->frame();
        frame.size = _iconView->intrinsicContentSize();
        _iconContainerView->setFrame(frame);
    }
    _titleLabel->setText(configuration.title);
    _titleLabel->setHidden(!configuration.title);
    _messageTextView->setText(configuration.message.value_or(""));
    _messageTextView->setHidden(!configuration.message);
    _closeButton->setHidden(!configuration.shouldShowCloseButton);
    updateColumnHugging();
    _actionButton->setBackgroundColor(configuration.actionButtonTintColor);
    _actionButton->setTitle(configuration.actionButtonTitle, ZLVControl::State::normal);
}

void ZLVPopupView::updateColumnHugging() {
    const auto wrapping = std::dynamic_pointer_cast<ZLVTextView>(_messageTextView);
    const bool scrolls = wrapping && !wrapping->isHidden() &&
                         !(wrapping->heightConstraint() && wrapping->heightConstraint()->isActive());
    // While the message scrolls the card's reach for the top outweighs the column's hugging (they would
    // tie at one priority, and the column, which grows twice as fast as the centred card's top rises,
    // would win); once the message fits, the hugging outweighs it.
    _containerStackView->setContentHuggingPriority(scrolls ? ZLVLayoutPriority::defaultLow - 1
                                                           : ZLVLayoutPriority::defaultLow + 1,
                                                   ZLVLayoutAxis::vertical);
    if (scrolls) {
        // A scrolling message has no height of its own: it takes what the card's reach leaves, never the
        // height of a pass whose title took fewer lines.
        ZLVRect frame = wrapping->frame();
        frame.size.height = 0.0;
        wrapping->setFrame(frame);
    }
}

void ZLVPopupView::messageWrappingDidChange() {
    const auto wrapping = std::dynamic_pointer_cast<ZLVTextView>(_messageTextView);
    if (wrapping && wrapping->heightConstraint() && wrapping->heightConstraint()->isActive()) {
        ZLVRect frame = wrapping->frame();
        frame.size.height = wrapping->heightConstraint()->constant();
        wrapping->setFrame(frame);
    }
    updateColumnHugging();
}

void ZLVPopupView::show(ZLVViewController& host, bool animated) {
    removeOverlay({});

    auto overlay = std::make_shared<ZLVViewController>();
    const auto overlayView = overlay->view();
    overlayView->setBackgroundColor(popupInkColor().withAlphaComponent(0.25));
    // The dimmed overlay and its card lie over the screen on purpose.
    ZLVLayoutCheck::setOverlay(*overlayView, true);
    const std::weak_ptr<ZLVPopupView> weakSelf = std::static_pointer_cast<ZLVPopupView>(shared_from_this());
    overlayView->addGestureRecognizer(
        std::make_shared<ZLVTapGestureRecognizer>(this, [weakSelf](ZLVGestureRecognizer& recognizer) {
            if (const auto self = weakSelf.lock()) {
                self->outsideTapped(recognizer);
            }
        }));
    host.addChildViewController(overlay);
    host.view()->addSubview(overlayView);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*overlayView, {0.0, 0.0, 0.0, 0.0}, false);
    overlay->didMoveToParentViewController(&host);

    setTranslatesAutoresizingMaskIntoConstraints(false);
    overlayView->addSubview(std::static_pointer_cast<ZLVView>(shared_from_this()));
    // A tall card reaches up to 10 points below the safe area; the message's text view takes what is
    // left over.
    const auto topLimit = ZLVDevice::shared().isSystemVersionAtLeast(11)
                              ? overlayView->safeAreaLayoutGuide().topAnchor()
                              : overlayView->topAnchor();
    ZLVLayoutConstraint::activateConstraints({
        centerYAnchor().constraintEqualToAnchor(overlayView->centerYAnchor()),
        centerXAnchor().constraintEqualToAnchor(overlayView->centerXAnchor()),
        widthAnchor().constraintEqualToAnchorMultiplier(overlayView->widthAnchor(), 0.875),
        popupWithPriority(topAnchor().constraintLessThanOrEqualToAnchor(topLimit, 10.0),
                          ZLVLayoutPriority::defaultLow),
    });

    if (animated) {
        setTransform(ZLVAffineTransform::makeScale(0.0, 0.0));
        setAlpha(0.0);
        auto animator = std::make_shared<ZLVViewPropertyAnimator>(
            kShowSeconds, std::make_shared<ZLVComposedTimingParameters>(0.7, ZLVPoint{0.0, 0.0}));
        animator->addAnimations([weakSelf] {
            if (const auto self = weakSelf.lock()) {
                self->setAlpha(1.0);
                self->setTransform(ZLVAffineTransform::identity());
            }
        });
        animator->startAnimation();
    }
    _hostViewController = overlay;
}

void ZLVPopupView::hide(bool animated, Completion completion) {
    if (!animated) {
        removeOverlay(completion);
        return;
    }
    // The popup lives in the overlay's view: held here until the overlay is removed.
    const auto self = std::static_pointer_cast<ZLVPopupView>(shared_from_this());
    const std::weak_ptr<ZLVViewController> overlay = _hostViewController;
    auto animator =
        std::make_shared<ZLVViewPropertyAnimator>(kHideSeconds, ZLVPoint{0.5, 0.1}, ZLVPoint{0.5, 0.9});
    animator->addAnimations([self, overlay] {
        self->setTransform(ZLVAffineTransform::makeScale(0.001, 0.001));
        self->setAlpha(0.0);
        if (const auto controller = overlay.lock()) {
            controller->view()->setBackgroundColor(ZLVColor::clear());
        }
    });
    animator->addCompletion([self, completion = std::move(completion)](ZLVViewPropertyAnimator::Position) {
        self->setTransform(ZLVAffineTransform::makeScale(0.0, 0.0));
        self->removeOverlay(completion);
    });
    animator->startAnimation();
}

void ZLVPopupView::removeOverlay(const Completion& completion) {
    // Taking the overlay out may release this popup with it.
    const auto self = shared_from_this();
    if (const auto overlay = _hostViewController.lock()) {
        overlay->willMoveToParentViewController(nullptr);
        overlay->view()->removeFromSuperview();
        overlay->removeFromParentViewController();
    }
    if (completion) {
        completion();
    }
}

void ZLVPopupView::actionButtonTapped(ZLVControl&) {
    handleAction(&ZLVPopupConfiguration::actionButtonHandler, true);
}

void ZLVPopupView::closeButtonTapped(ZLVControl&) {
    handleAction(&ZLVPopupConfiguration::closeButtonHandler, true);
}

void ZLVPopupView::outsideTapped(ZLVGestureRecognizer&) {
    handleAction(&ZLVPopupConfiguration::outsideTapHandler, false);
}

void ZLVPopupView::handleAction(HandlerField handler, bool fallback) {
    // A handler may replace the configuration or let go of the popup's last holder.
    const auto self = shared_from_this();
    if (const auto configuration = _configuration) {
        const auto& action = (*configuration).*handler;
        if (!(action ? action() : fallback)) {
            return;
        }
    }
    hide(true);
}
