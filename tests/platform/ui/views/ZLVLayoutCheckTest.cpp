// The layout check on small trees: for each rule, a tree that breaks it (the breach found and its views
// named) and the trees the rule allows. Where a rule reads a text's size, the label measures it.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/views/ZLVLayoutCheck.h"
#include "platform/ui/views/ZLVView.h"

namespace {

using LineBreakMode = ZLVLabel::LineBreakMode;

// Builds small view trees under a phone-sized root, runs the layout check over them and compares
// the breaches it returns with the expected beginnings of lines. The tables of cases go through
// expectBreaches, which gives a case its own root, so nothing carries over between trees. The
// cases cover four kinds of breach: overlap, cut, empty and outside; the last test checks the
// description of a view by itself. Most frames are written by hand at 5 points a character and
// 12.5 a line, while the cut cases measure the label first.
std::shared_ptr<ZLVLabel> label(const std::string& text, ZLVRect frame) {
    auto view = std::make_shared<ZLVLabel>(frame);
    view->setFont(ZLVFont::systemFontOfSize(10.0));
    view->setText(text);
    return view;
}

// The outside rule measures against this root's bounds, which its message repeats as "past (0 0
// 390 844)".
std::shared_ptr<ZLVView> screen() {
    return std::make_shared<ZLVView>(ZLVRect{0.0, 0.0, 390.0, 844.0});
}

// One row of a table: build receives an empty root and adds the views under test to it.
struct TreeCase {
    std::string name;
    std::function<void(ZLVView& root)> build;
    // The breaches, each a line's beginning; none when the tree is allowed.
    std::vector<std::string> expected;
};

// The number of breaches is asserted before the lines are compared, which keeps the index valid in
// both lists. A failed ASSERT returns from this helper, so the remaining cases of the table are
// skipped. The order of the breaches counts too.
void expectBreaches(const std::vector<TreeCase>& cases) {
    for (const auto& treeCase : cases) {
        SCOPED_TRACE(treeCase.name);
        const auto root = screen();
        treeCase.build(*root);
        const auto found = ZLVLayoutCheck::breaches(*root);
        ASSERT_EQ(found.size(), treeCase.expected.size()) << ::testing::PrintToString(found);
        for (size_t i = 0; i < found.size(); ++i) {
            // Comparing just the beginning lets a case pin as much as it cares about: "overlap: "
            // accepts any pair of views, a longer text fixes frames and paths. A breach shorter
            // than the expected text simply compares unequal.
            EXPECT_EQ(found[i].substr(0, treeCase.expected[i].size()), treeCase.expected[i]);
        }
    }
}

TEST(LayoutCheckTest, TextsOverlapUnlessOneHoldsTheOtherOrAnOverlayCoversOnPurpose) {
    expectBreaches({
        {"two labels over each other",
         [](ZLVView& root) {
             // The labels span x 16 to 66 and 50 to 85, y 100 to 112.5 and 105 to 117.5, so they
             // share an area of 16 × 7.5.
             root.addSubview(label("3 min away", {16, 100, 50, 12.5}));
             root.addSubview(label("NEAREST", {50, 105, 35, 12.5}));
         },
         {"overlap: ZLVLabel text=\"3 min away\" frame=(16 100 50 12.5) in ZLVView and ZLVLabel "
          "text=\"NEAREST\" frame=(50 105 35 12.5) in ZLVView"}},
        {"a button's title under a label",
         [](ZLVView& root) {
             auto button = std::make_shared<ZLVButton>(ZLVRect{0, 0, 100, 40});
             // The button's text is its title, and the expected line stops after it, leaving the
             // frames open.
             button->setTitle("Directions", ZLVControl::State::normal);
             root.addSubview(button);
             root.addSubview(label("Hello", {10, 10, 25, 12.5}));
         },
         {"overlap: ZLVButton text=\"Directions\""}},
        {"a text field's placeholder under a label",
         [](ZLVView& root) {
             auto field = std::make_shared<ZLVTextField>(ZLVRect{0, 0, 200, 30});
             // The field has no text of its own; the placeholder alone makes it count as one.
             field->setPlaceholder("Search");
             root.addSubview(field);
             root.addSubview(label("Hello", {10, 10, 25, 12.5}));
         },
         {"overlap: ZLVTextField text=\"Search\""}},
        {"side by side, edges touching",
         [](ZLVView& root) {
             root.addSubview(label("Hello", {0, 0, 25, 12.5}));
             // The second label starts at x 25 where the first ends, and the third at y 12.5: a
             // shared edge has no area.
             root.addSubview(label("Hello", {25, 0, 25, 12.5}));
             root.addSubview(label("Hello", {0, 12.5, 25, 12.5}));
         },
         {}},
        {"less than the tolerance in common",
         [](ZLVView& root) { // nearest integral layouts round this way
             root.addSubview(label("Hello", {0, 0, 25, 12.5}));
             // The first label ends at y 12.5, so the two have 0.3 points of height in common.
             root.addSubview(label("Hello", {0, 12.2, 25, 12.5}));
         },
         {}},
        {"a label inside a label",
         [](ZLVView& root) {
             auto outer = label("Hello world", {0, 0, 55, 12.5});
             // The inner label lies wholly over the outer one's text, but it is its descendant,
             // and such a pair is left alone.
             outer->addSubview(label("Hello", {0, 0, 25, 12.5}));
             root.addSubview(outer);
         },
         {}},
        {"a hidden label, a transparent one, a label without text",
         [](ZLVView& root) {
             root.addSubview(label("Hello", {0, 0, 25, 12.5}));
             auto hidden = label("Hello", {0, 0, 25, 12.5});
             hidden->setHidden(true);
             root.addSubview(hidden);
             auto faded = std::make_shared<ZLVView>(ZLVRect{0, 0, 100, 100});
             // Alpha is set on the parent and not on the label, so the check has to carry
             // invisibility down the tree.
             faded->setAlpha(0.0);
             faded->addSubview(label("Hello", {0, 0, 25, 12.5}));
             root.addSubview(faded);
             root.addSubview(std::make_shared<ZLVLabel>(ZLVRect{0, 0, 25, 12.5}));
         },
         {}},
        {"a label clipped away by its container",
         [](ZLVView& root) {
             root.addSubview(label("Hello", {0, 0, 25, 12.5}));
             auto container = std::make_shared<ZLVView>(ZLVRect{0, 20, 100, 20});
             container->setClipsToBounds(true);
             // At y -20 in a container at y 20, the label would land exactly on the first one in
             // the root's coordinates. The container shows nothing above its own top edge, so no
             // visible part overlaps.
             container->addSubview(label("Hello", {0, -20, 25, 12.5}));
             root.addSubview(container);
         },
         {}},
        {"a toast over the map's labels",
         [](ZLVView& root) {
             root.addSubview(label("Hello", {0, 0, 25, 12.5}));
             auto toast = std::make_shared<ZLVView>(ZLVRect{0, 0, 100, 40});
             // The mark goes on the container, and the label inside it benefits. The toast is
             // added after the label it covers, so it is drawn above it.
             ZLVLayoutCheck::setOverlay(*toast, true);
             toast->addSubview(label("Hello", {0, 0, 25, 12.5}));
             root.addSubview(toast);
         },
         {}},
        {"texts over each other inside the overlay",
         [](ZLVView& root) {
             auto toast = std::make_shared<ZLVView>(ZLVRect{0, 0, 100, 40});
             ZLVLayoutCheck::setOverlay(*toast, true);
             toast->addSubview(label("Hello", {0, 0, 25, 12.5}));
             // Shifted by 5, the two labels share 20 points of width. Being in the same overlay
             // excuses neither, because the mark concerns what lies beneath the overlay.
             toast->addSubview(label("Hello", {5, 0, 25, 12.5}));
             root.addSubview(toast);
         },
         {"overlap: ZLVLabel text=\"Hello\" frame=(0 0 25 12.5) in ZLVView > ZLVView and"}},
        {"a label drawn over the overlay",
         [](ZLVView& root) {
             auto toast = std::make_shared<ZLVView>(ZLVRect{0, 0, 100, 40});
             ZLVLayoutCheck::setOverlay(*toast, true);
             toast->addSubview(label("Hello", {0, 0, 25, 12.5}));
             root.addSubview(toast);
             // Added last, this label is drawn above the toast. The exemption works in one
             // direction: an overlay may cover others, but others may not cover it.
             root.addSubview(label("Hello", {0, 0, 25, 12.5}));
         },
         {"overlap: ZLVLabel text=\"Hello\" frame=(0 0 25 12.5) in ZLVView > ZLVView and"}},
        {"an overlay no longer marked",
         [](ZLVView& root) {
             root.addSubview(label("Hello", {0, 0, 25, 12.5}));
             auto toast = std::make_shared<ZLVView>(ZLVRect{0, 0, 100, 40});
             ZLVLayoutCheck::setOverlay(*toast, true);
             // Clearing the mark brings the ordinary rule back, so the same tree as the allowed
             // toast is now a breach.
             ZLVLayoutCheck::setOverlay(*toast, false);
             toast->addSubview(label("Hello", {0, 0, 25, 12.5}));
             root.addSubview(toast);
         },
         {"overlap: "}},
    });
}

TEST(LayoutCheckTest, ALabelIsCutWhereItsModeDoesNotTruncate) {
    // Returns a builder for a single label at the given frame. It captures by value because it
    // runs later, inside expectBreaches, when the arguments of this call, among them the default
    // text, are gone.
    const auto withMode = [](LineBreakMode mode, ZLVRect frame, const std::string& text = "Hello",
                             size_t lines = 1) {
        return [=](ZLVView& root) {
            auto view = label(text, frame);
            view->setLineBreakMode(mode);
            view->setNumberOfLines(lines);
            root.addSubview(view);
        };
    };
    // The sizes the label measures for its texts, at its 10-point font.
    const ZLVSize one = label("Hello", {})->intrinsicContentSize();
    const auto twoLines = label("Hello\nHello", {});
    // With 0 the label may use as many lines as its text has; the limit of one would hide the
    // second line from the measurement.
    twoLines->setNumberOfLines(0);
    const ZLVSize two = twoLines->intrinsicContentSize();
    const double w = one.width;
    const double h = one.height;
    // The %g format drops trailing zeros, so 12.5 gives "12.5" and 390 gives "390", the way
    // numbers appear in the breaches.
    const auto number = [](double value) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", value);
        return std::string(text);
    };
    // Composes the expected line for a label at the origin directly under the root. The shown text
    // comes with its quotes, and a line break in it is written as a backslash and an n.
    const auto cut = [&](const std::string& shown, double width, double height, const std::string& why) {
        return "cut: ZLVLabel text=" + shown + " frame=(0 0 " + number(width) + " " + number(height) +
               ") in ZLVView, " + why;
    };
    // If two lines were no higher than one, the last case below would have room for its text and
    // test nothing.
    ASSERT_GT(two.height, h);
    // Truncation excuses missing width and missing lines, but one line must still fit in height:
    // the truncating two-line label passes at h and fails at h - 2.5, measured against h. Wrapping
    // excuses neither, so its two lines are measured against the full height of both.
    expectBreaches({
        {"its size", withMode(LineBreakMode::byClipping, {0, 0, w, h}), {}},
        {"narrower, truncating the tail", withMode(LineBreakMode::byTruncatingTail, {0, 0, w - 5, h}), {}},
        {"narrower, clipping",
         withMode(LineBreakMode::byClipping, {0, 0, w - 5, h}),
         {cut("\"Hello\"", w - 5, h, "narrower than its text, " + number(w) + " wide")}},
        {"narrower, wrapping words", withMode(LineBreakMode::byWordWrapping, {0, 0, w - 5, h}), {"cut: "}},
        {"narrower, shrinking its font",
         [&](ZLVView& root) {
             auto view = label("Hello", {0, 0, w - 5, h});
             view->setLineBreakMode(LineBreakMode::byClipping);
             // Clipping at this width is a breach in the case above; being allowed to shrink the
             // font lifts it.
             view->setAdjustsFontSizeToFitWidth(true);
             root.addSubview(view);
         },
         {}},
        {"lower than its line, truncating",
         withMode(LineBreakMode::byTruncatingTail, {0, 0, w, h - 2.5}),
         {cut("\"Hello\"", w, h - 2.5, "lower than its text, " + number(h) + " high")}},
        {"two lines in the room of one, truncating",
         withMode(LineBreakMode::byTruncatingTail, {0, 0, w, h}, "Hello\nHello", 0),
         {}},
        {"two lines in less than one, truncating",
         withMode(LineBreakMode::byTruncatingTail, {0, 0, w, h - 2.5}, "Hello\nHello", 0),
         {cut("\"Hello\\nHello\"", w, h - 2.5, "lower than its text, " + number(h) + " high")}},
        {"two lines in the room of one, wrapping",
         withMode(LineBreakMode::byWordWrapping, {0, 0, w, h}, "Hello\nHello", 0),
         {cut("\"Hello\\nHello\"", w, h, "lower than its text, " + number(two.height) + " high")}},
    });
}

TEST(LayoutCheckTest, AViewWithContentIsNotEmpty) {
    expectBreaches({
        {"a label with a text, 0 × 0",
         [](ZLVView& root) {
             auto group = std::make_shared<ZLVView>(ZLVRect{0, 100, 390, 40});
             group->setAccessibilityIdentifier("footer");
             // The group has a size and the label has none. Its frame is reported at y 100, the
             // group's offset in the root.
             auto show = label("Show", {0, 0, 0, 0});
             show->setAccessibilityIdentifier("show");
             group->addSubview(show);
             root.addSubview(group);
         },
         {"empty: ZLVLabel id=\"show\" text=\"Show\" frame=(0 100 0 0) in ZLVView > ZLVView id=\"footer\""}},
        {"an image view with an image, no height",
         [](ZLVView& root) {
             auto image =
                 std::make_shared<ZLVImageView>(std::make_shared<ZLVImage>(ZLVSize{10, 10}, 1.0, "pin"));
             // One missing dimension is enough: the image is 10 wide and 0 high.
             image->setFrame({0, 0, 10, 0});
             root.addSubview(image);
         },
         {"empty: ZLVImageView image=\"pin\" frame=(0 0 10 0) in ZLVView"}},
        {"a button with a title, no width",
         [](ZLVView& root) {
             auto button = std::make_shared<ZLVButton>(ZLVRect{0, 0, 0, 40});
             button->setTitle("Show", ZLVControl::State::normal);
             root.addSubview(button);
         },
         {"empty: ZLVButton text=\"Show\""}},
        {"views without content, 0 × 0, and a hidden label",
         [](ZLVView& root) {
             // A plain view, a label without text and an image view without image have nothing to
             // show, so a size of zero loses nothing.
             root.addSubview(std::make_shared<ZLVView>(ZLVRect{0, 0, 0, 0}));
             root.addSubview(std::make_shared<ZLVLabel>(ZLVRect{0, 0, 0, 0}));
             root.addSubview(std::make_shared<ZLVImageView>(ZLVRect{0, 0, 0, 0}));
             auto hidden = label("Show", {0, 0, 0, 0});
             hidden->setHidden(true);
             root.addSubview(hidden);
         },
         {}},
    });
}

TEST(LayoutCheckTest, AViewLiesInsideTheWindowUnlessScrolledOrClipped) {
    expectBreaches({
        {"a card's label below the bottom, named alone",
         [](ZLVView& root) {
             auto card = std::make_shared<ZLVView>(ZLVRect{0, 800, 390, 100});
             card->setAccessibilityIdentifier("card");
             // The title spans y 840 to 852.5, past the bottom at 844. The label nested in it
             // leaves the window as well, and the card reaches 900, yet a single breach is
             // expected, for the title.
             auto title = label("Hello world", {0, 40, 55, 12.5});
             title->addSubview(label("Hello", {0, 0, 25, 12.5}));
             card->addSubview(title);
             root.addSubview(card);
         },
         {"outside: ZLVLabel text=\"Hello world\" frame=(0 840 55 12.5) in ZLVView > ZLVView id=\"card\", "
          "past (0 0 390 844)"}},
        {"a background reaching below the bottom",
         [](ZLVView& root) {
             // It ends at y 1100, but a view with no content of its own may bleed past the window.
             root.addSubview(std::make_shared<ZLVView>(ZLVRect{0, 700, 390, 400}));
         },
         {}},
        {"a label past the left edge",
         [](ZLVView& root) {
             root.addSubview(label("Hello", {-10, 0, 25, 12.5}));
         },
         {"outside: ZLVLabel text=\"Hello\" frame=(-10 0 25 12.5) in ZLVView"}},
        {"within the tolerance, and at the edges",
         [](ZLVView& root) {
             root.addSubview(label("Hello", {-0.4, 0, 25, 12.5}));
             // Its far corner is 365 + 25 = 390 and 831.5 + 12.5 = 844, exactly the window's,
             // while the label before it sticks out by 0.4.
             root.addSubview(label("Hello", {365, 831.5, 25, 12.5}));
         },
         {}},
        {"a scroll view's label past the bottom",
         [](ZLVView& root) {
             auto scroll = std::make_shared<ZLVScrollView>(ZLVRect{0, 0, 390, 844});
             // Content far below the window can be scrolled into view, so its position does not
             // count.
             scroll->addSubview(label("Hello", {0, 2000, 25, 12.5}));
             root.addSubview(scroll);
         },
         {}},
        {"labels clipped by their container, partly and wholly",
         [](ZLVView& root) {
             auto container = std::make_shared<ZLVView>(ZLVRect{0, 700, 390, 144});
             container->setClipsToBounds(true);
             // At 700 + 140 this label runs from y 840 to 852.5 and is cut at the container's
             // bottom, 844; the next starts at 1700 and is not visible at all. Neither counts as
             // outside, since the container clips on purpose.
             container->addSubview(label("Hello", {0, 140, 25, 12.5}));
             container->addSubview(label("Hello", {0, 1000, 25, 12.5}));
             root.addSubview(container);
         },
         {}},
        {"a hidden label and an empty one past the edge",
         [](ZLVView& root) {
             auto hidden = label("Hello", {0, 900, 25, 12.5});
             hidden->setHidden(true);
             root.addSubview(hidden);
             // It lies past the right and bottom edges but has no text to lose.
             root.addSubview(std::make_shared<ZLVLabel>(ZLVRect{500, 900, 25, 12.5}));
         },
         {}},
    });
}

// Frames in the root's coordinates (through the superviews' offsets), the path from the root.
TEST(LayoutCheckTest, ABreachNamesItsViewsInTheRootsCoordinates) {
    const auto root = screen();
    // The offsets add up to the title's reported origin: x 10 + 5 + 4 = 19, y 200 + 20 + 2 = 222.
    // The row has no identifier, so the path shows just its class.
    auto card = std::make_shared<ZLVView>(ZLVRect{10, 200, 300, 100});
    card->setAccessibilityIdentifier("card");
    auto row = std::make_shared<ZLVView>(ZLVRect{5, 20, 290, 40});
    auto title = label("ejams", {4, 2, 25, 12.5});
    title->setAccessibilityIdentifier("title");
    row->addSubview(title);
    card->addSubview(row);
    root->addSubview(card);
    EXPECT_EQ(
        ZLVLayoutCheck::describe(*title, *root),
        "ZLVLabel id=\"title\" text=\"ejams\" frame=(19 222 25 12.5) in ZLVView > ZLVView id=\"card\" > "
        "ZLVView");
    // The root has no superview to list, so the " in " part is left out.
    EXPECT_EQ(ZLVLayoutCheck::describe(*root, *root), "ZLVView frame=(0 0 390 844)");
}

} // namespace
