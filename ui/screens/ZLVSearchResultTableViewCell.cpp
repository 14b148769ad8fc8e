/*
 * Gives the row's views their fixed look once, after the outlets are connected. Cards and labels
 * are styled independently, and a view that is not connected or already released is skipped.
 */
#include "ui/screens/ZLVSearchResultTableViewCell.h"

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "ui/kit/ZLVStrings.h"
#include "ui/screens/ZLVScreenStyle.h"
#include "ui/screens/ZLVSearchStyle.h"

namespace {

// The labels differ only in identifier, size and colour; they share the font and its fallback to
// the system font.
void styleLabel(ZLVLabel& label, const char* identifier, double size, const char* colorHex) {
    label.setAccessibilityIdentifier(identifier);
    label.setFont(ZLVScreenStyle::font("Quicksand-Medium", size));
    label.setTextColor(ZLVScreenStyle::color(colorHex));
}

} // namespace

ZLVSearchResultTableViewCell::ZLVSearchResultTableViewCell(Style style, std::string reuseIdentifier)
    : ZLVTableViewCell(style, std::move(reuseIdentifier)) {}

// Holds just the cards still alive, in their order: with three set and one released, two come
// back.
std::vector<std::shared_ptr<ZLVView>> ZLVSearchResultTableViewCell::cardViews() const {
    std::vector<std::shared_ptr<ZLVView>> views;
    for (const auto& card : _cardViews) {
        if (auto view = card.lock()) {
            views.push_back(std::move(view));
        }
    }
    return views;
}

void ZLVSearchResultTableViewCell::setCardViews(const std::vector<std::shared_ptr<ZLVView>>& views) {
    _cardViews.assign(views.begin(), views.end());
}

void ZLVSearchResultTableViewCell::awakeFromNib() {
    styleCards();
    styleLabels();
}

void ZLVSearchResultTableViewCell::styleCards() {
    for (const auto& card : cardViews()) {
        // The colour changes above tag 1 but the corners depend on tag 0, so tag 1 is white with
        // its corners left alone.
        card->setBackgroundColor(card->tag() > 1 ? ZLVScreenStyle::color("fafbfe") : ZLVColor::white());
        if (card->tag() == 0) {
            card->layer()->setCornerRadius(8.0);
        }
        ZLVSearchStyle::addCardShadow(*card);
    }
}

void ZLVSearchResultTableViewCell::styleLabels() {
    if (const auto title = titleLabel()) {
        styleLabel(*title, "map-widget-search-result-title-label", 20.0, "464A53");
    }
    if (const auto walkingTime = subtitleLabel1()) {
        styleLabel(*walkingTime, "map-widget-search-subtitle1-label", 13.0, "747B8B");
        // Hidden from the start, so a row without a walking time shows no unfilled line.
        walkingTime->setHidden(true);
    }
    if (const auto place = subtitleLabel2()) {
        styleLabel(*place, "map-widget-search-subtitle2-label", 13.0, "747B8B");
    }
    if (const auto nearest = nearestLabel()) {
        styleLabel(*nearest, "map-widget-search-nearest-label", 11.0, "346DF1");
        // The one text set here, since it is the same for each row.
        nearest->setText(ZLVStrings::stringForKey("NEAREST"));
    }
    if (const auto badge = nearestBackgroundView()) {
        badge->setHidden(true);
        badge->setBackgroundColor(ZLVScreenStyle::color("F5F8FE"));
        badge->layer()->setCornerRadius(10.0);
        badge->layer()->setBorderWidth(1.0);
        badge->layer()->setBorderColor(ZLVScreenStyle::color("CFDDFC"));
    }
}
