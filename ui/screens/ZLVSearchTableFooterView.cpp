/*
 * Builds a group's footer once, in its constructor, for the state it is given; no later call
 * redraws it. setUpBackground lays down the tap recogniser and three filled strips, then
 * setUpContainer puts a clear band with the labels and the arrow over them, so the two must run in
 * that order. The strips and the container are pinned through addBand, which gives them the same
 * top edge and side insets and lets just the height differ. A tap travels from the recogniser
 * through handleTapGesture to the delegate, carrying the section fixed at creation.
 */
#include "ui/screens/ZLVSearchTableFooterView.h"

#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/input/ZLVTapGestureRecognizer.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/kit/ZLVStrings.h"
#include "ui/screens/ZLVScreenStyle.h"
#include "ui/screens/ZLVSearchStyle.h"
#include "ui/widget/ZLVWayfindingTexts.h"

#include <numbers>

namespace {

// A band across the footer's top, 16 points in from each side.
std::shared_ptr<ZLVView> addBand(ZLVView& footer, std::shared_ptr<ZLVView> band, double height) {
    // Without this, constraints made from the view's frame would conflict with the ones below. The
    // band must also be in the footer before they are activated, since an anchor constraint needs
    // a common ancestor.
    band->setTranslatesAutoresizingMaskIntoConstraints(false);
    footer.addSubview(band);
    ZLVLayoutConstraint::activateConstraints({
        band->topAnchor().constraintEqualToAnchor(footer.topAnchor()),
        band->leadingAnchor().constraintEqualToAnchor(footer.leadingAnchor(),
                                                      ZLVSearchTableFooterView::kSideInset),
        band->trailingAnchor().constraintEqualToAnchor(footer.trailingAnchor(),
                                                       -ZLVSearchTableFooterView::kSideInset),
        band->heightAnchor().constraintEqualToConstant(height),
    });
    return band;
}

std::shared_ptr<ZLVLabel> footerLabel(const std::string& text, const char* colorHex) {
    auto label = std::make_shared<ZLVLabel>();
    label->setText(text);
    label->setFont(ZLVScreenStyle::font("Quicksand-Regular", 13.0));
    label->setTextColor(ZLVScreenStyle::color(colorHex));
    label->setTranslatesAutoresizingMaskIntoConstraints(false);
    return label;
}

} // namespace

// The count is the number of rows the collapsed group hides, not the group's size: the search
// screen passes 4 for a group of five. The frame starts at zero because the table sizes its
// footers.
ZLVSearchTableFooterView::ZLVSearchTableFooterView(int64_t section, int64_t numberOfPois,
                                                   ZLVSearchViewControllerFooterViewState state)
    : ZLVView(ZLVRect::zero()), _numberOfPois(numberOfPois), _state(state), _section(section),
      _containerView(std::make_shared<ZLVView>()) {
    setUpBackground();
    setUpContainer();
    setAccessibilityIdentifier("map-widget-search-view-footer-container");
}

// Three strips, each over the one before: a shadowed square top, the rounded shadowed band, and a plain
// strip hiding the band's rounded top corners (and the shadows there), so only the bottom is rounded.
void ZLVSearchTableFooterView::setUpBackground() {
    setBackgroundColor(ZLVColor::clear());
    // The footer holds its recogniser, so the action never outlives the footer.
    addGestureRecognizer(std::make_shared<ZLVTapGestureRecognizer>(
        this, [this](ZLVGestureRecognizer&) { handleTapGesture(); }));
    const ZLVColor fill = ZLVScreenStyle::color("F5F8FE");
    // Makes a new view at each call, since a view can have just one superview.
    const auto strip = [&fill] {
        auto view = std::make_shared<ZLVView>();
        view->setBackgroundColor(fill);
        return view;
    };
    ZLVSearchStyle::addCardShadow(*addBand(*this, strip(), 16.0));
    const auto rounded = addBand(*this, strip(), kHeight);
    rounded->layer()->setCornerRadius(8.0);
    ZLVSearchStyle::addCardShadow(*rounded);
    // Its 20 points cover the 8-point top corners of the band below, and end above the bottom
    // corners, which start at 32 - 8 = 24.
    addBand(*this, strip(), 20.0);
}

void ZLVSearchTableFooterView::setUpContainer() {
    _containerView->setBackgroundColor(ZLVColor::clear());
    addBand(*this, _containerView, kHeight);

    const bool collapsed = _state == ZLVSearchViewControllerFooterViewState::showMore;
    if (collapsed) {
        const auto count =
            footerLabel(ZLVWayfindingTexts::localizedFormat("%d more", _numberOfPois), "346DF1");
        _containerView->addSubview(count);
        ZLVLayoutConstraint::activateConstraints({
            count->leadingAnchor().constraintEqualToAnchor(_containerView->leadingAnchor(), 16.0),
            count->centerYAnchor().constraintEqualToAnchor(_containerView->centerYAnchor()),
        });
    }

    // The one image serves both states: it points down as drawn, and half a turn makes it point
    // up.
    const auto arrow =
        std::make_shared<ZLVImageView>(ZLVImageZelvor::zlv_imageNamed("search-more-arrow-down"));
    if (!collapsed) {
        arrow->setTransform(ZLVAffineTransform::makeRotation(std::numbers::pi));
    }
    arrow->setTranslatesAutoresizingMaskIntoConstraints(false);
    _containerView->addSubview(arrow);
    ZLVLayoutConstraint::activateConstraints({
        arrow->trailingAnchor().constraintEqualToAnchor(_containerView->trailingAnchor(), -25.0),
        arrow->centerYAnchor().constraintEqualToAnchor(_containerView->centerYAnchor()),
        arrow->widthAnchor().constraintEqualToConstant(17.0),
        arrow->heightAnchor().constraintEqualToConstant(10.0),
    });

    // The label ends 57 points from the right edge. The arrow takes up 25 to 42 points (25 + 17),
    // which leaves a gap of 15 between them.
    const auto action = footerLabel(ZLVStrings::stringForKey(collapsed ? "Show" : "Hide"), "96B3F8");
    _containerView->addSubview(action);
    ZLVLayoutConstraint::activateConstraints({
        action->trailingAnchor().constraintEqualToAnchor(_containerView->trailingAnchor(), -57.0),
        action->centerYAnchor().constraintEqualToAnchor(_containerView->centerYAnchor()),
    });
}

// The delegate is locked for the length of the call. The search screen answers by reloading the
// section, which asks for a new footer, so code placed after the call must not count on this one
// still being shown.
void ZLVSearchTableFooterView::handleTapGesture() {
    if (const auto delegate = _delegate.lock()) {
        delegate->didTapFooterInSection(_section);
    }
}
