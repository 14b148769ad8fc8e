// Texts set by Pango: a label's own size is Pango's layout of its text in DejaVu Sans; a label of more
// lines wraps at the width its constraints give it and grows to its lines' height; at most N lines; an
// ellipsis exactly when the text does not fit; a shrinking text never below its minimum scale; attributed
// runs keep their fonts, kerning and colours; the same measure is not laid out twice. Expected sizes are
// Pango's own layouts of the same texts (support/PangoOracle.h), never numbers from a run.
#include "platform/ui/graphics/ZLVTextLayout.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "support/PangoOracle.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"

namespace {

// Holds no newline, so a line break found in it comes from wrapping at a width and not from the
// text itself.
constexpr const char* kLongText = "Take the escalator to the second floor, then walk past the food court and "
                                  "turn left at the pharmacy to reach the information desk";

// A label of `lines` lines held by its container's leading and trailing edges and top, `width` wide.
struct PinnedLabel {
    // Kept beside the label so that a test which changes the text or mode can run the layout again
    // through it.
    std::shared_ptr<ZLVView> container;
    std::shared_ptr<ZLVLabel> label = std::make_shared<ZLVLabel>();

    // Fixes both side edges and the top but no bottom or height, so the label's height can only
    // come from its own measure at the width it is given; the 600 of the container is just room to
    // grow. The layout has run when the constructor returns, so the frame can be read at once, but
    // a caller that changes the label afterwards has to lay the container out again.
    PinnedLabel(double width, size_t lines, const std::string& text) {
        container = std::make_shared<ZLVView>(ZLVRect{0, 0, width, 600});
        // The three constraints below are to place the label, not the empty frame it was made
        // with.
        label->setTranslatesAutoresizingMaskIntoConstraints(false);
        label->setNumberOfLines(lines);
        label->setText(text);
        container->addSubview(label);
        ZLVLayoutConstraint::activateConstraints({
            label->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor()),
            label->trailingAnchor().constraintEqualToAnchor(container->trailingAnchor()),
            label->topAnchor().constraintEqualToAnchor(container->topAnchor()),
        });
        container->layoutIfNeeded();
    }
};

TEST(TextLayoutTest, ALabelsOwnSizeIsPangosLayoutOfItsTextInItsFont) {
    // Pairs a label's font with the Pango description of the same face and size. The two must be
    // changed together, or the row compares different fonts.
    struct Case {
        ZLVFont font;
        const char* pango;
        const char* text;
    };
    // A Pango description may list families in order of preference, so the Quicksand rows name
    // DejaVu Sans as the second choice. "less than\n5 m" brings its own line break and is two
    // lines high without any width, and the last row mixes Latin letters with characters that may
    // have to come from another font.
    const std::vector<Case> cases{
        {ZLVFont::systemFontOfSize(17), "DejaVu Sans 17px", "Sample Mall"},
        {ZLVFont::systemFontOfSize(13, ZLVFont::Weight::medium), "DejaVu Sans Medium 13px", "Level 2"},
        {ZLVFont::systemFontOfSize(15, ZLVFont::Weight::semibold), "DejaVu Sans Semi-Bold 15px",
         "Arrival 12:40"},
        {ZLVFont::boldSystemFontOfSize(20), "DejaVu Sans Bold 20px", "You have reached your destination"},
        {{"Quicksand-Bold", 24}, "Quicksand,DejaVu Sans Bold 24px", "ejams"},
        {{"Quicksand-Regular", 13}, "Quicksand,DejaVu Sans 13px", "less than\n5 m"},
        {ZLVFont::systemFontOfSize(17), "DejaVu Sans 17px", "Zürich Straße · 東京"},
    };
    for (const auto& c : cases) {
        ZLVLabel label;
        label.setFont(c.font);
        // Zero means no limit. A label left at its default shows one line, which would cut the row
        // with the newline.
        label.setNumberOfLines(0);
        label.setText(c.text);
        // Measured without a width, as the label's own size is, so that only a newline in the text
        // starts another line.
        const auto expected = PangoOracle::measure(c.text, c.pango);
        // Compared exactly, without a tolerance: a label that rounds its size in another way than
        // the oracle fails here.
        EXPECT_EQ(label.intrinsicContentSize(), (ZLVSize{expected.width, expected.height})) << c.text;
    }
    // Checked against zero and not against the oracle, because Pango gives even an empty layout
    // the height of one line.
    ZLVLabel empty;
    empty.setText("");
    EXPECT_EQ(empty.intrinsicContentSize(), (ZLVSize{0, 0})) << "an empty label collapses";
}

TEST(TextLayoutTest, ALabelOfMoreLinesWrapsAtTheWidthItsConstraintsGiveIt) {
    // The height of a single line, to show below that the label really grew beyond it.
    const auto oneLine = PangoOracle::measure("Mg", "DejaVu Sans 17px");
    for (const double width : {160.0, 240.0, 390.0}) {
        PinnedLabel pinned(width, 0, kLongText);
        const auto expected = PangoOracle::measure(kLongText, "DejaVu Sans 17px", width);
        // If the text fitted on one line, the checks after this would pass without any wrapping,
        // so the test ends here instead.
        ASSERT_GT(expected.lines, 1) << width;
        EXPECT_EQ(pinned.label->frame().size.width, width);
        EXPECT_EQ(pinned.label->frame().size.height, expected.height)
            << "every line inside the label, at " << width;
        EXPECT_GT(pinned.label->frame().size.height, oneLine.height);
        // Asks for the measure directly at the same width, so the line count and the frame's
        // height are checked against one Pango layout.
        EXPECT_EQ(pinned.label->textMetrics(width).lineCount, static_cast<size_t>(expected.lines));
    }
    // Narrower, the same text takes more lines and the label grows with them.
    PinnedLabel narrow(160, 0, kLongText);
    PinnedLabel wide(390, 0, kLongText);
    EXPECT_GT(narrow.label->frame().size.height, wide.label->frame().size.height);
    // A new, longer text is measured at the label's width again.
    wide.label->setText(std::string(kLongText) + " " + kLongText);
    // The new text reaches the frame through a layout pass, so one has to run before the height is
    // read.
    wide.container->layoutIfNeeded();
    const auto longer =
        PangoOracle::measure(std::string(kLongText) + " " + kLongText, "DejaVu Sans 17px", 390);
    EXPECT_EQ(wide.label->frame().size.height, longer.height);
}

TEST(TextLayoutTest, ALabelShowsAtMostItsNumberOfLines) {
    // Laid out without a line limit: it proves that the text needs more than three lines, so that
    // both limits below really cut it, and it supplies the height of one line.
    const auto all = PangoOracle::measure(kLongText, "DejaVu Sans 17px", 200);
    ASSERT_GT(all.lines, 3);
    using Mode = ZLVLabel::LineBreakMode;
    for (const auto mode : {Mode::byWordWrapping, Mode::byCharWrapping, Mode::byClipping,
                            Mode::byTruncatingTail, Mode::byTruncatingMiddle, Mode::byTruncatingHead}) {
        for (const size_t lines : {size_t{2}, size_t{3}}) {
            PinnedLabel pinned(200, lines, kLongText);
            // The constructor has already laid the label out in its default mode, hence the second
            // layout after the mode is set.
            pinned.label->setLineBreakMode(mode);
            pinned.container->layoutIfNeeded();
            const auto metrics = pinned.label->textMetrics(200);
            EXPECT_EQ(metrics.lineCount, lines) << static_cast<int>(mode);
            // Two different answers: truncated says that some text is not shown, in whichever
            // mode, while ellipsized says that a mark stands in its place. The wrapping and
            // clipping modes give the first without the second.
            EXPECT_TRUE(metrics.truncated);
            // The height is rounded up once, after multiplying. With a line height of 19.4, say,
            // three lines are 58.2 and become 59, where rounding each line first would give 60.
            EXPECT_EQ(pinned.label->frame().size.height,
                      std::ceil(static_cast<double>(lines) * all.lineHeight))
                << "the height of " << lines << " lines, mode " << static_cast<int>(mode);
            const bool truncates = mode == Mode::byTruncatingTail || mode == Mode::byTruncatingMiddle ||
                                   mode == Mode::byTruncatingHead;
            EXPECT_EQ(metrics.ellipsized, truncates) << static_cast<int>(mode);
        }
    }
    // A text that needs fewer lines keeps its own.
    PinnedLabel shortText(200, 3, "Sample Mall");
    // The limit is a maximum and not a fixed count: with three lines allowed, this text still
    // measures as one and loses nothing.
    EXPECT_EQ(shortText.label->textMetrics(200).lineCount, 1u);
    EXPECT_FALSE(shortText.label->textMetrics(200).truncated);
}

TEST(TextLayoutTest, AOneLineLabelShowsAnEllipsisExactlyWhenItsTextDoesNotFit) {
    // Ordered from short to long, and the clipping check at the end relies on the last one being
    // too wide. Which of the others fit is decided by the oracle and not written down here.
    const std::vector<std::string> texts{"Shop", "Sample Mall", "Atrium F1 east",
                                         "Information desk of the mall",
                                         "Take the escalator to the second floor"};
    using Mode = ZLVLabel::LineBreakMode;
    for (const auto mode : {Mode::byTruncatingTail, Mode::byTruncatingMiddle, Mode::byTruncatingHead}) {
        for (const auto& text : texts) {
            ZLVLabel label;
            label.setText(text);
            label.setLineBreakMode(mode);
            const double width = 120;
            // The width the text would take with no limit, which alone decides whether an ellipsis
            // is due.
            const auto natural = PangoOracle::measure(text, "DejaVu Sans 17px");
            const auto metrics = label.textMetrics(width);
            // Tests both directions: a missing ellipsis on a text that is too wide fails, and so
            // does a needless one on a text that fits.
            EXPECT_EQ(metrics.ellipsized, natural.width > width) << text;
            EXPECT_EQ(metrics.lineCount, 1u) << text;
            EXPECT_LE(metrics.size.width, width) << text;
            if (metrics.ellipsized) {
                // The modes differ in which part they drop, so the shortened widths can differ
                // too: a cut tail is Pango's END, a cut head its START.
                const PangoEllipsizeMode pango = mode == Mode::byTruncatingTail     ? PANGO_ELLIPSIZE_END
                                                 : mode == Mode::byTruncatingMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                                    : PANGO_ELLIPSIZE_START;
                const auto shortened =
                    PangoOracle::measure(text, "DejaVu Sans 17px", width, PANGO_WRAP_WORD, pango);
                // Makes sure the oracle shortened the text as well, so that the next line compares
                // two shortened widths.
                EXPECT_TRUE(shortened.ellipsized);
                EXPECT_EQ(metrics.size.width, shortened.width) << text;
            }
        }
    }
    // Clipping cuts the line at the edge, without an ellipsis.
    ZLVLabel clipped;
    clipped.setText(texts.back());
    clipped.setLineBreakMode(Mode::byClipping);
    EXPECT_FALSE(clipped.textMetrics(120).ellipsized);
    // The measured width under clipping is that of the whole line, more than the 120 on offer.
    // Whoever draws it must do the cutting, and must not take this width as one that fits.
    EXPECT_EQ(clipped.textMetrics(120).size.width,
              PangoOracle::measure(texts.back(), "DejaVu Sans 17px").width);
}

TEST(TextLayoutTest, AShrinkingTextFitsItsWidthButNeverGoesBelowItsMinimumScale) {
    const double width = 100;
    struct Case {
        const char* text;
        // Says whether the text is wider than 100 at its full 17 px. A row that reaches the
        // minimum must have this set as well.
        bool shrinks;
        bool reachesMinimum;
    };
    // "Level 2" fits; the next ones need less than full size; the last would need less than half.
    const std::vector<Case> cases{
        {"Level 2", false, false},
        {"Ground floor", true, false},
        {"Second floor east", true, false},
        {"Take the escalator to the second floor", true, true},
    };
    for (const auto& c : cases) {
        ZLVLabel label;
        label.setText(c.text);
        label.setAdjustsFontSizeToFitWidth(true);
        // With the label's 17 px font, a factor of 0.5 allows shrinking down to 8.5 px and no
        // further.
        label.setMinimumScaleFactor(0.5);
        const auto metrics = label.textMetrics(width);
        EXPECT_GE(metrics.scale, 0.5) << c.text;
        EXPECT_EQ(metrics.scale < 1.0, c.shrinks) << c.text;
        const auto atFull = PangoOracle::measure(c.text, "DejaVu Sans 17px");
        // Ties the table to a real measure: a row whose flag does not agree with Pango's width at
        // full size fails here, and not only the label.
        EXPECT_EQ(atFull.width > width, c.shrinks) << c.text;
        // Lays the text out again at the size the label chose. A scale of 0.5 gives 17 * 0.5 =
        // 8.5, written as "8.500000px".
        const auto atScale =
            PangoOracle::measure(c.text, "DejaVu Sans " + std::to_string(17 * metrics.scale) + "px");
        if (c.reachesMinimum) {
            // Exactly the minimum, not a value near it: the search stops there although the text
            // is still too wide at 8.5 px, and the ellipsis takes care of the rest.
            EXPECT_EQ(metrics.scale, 0.5) << c.text;
            EXPECT_TRUE(metrics.ellipsized) << "cut once the minimum is reached: " << c.text;
            EXPECT_GT(atScale.width, width);
        } else {
            EXPECT_FALSE(metrics.truncated) << c.text;
            EXPECT_LE(atScale.width, width) << "the shrunk text fits: " << c.text;
            if (c.shrinks) {
                // As large as it fits: a hundredth more would not.
                const auto larger = PangoOracle::measure(
                    c.text, "DejaVu Sans " + std::to_string(17 * (metrics.scale + 0.01)) + "px");
                // A hundredth of the scale is 0.17 px here, which limits how coarse the label's
                // steps may be. A scale of 0.8, for instance, means 13.6 px, and 13.77 px must
                // already be too wide.
                EXPECT_GT(larger.width, width) << c.text;
            }
        }
    }
    // Without adjusting, the same long text is cut at full size.
    ZLVLabel fixed;
    fixed.setText(cases.back().text);
    EXPECT_EQ(fixed.textMetrics(width).scale, 1.0);
    EXPECT_TRUE(fixed.textMetrics(width).ellipsized);
}

TEST(TextLayoutTest, AnAttributedTextKeepsItsRunsFontsAndKerning) {
    // "Arrival " in the label's font, "12:40" in bold 24 with 2 points between characters.
    ZLVAttributedString text("Arrival ");
    ZLVAttributedString::Attributes time;
    // Only the second run carries attributes. The first has no font of its own and takes the one
    // given beside the text, the label's 17 px.
    time.font = ZLVFont::boldSystemFontOfSize(24);
    time.kern = 2.0;
    text.appendAttributedString(ZLVAttributedString("12:40", time));
    ZLVLabel label;
    label.setAttributedText(text);
    // Measured directly as well, with the label's font as the base and no width limit, so that the
    // label's own size and the layout behind it can be held against the same expected size.
    const auto metrics = ZLVTextLayout::measure(text, label.font(), {});

    const PangoOracle::Context own;
    // The test owns this layout and gives it back with g_object_unref once the extents have been
    // read.
    PangoLayout* layout = pango_layout_new(own.context);
    // Pango markup counts letter spacing in 1024ths of a point, so the kerning of 2 becomes 2 *
    // 1024 = 2048. The -1 tells Pango that the string ends at its terminating zero.
    pango_layout_set_markup(
        layout, "Arrival <span font=\"DejaVu Sans Bold 24px\" letter_spacing=\"2048\">12:40</span>", -1);
    // Applies to the text outside the span. The layout takes a copy, so the description can be
    // freed right after it is set.
    PangoFontDescription* base = pango_font_description_from_string("DejaVu Sans 17px");
    pango_layout_set_font_description(layout, base);
    pango_font_description_free(base);
    PangoRectangle logical;
    // Asks for the logical rectangle, which covers the full line height and the advance of the
    // characters; the rectangle of the ink alone is not wanted, hence the null.
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);

    // The division has to be done in doubles before rounding up. 1025 units are a little over 1
    // and become 2, while an integer division would drop the fraction and give 1.
    const ZLVSize expected{std::ceil(logical.width / double(PANGO_SCALE)),
                           std::ceil(logical.height / double(PANGO_SCALE))};
    EXPECT_EQ(label.intrinsicContentSize(), expected);
    EXPECT_EQ(metrics.size, expected);
    EXPECT_GT(expected.height, PangoOracle::measure("Arrival 12:40", "DejaVu Sans 17px").height)
        << "the bold run's line is taller";
}

TEST(TextLayoutTest, TheSameMeasureIsNotLaidOutAgain) {
    const ZLVFont font = ZLVFont::systemFontOfSize(17);
    ZLVTextLayout::Options options;
    options.width = 200;
    // The cache serves the whole process, so the prefix keeps this text apart from the plain one
    // that other tests measure. If it were already cached, the first measure below would be a hit
    // and the counts would be off.
    const std::string text = std::string("cache ") + kLongText;
    // The counters may already have been moved by other tests, so only differences from here on
    // are checked.
    const auto before = ZLVTextLayout::cacheStatistics();
    const auto first = ZLVTextLayout::measure(text, font, options);
    const auto again = ZLVTextLayout::measure(text, font, options);
    EXPECT_EQ(first.size, again.size);
    auto after = ZLVTextLayout::cacheStatistics();
    EXPECT_EQ(after.layouts, before.layouts + 1);
    EXPECT_EQ(after.hits, before.hits + 1);
    // Another width, font or option is another layout.
    options.width = 180;
    // The three measures each change one thing: the width from 200 to 180, then the font to bold
    // at 180, then the line limit at 180 in the regular font. Leaving any of them out of the
    // cache's key would turn a layout into a hit.
    ZLVTextLayout::measure(text, font, options);
    ZLVTextLayout::measure(text, ZLVFont::boldSystemFontOfSize(17), options);
    options.maximumLines = 2;
    ZLVTextLayout::measure(text, font, options);
    EXPECT_EQ(ZLVTextLayout::cacheStatistics().layouts, after.layouts + 3);
    // Bounded: the oldest make way.
    for (size_t i = 0; i < ZLVTextLayout::kCacheEntries + 20; ++i) {
        // Adds twenty more distinct texts than the cache holds, so it ends up exactly full
        // whatever it held before.
        ZLVTextLayout::measure("text " + std::to_string(i), font, {});
    }
    EXPECT_EQ(ZLVTextLayout::cacheStatistics().entries, ZLVTextLayout::kCacheEntries);
    after = ZLVTextLayout::cacheStatistics();
    // The index kCacheEntries + 19 is the last one of the loop, so its text is still there. "text
    // 0" was followed by more new texts than there are entries and has to be laid out again, which
    // leaves exactly one hit.
    ZLVTextLayout::measure("text " + std::to_string(ZLVTextLayout::kCacheEntries + 19), font, {});
    ZLVTextLayout::measure("text 0", font, {});
    EXPECT_EQ(ZLVTextLayout::cacheStatistics().hits, after.hits + 1) << "the newest kept, the oldest dropped";
}

// In the picture: each run in its colour, every line inside the label, nothing past its edges.
TEST(TextLayoutTest, ASnapshotDrawsTheLinesInsideTheLabelInTheirRunsColours) {
    auto root = std::make_shared<ZLVView>(ZLVRect{0, 0, 300, 200});
    // The ink test below counts dark pixels, so the ground has to be white, with a channel sum of
    // 765.
    root->setBackgroundColor(ZLVColor::white());
    ZLVAttributedString text;
    ZLVAttributedString::Attributes red;
    red.foregroundColor = ZLVColor{1, 0, 0, 1};
    ZLVAttributedString::Attributes blue;
    blue.foregroundColor = ZLVColor{0, 0, 1, 1};
    text.appendAttributedString(ZLVAttributedString("MMMMM", red));
    text.appendAttributedString(ZLVAttributedString("MMMMM", blue));
    auto colours = std::make_shared<ZLVLabel>(ZLVRect{10, 10, 280, 40});
    colours->setFont(ZLVFont::boldSystemFontOfSize(24));
    colours->setAttributedText(text);
    colours->setTextAlignment(ZLVTextAlignment::left);
    root->addSubview(colours);
    // Four lines' worth of text in a label two lines high, with a line limit of 3.
    auto cut = std::make_shared<ZLVLabel>(ZLVRect{10, 100, 150, 0});
    cut->setNumberOfLines(3);
    cut->setText(kLongText);
    const double lineHeight = PangoOracle::measure("M", "DejaVu Sans 17px").lineHeight;
    // Exactly two lines high, although the limit above allows three: the frame's height has to
    // hold back the third line here, not the line limit.
    cut->setFrame({10, 100, 150, std::ceil(2 * lineHeight)});
    root->addSubview(cut);
    root->layoutIfNeeded();

    TempFolder folder;
    const std::string file = folder.file("text.png");
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*root, file));
    const SnapshotPicture picture = SnapshotPicture::read(file);
    // One pixel for each point, so the views' coordinates can be used unchanged as pixel positions
    // below.
    ASSERT_EQ(picture.width, 300);
    // Counts the matching pixels of a rectangle whose right and bottom ends are left out, so areas
    // that share an edge share no pixel. The pixel's colour holds red in bits 16 to 23, green in 8
    // to 15 and blue in the lowest eight.
    const auto count = [&](double x0, double y0, double x1, double y1, auto&& test) {
        int found = 0;
        for (double y = y0; y < y1; ++y) {
            for (double x = x0; x < x1; ++x) {
                const uint32_t pixel = picture.at({x, y});
                found += test((pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF) ? 1 : 0;
            }
        }
        return found;
    };
    // The limits accept only nearly pure colour. Pixels on a letter's edge, blended with the white
    // ground, count for neither colour.
    const auto reddish = [](uint32_t r, uint32_t g, uint32_t b) { return r > 200 && g < 80 && b < 80; };
    const auto bluish = [](uint32_t r, uint32_t g, uint32_t b) { return b > 200 && r < 80 && g < 80; };
    const auto inked = [](uint32_t r, uint32_t g, uint32_t b) { return r + g + b < 600; };
    // Where the red run ends and the blue one begins, counted from the label's left edge at 10.
    // The counts stay a pixel away from it on both sides, so that blended pixels at the seam do
    // not matter.
    const double half = 10 + PangoOracle::measure("MMMMM", "DejaVu Sans Bold 24px").width;
    EXPECT_GT(count(10, 10, half - 1, 50, reddish), 50);
    EXPECT_EQ(count(10, 10, half - 1, 50, bluish), 0);
    EXPECT_GT(count(half + 1, 10, 290, 50, bluish), 50);
    EXPECT_EQ(count(half + 1, 10, 290, 50, reddish), 0);
    // The cut label: ink on both its lines, none below it or past its right edge.
    const double bottom = 100 + std::ceil(2 * lineHeight);
    EXPECT_GT(count(10, 100, 160, 100 + lineHeight, inked), 20);
    EXPECT_GT(count(10, 100 + lineHeight, 160, bottom, inked), 20);
    EXPECT_EQ(count(10, bottom, 300, 200, inked), 0) << "no third line below the label";
    // Starts at the label's right edge, 10 + 150 = 160, so a line that was wrapped too wide shows
    // up here.
    EXPECT_EQ(count(160, 100, 300, 200, inked), 0);
}

} // namespace
