// The search screen's cells as the scene connects them: the filter item's selection look, the result
// row's cards, labels and badge, and the plain result cell.
#include "ui/screens/ZLVSearchFilterCollectionViewCell.h"
#include "ui/screens/ZLVSearchResultCell.h"
#include "ui/screens/ZLVSearchResultTableViewCell.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVFontRegistration.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

// Builds cells by hand in the order a nib would: create the views, nest them, connect them through
// the setters, then call awakeFromNib(), which applies the styling to whatever is connected by
// then. The tests afterwards read fonts, colours and layer values straight from the views the test
// itself made. Colours are written as hex numbers and turned into components by one helper, so
// they can be compared for equality. The plain result cell needs no connections and is checked on
// construction alone.
ZLVColor hex(int value) {
    // For 0x346DF1 the shifts and masks give 0x34 = 52, 0x6D = 109 and 0xF1 = 241, each divided by
    // 255; alpha is always 1. Bits above the low 24 are dropped.
    return {((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0, (value & 0xFF) / 255.0, 1.0};
}

class SearchCellsTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
        ZLVFontRegistration::registerScreenFonts();
    }
    void TearDown() override {
        // The path is static, so leaving it set would carry it over into tests of other fixtures.
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }
};

// The filter prototype: the box in the content view, the label in the box.
struct FilterCell {
    // The member initialisers below have already made the cell, box and label when this body
    // starts. awakeFromNib() comes last because it styles the connected views; called earlier, it
    // would find no box or label.
    FilterCell() {
        cell->contentView()->addSubview(box);
        box->addSubview(label);
        cell->setContainerView(box);
        cell->setTextLabel(label);
        cell->awakeFromNib();
    }
    std::shared_ptr<ZLVSearchFilterCollectionViewCell> cell =
        std::make_shared<ZLVSearchFilterCollectionViewCell>(ZLVRect{0, 0, 120, 40}, "FilterCell");
    std::shared_ptr<ZLVView> box = std::make_shared<ZLVView>();
    std::shared_ptr<ZLVLabel> label = std::make_shared<ZLVLabel>();
};

TEST_F(SearchCellsTest, AFilterItemTurnsBoldAndBlueAtOnceWhenSelectedAndBackWhenNot) {
    FilterCell item;
    const ZLVColor gray = hex(0x9095A2);
    const ZLVColor blue = hex(0x346DF1);
    EXPECT_EQ(item.cell->grayColorHex(), "9095A2");
    EXPECT_EQ(item.cell->blueColorHex(), "346DF1");
    EXPECT_EQ(item.box->backgroundColor(), ZLVColor::clear());
    EXPECT_EQ(item.box->layer()->borderWidth(), 1.0);
    EXPECT_EQ(item.box->layer()->cornerRadius(), 8.0);

    struct Look {
        ZLVFont font;
        ZLVColor text;
        ZLVColor border;
    };
    const auto look = [&] {
        // The layer's border colour is optional. Black stands in for none, and as it is neither
        // the gray nor the blue expected here, an unset border still fails the comparison.
        return Look{item.label->font(), item.label->textColor(),
                    item.box->layer()->borderColor().value_or(ZLVColor::black())};
    };
    // Takes one snapshot and compares its parts separately, so a failure tells whether font, text
    // or border is off.
    const auto expectLook = [&](const Look& expected) {
        const Look now = look();
        EXPECT_EQ(now.font, expected.font);
        EXPECT_EQ(now.text, expected.text);
        EXPECT_EQ(now.border, expected.border);
    };
    expectLook({{"Quicksand-Regular", 16}, gray, gray});
    // Nothing settles or lays out between this call and the check, so a look that arrived through
    // a later main-loop turn would fail.
    item.cell->setSelected(true);
    EXPECT_TRUE(item.cell->isSelected());
    expectLook({{"Quicksand-Bold", 16}, blue, blue});
    item.cell->setSelected(false);
    expectLook({{"Quicksand-Regular", 16}, gray, gray});
}

TEST_F(SearchCellsTest, CardsTakeTheirLookFromTheirTagsAndAllCarryTheSameShadow) {
    const auto cell = std::make_shared<ZLVSearchResultTableViewCell>(ZLVTableViewCell::Style::defaultStyle,
                                                                     "TopResultCell");
    std::vector<std::shared_ptr<ZLVView>> cards;
    // Tags go in ascending order from 0, so a card's index in the vector equals its tag; the loop
    // over expected below relies on that.
    for (const int64_t tag : {0, 1, 2}) {
        auto card = std::make_shared<ZLVView>();
        card->setTag(tag);
        cell->contentView()->addSubview(card);
        // Moved only after the card is in the content view, since the local pointer is null from
        // here on.
        cards.push_back(std::move(card));
    }
    cell->setCardViews(cards);
    cell->awakeFromNib();

    struct CardLook {
        ZLVColor background;
        double cornerRadius;
    };
    // Indexed by tag: 0 is white and rounded, 1 white and square, 2 tinted and square. A further
    // tag above needs a further entry here, or the loop reads past the end.
    const std::vector<CardLook> expected = {
        {ZLVColor::white(), 8.0}, {ZLVColor::white(), 0.0}, {hex(0xFAFBFE), 0.0}};
    for (size_t i = 0; i < cards.size(); ++i) {
        // Adds the tag to any failure message in the loop, where the line alone would not tell the
        // cards apart.
        SCOPED_TRACE("tag " + std::to_string(i));
        const ZLVLayer& layer = *cards[i]->layer();
        EXPECT_EQ(cards[i]->backgroundColor(), expected[i].background);
        EXPECT_EQ(layer.cornerRadius(), expected[i].cornerRadius);
        EXPECT_EQ(layer.shadowOffset(), (ZLVSize{0, 1}));
        EXPECT_EQ(layer.shadowRadius(), 2.0);
        EXPECT_EQ(layer.shadowColor(), ZLVColor::black());
        EXPECT_EQ(layer.shadowOpacity(), 0.1);
    }
}

TEST_F(SearchCellsTest, TheResultRowsLabelsAndBadgeAreStyledAndTheWalkingTimeAndBadgeStartHidden) {
    const auto cell = std::make_shared<ZLVSearchResultTableViewCell>(ZLVTableViewCell::Style::defaultStyle,
                                                                     "SingleResultCell");
    const auto title = std::make_shared<ZLVLabel>();
    const auto walkingTime = std::make_shared<ZLVLabel>();
    const auto place = std::make_shared<ZLVLabel>();
    const auto badge = std::make_shared<ZLVView>();
    const auto nearest = std::make_shared<ZLVLabel>();
    // The element type is spelled out because labels and a plain view are mixed, and a bare braced
    // list could not deduce a common type.
    for (const auto& view : std::vector<std::shared_ptr<ZLVView>>{title, walkingTime, place, badge}) {
        cell->contentView()->addSubview(view);
    }
    // The label sits inside the badge, so hiding the badge hides the text with it; the test
    // therefore checks only the badge's hidden state.
    badge->addSubview(nearest);
    cell->setTitleLabel(title);
    cell->setSubtitleLabel1(walkingTime);
    cell->setSubtitleLabel2(place);
    cell->setNearestBackgroundView(badge);
    cell->setNearestLabel(nearest);
    cell->awakeFromNib();

    EXPECT_EQ(title->accessibilityIdentifier(), "map-widget-search-result-title-label");
    EXPECT_EQ(title->font(), (ZLVFont{"Quicksand-Medium", 20}));
    EXPECT_EQ(title->textColor(), hex(0x464A53));
    EXPECT_EQ(walkingTime->accessibilityIdentifier(), "map-widget-search-subtitle1-label");
    // Only the first subtitle starts hidden; the second shares its font and colour but stays
    // visible.
    EXPECT_TRUE(walkingTime->isHidden());
    EXPECT_EQ(place->accessibilityIdentifier(), "map-widget-search-subtitle2-label");
    EXPECT_FALSE(place->isHidden());
    for (const auto& subtitle : {walkingTime, place}) {
        EXPECT_EQ(subtitle->font(), (ZLVFont{"Quicksand-Medium", 13}));
        EXPECT_EQ(subtitle->textColor(), hex(0x747B8B));
    }
    EXPECT_EQ(nearest->accessibilityIdentifier(), "map-widget-search-nearest-label");
    EXPECT_EQ(nearest->text(), "NEAREST");
    EXPECT_EQ(nearest->font(), (ZLVFont{"Quicksand-Medium", 11}));
    EXPECT_EQ(nearest->textColor(), hex(0x346DF1));
    EXPECT_TRUE(badge->isHidden());
    EXPECT_EQ(badge->backgroundColor(), hex(0xF5F8FE));
    EXPECT_EQ(badge->layer()->cornerRadius(), 10.0);
    EXPECT_EQ(badge->layer()->borderWidth(), 1.0);
    // The optional border colour compares unequal to any colour when it is empty, so this also
    // proves that one was set.
    EXPECT_EQ(badge->layer()->borderColor(), hex(0xCFDDFC));
}

TEST_F(SearchCellsTest, ThePlainResultCellAlwaysHasTheDefaultStyle) {
    const auto plain = std::make_shared<ZLVSearchResultCell>();
    EXPECT_EQ(plain->reuseIdentifier(), "searchCell");
    EXPECT_EQ(plain->style(), ZLVTableViewCell::Style::defaultStyle);
    // Asks for another style on purpose: the identifier is taken over as given, while the style
    // argument has no effect.
    const auto asked = std::make_shared<ZLVSearchResultCell>(ZLVTableViewCell::Style::subtitle, "row");
    EXPECT_EQ(asked->style(), ZLVTableViewCell::Style::defaultStyle);
    EXPECT_EQ(asked->reuseIdentifier(), "row");
    EXPECT_FALSE(asked->detailTextLabel()) << "the default style has no detail";
}

} // namespace
