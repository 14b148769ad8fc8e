/*
 * Lays out the header block as one vertical chain of constraints, from the title down to the
 * action row, so that the block's height follows from its texts. Construction builds the whole
 * chain once; after that configure changes the texts, updateActionButton restyles the button and
 * setLoading adds and toggles the spinner in the action row. Button taps go to the weakly held
 * delegate and change nothing in the view itself. The view must be owned by a shared_ptr before
 * setLoading is called, since its animation refers back to the view weakly.
 */
#include "ui/screens/ZLVPoiLocationDetailsView.h"

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVLocation.h"
#include "api/model/ZLVPoi.h"
#include "api/model/ZLVSite.h"
#include "platform/ui/animation/ZLVViewPropertyAnimator.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/graphics/ZLVAttributedString.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/kit/ZLVComposedTimingParameters.h"
#include "ui/kit/ZLVSpinnerView.h"
#include "ui/kit/ZLVStrings.h"
#include "ui/screens/ZLVScreenStyle.h"

#include <string>
#include <utility>

namespace {

// A label of the block: its own constraints, regular 13 points in grey unless told otherwise. An empty
// text has no size of its own, so a weak zero height keeps an empty line from floating (the platform's
// empty label is 0 high).
std::shared_ptr<ZLVLabel> detailsLabel(const char* identifier) {
    auto label = std::make_shared<ZLVLabel>();
    if (identifier != nullptr) {
        label->setAccessibilityIdentifier(identifier);
    }
    label->setFont(ZLVScreenStyle::font("Quicksand-Regular", 13.0));
    label->setTextColor(ZLVScreenStyle::color("747B8B"));
    // Turned off here for all the labels, because buildLayout places them purely by constraints
    // and frame-derived ones would conflict with those.
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    auto collapsed = label->heightAnchor().constraintEqualToConstant(0.0);
    // Lowered before activation: as a required constraint the zero height would flatten labels
    // that do have text. At this priority it gives way to the size of any text.
    collapsed->setPriority(ZLVLayoutPriority::fittingSizeLevel);
    collapsed->setActive(true);
    return label;
}

} // namespace

// The other constructors delegate to this one, so the layout is built exactly once. Visibility
// must be known by then because the action row's height is chosen from it for good, which is why
// the member is const. No shared_ptr owns the view yet, so buildLayout cannot use shared_from_this
// and the button actions capture plain this.
ZLVPoiLocationDetailsView::ZLVPoiLocationDetailsView(bool isActionButtonVisible)
    : ZLVView(ZLVRect::zero()), _isActionButtonVisible(isActionButtonVisible),
      _titleLabel(detailsLabel("map-widget-poi-detail-title-label")),
      _locationLabel(detailsLabel("map-widget-poi-detail-location-label")), _fromLabel(detailsLabel(nullptr)),
      _startLocationLabel(detailsLabel("map-widget-poi-start-location-label")),
      _distanceLabel(detailsLabel("map-widget-poi-distance-label")),
      _closeButton(std::make_shared<ZLVButton>(ZLVButton::ButtonType::custom)),
      _actionStackView(std::make_shared<ZLVStackView>()),
      _actionButton(std::make_shared<ZLVButton>(ZLVButton::ButtonType::custom)) {
    buildLayout();
}

ZLVPoiLocationDetailsView::ZLVPoiLocationDetailsView(ZLVRect frame) : ZLVPoiLocationDetailsView(true) {
    setFrame(frame);
}

ZLVPoiLocationDetailsView::ZLVPoiLocationDetailsView(ZLVPoiLocationDetailsActionButtonStyle style,
                                                     bool isActionButtonVisible)
    : ZLVPoiLocationDetailsView(isActionButtonVisible) {
    // A delegating constructor cannot initialise members itself, so the style is assigned after
    // the layout exists, and the button is then restyled from the default directions.
    _actionButtonStyle = style;
    updateActionButton();
}

void ZLVPoiLocationDetailsView::buildLayout() {
    // The buttons are the block's own: they never outlive the view their actions call.
    _closeButton->setAccessibilityIdentifier("map-widget-location-details-close-button");
    _closeButton->setTitle(std::nullopt, ZLVControl::State::normal);
    _closeButton->setImage(ZLVImageZelvor::zlv_imageNamed("close-button"), ZLVControl::State::normal);
    _closeButton->setTintColor(ZLVScreenStyle::color("17191C"));
    _closeButton->addTarget(
        this, [this](ZLVControl& sender) { closeButtonTapped(sender); }, ZLVControl::Events::touchUpInside);
    _closeButton->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_closeButton);
    // A fixed 80 by 55 points in the corner. The title's trailing edge hangs from this button's
    // leading edge, so changing the width also changes the room for the title.
    ZLVLayoutConstraint::activateConstraints({
        _closeButton->topAnchor().constraintEqualToAnchor(topAnchor()),
        _closeButton->trailingAnchor().constraintEqualToAnchor(trailingAnchor()),
        _closeButton->widthAnchor().constraintEqualToConstant(kCloseButtonWidth),
        _closeButton->heightAnchor().constraintEqualToConstant(kCloseButtonHeight),
    });

    // The title stops 16 points short of the close button, never over it.
    _titleLabel->setFont(ZLVScreenStyle::font("Quicksand-Bold", 24.0));
    _titleLabel->setTextColor(ZLVScreenStyle::color("17191C"));
    _titleLabel->setNumberOfLines(kTitleLines);
    addSubview(_titleLabel);
    // In a view 375 points wide the title runs from 16 to 375 - 80 - 16 = 279, so a line has 263
    // points before it wraps.
    ZLVLayoutConstraint::activateConstraints({
        _titleLabel->topAnchor().constraintEqualToAnchor(topAnchor(), 10.0),
        _titleLabel->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), kSideInset),
        _titleLabel->trailingAnchor().constraintEqualToAnchor(_closeButton->leadingAnchor(), -kSideInset),
    });

    addSubview(_distanceLabel);
    // Hangs from the title's bottom, so a title that wraps pushes every row below it down. While
    // the owner has set no text the line is 0 high, and the location line then starts 8 points
    // under the title.
    ZLVLayoutConstraint::activateConstraints({
        _distanceLabel->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), kSideInset),
        _distanceLabel->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -kSideInset),
        _distanceLabel->topAnchor().constraintEqualToAnchor(_titleLabel->bottomAnchor(), 8.0),
    });

    _locationLabel->setNumberOfLines(2);
    addSubview(_locationLabel);
    ZLVLayoutConstraint::activateConstraints({
        _locationLabel->topAnchor().constraintEqualToAnchor(_distanceLabel->bottomAnchor()),
        _locationLabel->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), kSideInset),
        _locationLabel->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -kSideInset),
    });

    _fromLabel->setText(ZLVStrings::stringForKey("From:"));
    // "From:" keeps to its text and the start's label beside it takes the rest of the row: at one
    // hugging priority either could, and the layout would be ambiguous.
    _fromLabel->setContentHuggingPriority(ZLVLayoutPriority::defaultLow + 1, ZLVLayoutAxis::horizontal);
    addSubview(_fromLabel);
    // No trailing constraint here: the label ends where its text ends, and the start's label is
    // attached to that edge.
    ZLVLayoutConstraint::activateConstraints({
        _fromLabel->topAnchor().constraintEqualToAnchor(_locationLabel->bottomAnchor()),
        _fromLabel->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), kSideInset),
    });

    _startLocationLabel->setTextColor(ZLVScreenStyle::color("346DF1"));
    _startLocationLabel->setText(ZLVStrings::stringForKey("Your Location"));
    // The counterpart for a narrow row: with its resistance lowered, the start's text is the one
    // cut short, and "From:" stays whole.
    _startLocationLabel->setContentCompressionResistancePriority(ZLVLayoutPriority::defaultLow,
                                                                 ZLVLayoutAxis::horizontal);
    addSubview(_startLocationLabel);
    // Aligned by baseline, with no top or bottom of its own. The row's height for the chain is
    // therefore that of "From:", from which the action row hangs.
    ZLVLayoutConstraint::activateConstraints({
        _startLocationLabel->firstBaselineAnchor().constraintEqualToAnchor(_fromLabel->firstBaselineAnchor()),
        _startLocationLabel->leadingAnchor().constraintEqualToAnchor(_fromLabel->trailingAnchor(), 8.0),
        _startLocationLabel->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -kSideInset),
    });

    _actionStackView->setAlignment(ZLVStackView::Alignment::fill);
    _actionStackView->setAxis(ZLVStackView::Axis::horizontal);
    _actionStackView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_actionStackView);
    // The bottom constraint closes the chain and so gives the view its height; without it the
    // content would not determine one. Below "From:" come 16 + 48 + 16 = 80 points with the
    // button, and 16 + 0 + 16 = 32 without it, as the margins stay when the row is empty.
    ZLVLayoutConstraint::activateConstraints({
        _actionStackView->heightAnchor().constraintEqualToConstant(_isActionButtonVisible ? kActionRowHeight
                                                                                          : 0.0),
        _actionStackView->topAnchor().constraintEqualToAnchor(_fromLabel->bottomAnchor(), 16.0),
        _actionStackView->bottomAnchor().constraintEqualToAnchor(bottomAnchor(), -kSideInset),
        _actionStackView->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), kSideInset),
        _actionStackView->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -kSideInset),
    });

    _actionButton->layer()->setCornerRadius(8.0);
    _actionStackView->addArrangedSubview(_actionButton);
    _actionButton->addTarget(
        this, [this](ZLVControl& sender) { actionButtonTapped(sender); }, ZLVControl::Events::touchUpInside);
    // A hidden arranged view takes no space in a stack, which matches the row height of 0 chosen
    // above.
    _actionButton->setHidden(!_isActionButtonVisible);
}

void ZLVPoiLocationDetailsView::configure(const ZLVPoi& poi) {
    std::string text;
    // Puts the separator in only when something precedes the title, so a missing part leaves no
    // stray slash. Level "1" and site "Mall" without a building give "1 / Mall"; building "Tower"
    // and site "Mall" without a level give "Tower / Mall".
    const auto add = [&text](const std::string& title) {
        if (!text.empty()) {
            text += " / ";
        }
        text += title;
    };
    if (const auto location = poi.location()) {
        if (const auto level = location->level()) {
            // Appended directly, since the text is still empty at this point and no separator can
            // be due.
            text += level->title();
        }
        if (const auto building = location->building()) {
            add(building->title());
        }
        if (const auto site = location->site()) {
            add(site->title());
        }
    }
    _titleLabel->setText(poi.title());
    // Set even when no part was found: the empty text replaces that of the previous point of
    // interest and lets the line collapse.
    _locationLabel->setText(text);
}

void ZLVPoiLocationDetailsView::updateActionButton() {
    const bool navigate = _actionButtonStyle == ZLVPoiLocationDetailsActionButtonStyle::navigate;
    // Read once per call and not observed, so a later change of the enabled state or of the style
    // shows only after another call.
    const bool enabled = _actionButton->isEnabled();
    ZLVAttributedString::Attributes attributes;
    attributes.font = ZLVScreenStyle::font("Quicksand-Bold", 24.0);
    attributes.foregroundColor = enabled ? ZLVColor::white() : ZLVScreenStyle::color("C7CAD1");
    // The wording follows the style alone: a disabled navigate button still reads "Navigate", only
    // in the disabled colours.
    _actionButton->setAttributedTitle(
        ZLVAttributedString(ZLVStrings::stringForKey(navigate ? "Navigate" : "Directions"), attributes),
        ZLVControl::State::normal);
    // The attributed title wins on the platform; the plain title's colour and font say the same for
    // what reads them (the toolkit's snapshots).
    _actionButton->setTitleColor(attributes.foregroundColor, ZLVControl::State::normal);
    _actionButton->titleLabel().setFont(*attributes.font);
    // The enabled state is tested first, so both styles share one grey background when disabled.
    // Enabled, navigate is green and directions blue.
    _actionButton->setBackgroundColor(!enabled   ? ZLVScreenStyle::color("F1F2F4")
                                      : navigate ? ZLVScreenStyle::color("00B46C")
                                                 : ZLVScreenStyle::color("346DF1"));
    _actionButton->setAccessibilityIdentifier(navigate ? "map-widget-navigate-button"
                                                       : "map-widget-directions-button");
}

void ZLVPoiLocationDetailsView::setLoading(bool loading) {
    // Made on the first call, whichever value it has: a first setLoading(false) also builds the
    // container, which then simply stays hidden. It is never reset, so the animation below can
    // rely on it.
    if (!_spinnerContainerView) {
        // Arranged views keep their own frames in the row: the container is made at the size its
        // spinner's constraints give it.
        auto container = std::make_shared<ZLVView>(ZLVRect{0.0, 0.0, 64.0, kActionRowHeight});
        auto spinner = std::make_shared<ZLVSpinnerView>();
        spinner->setTranslatesAutoresizingMaskIntoConstraints(false);
        container->addSubview(spinner);
        // Started once and never stopped here; showing and hiding the container is what turns the
        // spinner on and off for the user.
        spinner->setIsSpinning(true);
        ZLVLayoutConstraint::activateConstraints({
            spinner->widthAnchor().constraintEqualToConstant(24.0),
            spinner->heightAnchor().constraintEqualToAnchor(spinner->widthAnchor()),
            spinner->centerYAnchor().constraintEqualToAnchor(container->centerYAnchor()),
            spinner->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor(), 20.0),
            spinner->trailingAnchor().constraintEqualToAnchor(container->trailingAnchor(), -20.0),
        });
        // Hidden before it joins the row, so that a first setLoading(true) has a hidden state to
        // animate from.
        container->setHidden(true);
        _actionStackView->addArrangedSubview(container);
        _spinnerContainerView = std::move(container);
    }
    // Settles any pending layout first. Otherwise earlier changes, such as the container just
    // added, would be carried into the animation.
    _actionStackView->layoutIfNeeded();
    auto animator = std::make_shared<ZLVViewPropertyAnimator>(
        kLoadingAnimationSeconds, std::make_shared<ZLVComposedTimingParameters>(0.7, ZLVPoint{0.0, 0.0}));
    const std::weak_ptr<ZLVPoiLocationDetailsView> weakSelf =
        std::static_pointer_cast<ZLVPoiLocationDetailsView>(shared_from_this());
    // Holds the view weakly, so a running animation does not keep a closed screen's header alive.
    // The flag is captured by value, so each call applies its own state.
    animator->addAnimations([weakSelf, loading] {
        if (const auto self = weakSelf.lock()) {
            self->_spinnerContainerView->setHidden(!loading);
            // Laying out inside the animation block is what makes the button's change of width
            // animate along with the spinner; left to the next layout pass, it would jump.
            self->_actionStackView->layoutIfNeeded();
        }
    });
    animator->startAnimation();
}

void ZLVPoiLocationDetailsView::closeButtonTapped(ZLVControl& sender) {
    (void)sender;
    // The locked pointer keeps the delegate alive for the length of the call, even if it closes
    // the screen in response. With no delegate left the tap is dropped.
    if (const auto delegate = _delegate.lock()) {
        delegate->poiLocationDetailsViewDidTapClose(*this);
    }
}

void ZLVPoiLocationDetailsView::actionButtonTapped(ZLVControl& sender) {
    (void)sender;
    // Does not start the spinner: that comes when whoever handles the tap calls setLoading(true),
    // as beginPathRequest does once it has a path handler.
    if (const auto delegate = _delegate.lock()) {
        delegate->poiLocationDetailsViewDidTapAction(*this);
    }
}
