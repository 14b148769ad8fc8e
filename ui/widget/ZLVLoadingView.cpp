/*
 * Builds a loading overlay in code and keeps one for each controller it was shown on.
 * showLoadingView finds or makes the view in the map behind attached(), pins it when it has no
 * superview, starts the spinner, then passes on the style and the texts. setFullScreen and
 * setConfig skip values they already hold, so the constructor has to leave the view laid out and
 * styled for the default, which buildLayout does by ending in applyStyle. The map has no lock, so
 * these calls belong on one thread.
 */
#include "ui/widget/ZLVLoadingView.h"

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/kit/ZLVAttributedStringBuilder.h"
#include "ui/kit/ZLVSpinnerView.h"
#include "ui/kit/ZLVViewShadow.h"

#include <map>

namespace {

constexpr double kLineHeightMultiple = 1.23;

ZLVFont quicksandMedium(double size) {
    return ZLVFont::fontWithName("Quicksand-Medium", size).value_or(ZLVFont::systemFontOfSize(size));
}

// The loading view attached to each controller, as the platform keeps an associated object: for the
// controller's life. The toolkit's controllers have no slot for it, so entries of controllers that are
// gone are dropped at the next show or lookup. Never destroyed: a view still attached at exit would
// otherwise leave the notification center after that center is gone.
std::map<std::weak_ptr<ZLVViewController>, std::shared_ptr<ZLVLoadingView>, std::owner_less<>>& attached() {
    // Keys are compared by ownership, not by address, so an entry keeps its place in the order
    // after its controller has expired. Comparing locked pointers instead would break the map's
    // order as controllers go away.
    static auto* const views =
        new std::map<std::weak_ptr<ZLVViewController>, std::shared_ptr<ZLVLoadingView>, std::owner_less<>>();
    return *views;
}

} // namespace

ZLVLoadingView::ZLVLoadingView() : ZLVLoadingView(ZLVRect::zero()) {}

ZLVLoadingView::ZLVLoadingView(ZLVRect frame)
    : ZLVView(frame), _containerView(std::make_shared<ZLVView>()),
      _spinnerView(std::make_shared<ZLVSpinnerView>()), _progressLabel(std::make_shared<ZLVLabel>()),
      _titleLabel(std::make_shared<ZLVLabel>()) {
    buildLayout();
}

void ZLVLoadingView::buildLayout() {
    setAccessibilityIdentifier("map-widget-loading-view");

    _containerView->setBackgroundColor(ZLVColor::white());
    _containerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_containerView);
    // The card has upper limits here and no fixed size; its content sets the rest. In a view 400
    // wide and 800 high it can grow to 320 by 640.
    ZLVLayoutConstraint::activateConstraints({
        _containerView->widthAnchor().constraintLessThanOrEqualToAnchorMultiplier(widthAnchor(), 0.8),
        _containerView->heightAnchor().constraintLessThanOrEqualToAnchorMultiplier(heightAnchor(), 0.8),
        _containerView->centerXAnchor().constraintEqualToAnchor(centerXAnchor()),
        _containerView->centerYAnchor().constraintEqualToAnchor(centerYAnchor()),
    });

    _spinnerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    _containerView->addSubview(_spinnerView);
    // The two side margins are inequalities: they keep the card at least 8 + 36 + 8 = 52 wide even
    // under a very short title, and let a long title widen it.
    ZLVLayoutConstraint::activateConstraints({
        _spinnerView->topAnchor().constraintEqualToAnchor(_containerView->topAnchor(), 12.0),
        _spinnerView->centerXAnchor().constraintEqualToAnchor(_containerView->centerXAnchor()),
        _spinnerView->widthAnchor().constraintEqualToConstant(36.0),
        _spinnerView->heightAnchor().constraintEqualToConstant(36.0),
        _spinnerView->leadingAnchor().constraintGreaterThanOrEqualToAnchor(_containerView->leadingAnchor(),
                                                                           8.0),
        _spinnerView->trailingAnchor().constraintLessThanOrEqualToAnchor(_containerView->trailingAnchor(),
                                                                         -8.0),
    });

    // The label is 0.8 * 36 = 28.8 wide, so a longer text shrinks to fit, down to half of 11, that
    // is 5.5.
    _progressLabel->setFont(quicksandMedium(11.0));
    _progressLabel->setAdjustsFontSizeToFitWidth(true);
    _progressLabel->setMinimumScaleFactor(0.5);
    _progressLabel->setTextAlignment(ZLVTextAlignment::center);
    _progressLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    _containerView->addSubview(_progressLabel);
    ZLVLayoutConstraint::activateConstraints({
        _progressLabel->widthAnchor().constraintEqualToAnchorMultiplier(_spinnerView->widthAnchor(), 0.8),
        _progressLabel->centerXAnchor().constraintEqualToAnchor(_spinnerView->centerXAnchor()),
        _progressLabel->centerYAnchor().constraintEqualToAnchor(_spinnerView->centerYAnchor()),
    });

    _titleLabel->setFont(quicksandMedium(13.0));
    _titleLabel->setNumberOfLines(0);
    _titleLabel->setTextAlignment(ZLVTextAlignment::center);
    _titleLabel->setTranslatesAutoresizingMaskIntoConstraints(false);
    _containerView->addSubview(_titleLabel);
    // Title, spinner and margins form an unbroken chain from the card's top to its bottom, which
    // gives the card its height: 12 + 36 + 8 + title + 12, so a title 20 high makes a card of 88.
    // Without the bottom constraint nothing here would set that height.
    ZLVLayoutConstraint::activateConstraints({
        _titleLabel->topAnchor().constraintEqualToAnchor(_spinnerView->bottomAnchor(), 8.0),
        _titleLabel->leadingAnchor().constraintEqualToAnchor(_containerView->leadingAnchor(), 12.0),
        _titleLabel->trailingAnchor().constraintEqualToAnchor(_containerView->trailingAnchor(), -12.0),
        _titleLabel->bottomAnchor().constraintEqualToAnchor(_containerView->bottomAnchor(), -12.0),
    });

    applyStyle();
}

void ZLVLoadingView::applyStyle() {
    ZLVLayer& card = *_containerView->layer();
    if (_fullScreen) {
        setBackgroundColor(ZLVColor::white());
        // Radius and shadow are reset explicitly because the same layer may have been styled as a
        // floating card before.
        card.setCornerRadius(0.0);
        card.setShadowOpacity(0.0);
        return;
    }
    auto backdrop = *ZLVColorZelvor::colorWithHexString("9095A2");
    backdrop.alpha = 0.6;
    setBackgroundColor(backdrop);
    card.setCornerRadius(8.0);
    ZLVViewShadow::addShadow(*_containerView, *ZLVColorZelvor::colorWithHexString("17191C"), 8.0, {0.0, 4.0},
                             0.16);
}

void ZLVLoadingView::setFullScreen(bool fullScreen) {
    if (fullScreen == _fullScreen) {
        return;
    }
    _fullScreen = fullScreen;
    applyStyle();
}

void ZLVLoadingView::setConfig(std::optional<Config> config) {
    // Forgetting the stored config means that the next one is written to the labels even if it
    // equals the config shown last.
    if (!config) {
        _config.reset();
        return;
    }
    if (_config == config) {
        return;
    }
    _config = std::move(config);
    showConfig(*_config);
}

void ZLVLoadingView::showConfig(const Config& config) {
    _titleLabel->setAttributedText(ZLVAttributedStringBuilder::attributedString(
        config.title, ZLVTextAlignment::center, config.titleColor, kLineHeightMultiple));
    _progressLabel->setAttributedText(ZLVAttributedStringBuilder::attributedString(
        config.progress, ZLVTextAlignment::center, config.progressColor, std::nullopt));
}

void ZLVLoadingView::pinToControllerView(ZLVView& view) {
    setTranslatesAutoresizingMaskIntoConstraints(false);
    // shared_from_this needs the view to be owned by a shared pointer already, so pinning cannot
    // happen in the constructor. The view also joins the hierarchy before its edges are tied to
    // its parent's.
    view.addSubview(std::static_pointer_cast<ZLVLoadingView>(shared_from_this()));
    ZLVLayoutConstraint::activateConstraints({
        topAnchor().constraintEqualToAnchor(view.topAnchor()),
        leadingAnchor().constraintEqualToAnchor(view.leadingAnchor()),
        trailingAnchor().constraintEqualToAnchor(view.trailingAnchor()),
        bottomAnchor().constraintEqualToAnchor(view.bottomAnchor()),
    });
}

void ZLVLoadingView::showLoadingView(const std::shared_ptr<ZLVViewController>& controller,
                                     const Config& config, bool fullScreen) {
    if (!controller) {
        return;
    }
    auto& views = attached();
    std::erase_if(views, [](const auto& entry) { return entry.first.expired(); });
    // Indexing creates an empty pointer for a controller seen for the first time, and the
    // reference lets the code below fill that slot in the map.
    auto& view = views[controller];
    if (!view) {
        view = std::make_shared<ZLVLoadingView>();
    }
    // The owner hides the view by taking it off the screen: a later show puts it back.
    if (!view->superview()) {
        view->pinToControllerView(*controller->view());
    }
    // A second show during loading leaves a running spinner alone.
    if (!view->_spinnerView->isSpinning()) {
        view->_spinnerView->setIsSpinning(true);
    }
    view->setFullScreen(fullScreen);
    view->setConfig(config);
}

std::shared_ptr<ZLVLoadingView>
ZLVLoadingView::loadingView(const std::shared_ptr<ZLVViewController>& controller) {
    auto& views = attached();
    std::erase_if(views, [](const auto& entry) { return entry.first.expired(); });
    // find is used rather than indexing, so asking about a controller without a loading view adds
    // no empty entry.
    const auto found = views.find(controller);
    return found == views.end() ? nullptr : found->second;
}
