/*
 * Builds the row's views and constraints once, in the constructor, and leaves configure to change
 * just the image and the two texts, so that a cell can be reused for another direction without new
 * layout. Horizontally the parts form one chain from edge to edge: icon, title, distance. They are
 * direct subviews of the cell and constrained to its own anchors, while the content view supplies
 * the white background.
 */
#include "ui/screens/ZLVRouteSummaryDirectionCell.h"

#include "api/model/ZLVPathDirection.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/categories/ZLVPathDirectionZelvor.h"
#include "ui/screens/ZLVScreenStyle.h"
#include "ui/widget/ZLVWayfindingTexts.h"

namespace {

constexpr const char* kTextColor = "17191C";
constexpr const char* kSeparatorColor = "D6D7D5";

// Both labels share this look and differ in size and line count. With the 0.75 scale limit the
// 16-point title can shrink to 12 points and the 13-point distance to 9.75.
void styleLabel(ZLVLabel& label, double size, int64_t lines) {
    label.setTranslatesAutoresizingMaskIntoConstraints(false);
    label.setFont(ZLVScreenStyle::font("Quicksand-Regular", size));
    label.setTextColor(ZLVScreenStyle::color(kTextColor));
    label.setNumberOfLines(lines);
    label.setAdjustsFontSizeToFitWidth(true);
    label.setMinimumScaleFactor(ZLVRouteSummaryDirectionCell::kMinimumScaleFactor);
}

// Hands the constraint back so that a priority can be set inside an activation list, before the
// constraint becomes active.
std::shared_ptr<ZLVLayoutConstraint> withPriority(std::shared_ptr<ZLVLayoutConstraint> constraint,
                                                  float priority) {
    constraint->setPriority(priority);
    return constraint;
}

} // namespace

ZLVRouteSummaryDirectionCell::ZLVRouteSummaryDirectionCell(Style style, std::string reuseIdentifier)
    : ZLVTableViewCell(style, std::move(reuseIdentifier)), _iconView(std::make_shared<ZLVImageView>()),
      _titleLabel(std::make_shared<ZLVLabel>()), _distanceLabel(std::make_shared<ZLVLabel>()) {
    contentView()->setBackgroundColor(ZLVColor::white());
    setSelectionStyle(SelectionStyle::none);

    _iconView->setTranslatesAutoresizingMaskIntoConstraints(false);
    addSubview(_iconView);
    // Size and vertical centring are required, while the top and bottom limits have priority 500.
    // Together they ask for a row at least 64 points tall, but give way instead of conflicting
    // when the row is given less height.
    ZLVLayoutConstraint::activateConstraints({
        _iconView->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), kSideInset),
        withPriority(_iconView->topAnchor().constraintGreaterThanOrEqualToAnchor(topAnchor()), 500),
        withPriority(_iconView->bottomAnchor().constraintLessThanOrEqualToAnchor(bottomAnchor()), 500),
        _iconView->centerYAnchor().constraintEqualToAnchor(centerYAnchor()),
        _iconView->widthAnchor().constraintEqualToConstant(kIconSide),
        _iconView->heightAnchor().constraintEqualToConstant(kIconSide),
    });

    styleLabel(*_titleLabel, 16.0, 3);
    // The title takes the row's room that the distance's text leaves (both would hug alike otherwise,
    // and which one grew would be left open).
    _titleLabel->setContentHuggingPriority(ZLVLayoutPriority::defaultLow - 1, ZLVLayoutAxis::horizontal);
    addSubview(_titleLabel);
    // The title starts right at the icon's edge, 17 + 64 = 81 points in. Being pinned to the row's
    // top and bottom, its wrapped lines can make the row taller than the icon.
    ZLVLayoutConstraint::activateConstraints({
        _titleLabel->leadingAnchor().constraintEqualToAnchor(_iconView->trailingAnchor()),
        _titleLabel->topAnchor().constraintEqualToAnchor(topAnchor()),
        _titleLabel->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
    });

    styleLabel(*_distanceLabel, 13.0, 2);
    _distanceLabel->setTextAlignment(ZLVTextAlignment::right);
    // At 1000 the distance resists being squeezed by a long title, so the title wraps or shrinks
    // first. The width limit below has priority 500 and is a preference: 112.5 points in a row 375
    // wide.
    _distanceLabel->setContentCompressionResistancePriority(1000, ZLVLayoutAxis::horizontal);
    addSubview(_distanceLabel);
    ZLVLayoutConstraint::activateConstraints({
        _distanceLabel->leadingAnchor().constraintEqualToAnchor(_titleLabel->trailingAnchor(), 4.0),
        _distanceLabel->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -kSideInset),
        _distanceLabel->topAnchor().constraintEqualToAnchor(topAnchor()),
        _distanceLabel->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
        withPriority(
            _distanceLabel->widthAnchor().constraintLessThanOrEqualToAnchorMultiplier(widthAnchor(), 0.3),
            500),
    });

    // The screen switches the table's own separators off, so each row draws its line. It is pinned
    // to the bottom edge with a fixed height and adds nothing to the row's height.
    const auto separator = std::make_shared<ZLVView>();
    separator->setTranslatesAutoresizingMaskIntoConstraints(false);
    separator->setBackgroundColor(ZLVScreenStyle::color(kSeparatorColor));
    addSubview(separator);
    ZLVLayoutConstraint::activateConstraints({
        separator->leadingAnchor().constraintEqualToAnchor(leadingAnchor(), kSideInset),
        separator->trailingAnchor().constraintEqualToAnchor(trailingAnchor(), -kSideInset),
        separator->bottomAnchor().constraintEqualToAnchor(bottomAnchor()),
        separator->heightAnchor().constraintEqualToConstant(1.0),
    });
}

// Sets all three contents on each call, even when there is no icon image; a reused cell would
// otherwise keep the previous direction's picture or text.
void ZLVRouteSummaryDirectionCell::configure(const ZLVPathDirection& direction) {
    _iconView->setImage(ZLVPathDirectionZelvor::routeSummaryIcon(direction));
    _titleLabel->setText(direction.message());
    const ZLVDisplayDistance distance = ZLVWayfindingTexts::displayDistance(direction.distance());
    _distanceLabel->setText(ZLVWayfindingTexts::distanceText(
        distance.value, distance.unit, ZLVDistanceTextStyle::lessThanThreshold, false, false));
}
