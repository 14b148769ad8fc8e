/*
 * Builds the bar's view tree once, in the constructor, and then only switches its state. The five
 * set-up steps run from the outside in: the box, the views laid out against it, and last the text
 * field that fills what is left. Later calls change alphas, one constraint constant and the
 * spinner, so the other views stay in the layout even while transparent.
 */
#include "ui/screens/ZLVSearchBar.h"

#include "platform/device/ZLVDevice.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/kit/ZLVSpinnerView.h"
#include "ui/screens/ZLVScreenStyle.h"

namespace {

constexpr double kSpinnerSide = 24.0;
constexpr double kSpinnerThickness = 2.67;
constexpr double kSpinnerBorderThickness = 1.33;

} // namespace

ZLVSearchBar::ZLVSearchBar() : ZLVSearchBar(ZLVRect::zero()) {}

ZLVSearchBar::ZLVSearchBar(ZLVRect frame)
    : ZLVView(frame), _textField(std::make_shared<ZLVTextField>()),
      _cancelButton(std::make_shared<ZLVButton>()), _containerView(std::make_shared<ZLVView>()),
      _searchButton(std::make_shared<ZLVButton>()) {
    // The order counts: a constraint needs its two views in one tree when it is activated. The box
    // must be in the bar before the cancel button is centred on it, and the search button in the
    // box before the text field ends at it.
    setUpBar();
    setUpContainer();
    setUpSearchButton();
    setUpCancelButton();
    setUpTextField();
}

void ZLVSearchBar::setUpBar() {
    setBackgroundColor(ZLVColor::clear());
    heightAnchor().constraintEqualToConstant(kHeight)->setActive(true);
    // The bar holds its recogniser, so the action never outlives the bar.
    addGestureRecognizer(std::make_shared<ZLVTapGestureRecognizer>(
        this, [this](ZLVGestureRecognizer&) { searchBarTapped(); }));
}

void ZLVSearchBar::setUpContainer() {
    _containerView->setBackgroundColor(ZLVColor::white());
    ZLVLayer& box = *_containerView->layer();
    box.setCornerRadius(8.0);
    box.setBorderWidth(1.0);
    box.setBorderColor(ZLVScreenStyle::color("E3E4E8"));
    _containerView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_containerView);
    // Kept, unlike the other constraints, because its constant changes later. The offset is
    // negative to lie inside the bar's edge: in a bar 375 wide the box is 375 − 16 − 16 = 343
    // wide, and 287 with the cancel button.
    _containerTrailingConstraint =
        _containerView->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -kTrailingInset);
    ZLVLayoutConstraint::activateConstraints({
        _containerView->topAnchor().constraintEqualToAnchor(topAnchor(), 10.0),
        _containerView->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
        _containerView->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), 16.0),
        _containerTrailingConstraint,
    });
}

void ZLVSearchBar::setUpSearchButton() {
    _searchButton->setImage(ZLVImageZelvor::zlv_imageNamed("search-icon"), ZLVControl::State::normal);
    _searchButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    _containerView->addSubview(_searchButton);
    // The width follows the height, so the button is a square as high as the box: 48 − 10 = 38
    // points.
    ZLVLayoutConstraint::activateConstraints({
        _searchButton->heightAnchor().constraintEqualToAnchor(_searchButton->widthAnchor()),
        _searchButton->heightAnchor().constraintEqualToAnchor(_containerView->heightAnchor()),
        _searchButton->trailingAnchor().constraintEqualToAnchor(_containerView->trailingAnchor()),
        _searchButton->centerYAnchor().constraintEqualToAnchor(_containerView->centerYAnchor()),
    });
}

void ZLVSearchBar::setUpCancelButton() {
    _cancelButton->setImage(ZLVImageZelvor::zlv_imageNamed("search-down-arrow"), ZLVControl::State::normal);
    _cancelButton->setAccessibilityIdentifier("map-widget-search-bar-cancel-button");
    _cancelButton->setBackgroundColor(ZLVColor::clear());
    _cancelButton->setAlpha(0.0);
    _cancelButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_cancelButton);
    // The button covers 24 to 54 points from the bar's edge; the box then ends at 72, which leaves
    // a gap of 18. It is centred on the box, not the bar, as the box sits lower.
    ZLVLayoutConstraint::activateConstraints({
        _cancelButton->widthAnchor().constraintEqualToConstant(30.0),
        _cancelButton->heightAnchor().constraintEqualToConstant(30.0),
        _cancelButton->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -24.0),
        _cancelButton->centerYAnchor().constraintEqualToAnchor(_containerView->centerYAnchor()),
    });
}

void ZLVSearchBar::setUpTextField() {
    _textField->setAccessibilityIdentifier("map-widget-search-bar-text-field");
    _textField->setBackgroundColor(ZLVColor::clear());
    _textField->setLeftViewMode(ZLVTextField::ViewMode::always);
    _textField->setClearButtonMode(ZLVTextField::ViewMode::always);
    // The override exists from system version 13 on; light keeps the field in step with the box,
    // which stays white in dark mode.
    if (ZLVDevice::shared().isSystemVersionAtLeast(13, 0)) {
        _textField->setOverrideUserInterfaceStyle(UserInterfaceStyle::light);
    }
    _textField->setTextColor(ZLVScreenStyle::color("346DF1"));
    _textField->setFont(ZLVScreenStyle::font("Quicksand-Medium", 16.0));
    _textField->setTranslatesAutoresizingMaskIntoConstraints(false);
    _containerView->addSubview(_textField);
    ZLVLayoutConstraint::activateConstraints({
        _textField->topAnchor().constraintEqualToAnchor(_containerView->topAnchor()),
        _textField->bottomAnchor().constraintEqualToAnchor(_containerView->bottomAnchor()),
        _textField->leadingAnchor().constraintEqualToAnchor(_containerView->leadingAnchor(), 16.0),
        _textField->trailingAnchor().constraintEqualToAnchor(_searchButton->leadingAnchor()),
    });
}

void ZLVSearchBar::searchBarTapped() {
    if (!_textField->isFirstResponder()) {
        _textField->becomeFirstResponder();
    }
}

void ZLVSearchBar::showCancelButton() {
    // A new constant shows at the next layout pass, so a caller that animates the move must lay
    // out inside its animation.
    _containerTrailingConstraint->setConstant(-kTrailingInsetWithCancelButton);
    _cancelButton->setAlpha(1.0);
}

void ZLVSearchBar::hideCancelButton() {
    _containerTrailingConstraint->setConstant(-kTrailingInset);
    _cancelButton->setAlpha(0.0);
}

void ZLVSearchBar::startSpinner() {
    // Made transparent, not removed: the spinner's centre and the text field's end are constrained
    // to this button.
    _searchButton->setAlpha(0.0);
    // A second start reuses the spinner already in the box, so one stop ends any number of starts.
    if (!_spinnerView || _spinnerView->superview() != _containerView.get()) {
        auto spinner = std::make_shared<ZLVSpinnerView>();
        spinner->setSpinnerThickness(kSpinnerThickness);
        spinner->setBorderThickness(kSpinnerBorderThickness);
        spinner->setTranslatesAutoresizingMaskIntoConstraints(false);
        _containerView->addSubview(spinner);
        ZLVLayoutConstraint::activateConstraints({
            spinner->widthAnchor().constraintEqualToConstant(kSpinnerSide),
            spinner->heightAnchor().constraintEqualToConstant(kSpinnerSide),
            spinner->centerXAnchor().constraintEqualToAnchor(_searchButton->centerXAnchor()),
            spinner->centerYAnchor().constraintEqualToAnchor(_searchButton->centerYAnchor()),
        });
        _spinnerView = std::move(spinner);
    }
    _spinnerView->setIsSpinning(true);
}

void ZLVSearchBar::stopSpinner() {
    _searchButton->setAlpha(1.0);
    // Without a start before it, stopping only restores the icon. Dropping the spinner makes the
    // next start build a new one.
    if (_spinnerView) {
        _spinnerView->removeFromSuperview();
        _spinnerView = nullptr;
    }
}
