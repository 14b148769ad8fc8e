// Setting a 100-line text: a label of as many lines as it needs, 358 points wide, laid out by its
// constraints and drawn into a picture, beside Pango's own layout and drawing of the same text alone (the
// reference: what the label adds is its measures and the layout pass); and a label measured again for
// the same text, font and width, which the text layout answers from its cache.
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVTextLayout.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"

#include <benchmark/benchmark.h>
#include <cairo.h>
#include <pango/pangocairo.h>

#include <memory>
#include <string>

#include "support/PangoOracle.h"

namespace {

constexpr int kTextBenchLines = 100;
constexpr double kTextBenchWidth = 358.0;
constexpr double kTextBenchFontSize = 17.0;
// More texts than the cache keeps: every round lays its text out anew.
constexpr size_t kTextBenchVariants = 2 * ZLVTextLayout::kCacheEntries;

// 100 paragraphs of a direction's length, each on a line of its own at the width; `variant` changes
// the first one so that no two rounds set the same text.
std::string textBenchText(size_t variant) {
    std::string text = "Step " + std::to_string(variant) + ": ";
    for (int line = 0; line < kTextBenchLines; ++line) {
        text += "Walk past the food court";
        if (line + 1 < kTextBenchLines) {
            text += '\n';
        }
    }
    return text;
}

struct TextBenchSurface {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 390, 2400);
    cairo_t* context = cairo_create(surface);

    TextBenchSurface() = default;
    TextBenchSurface(const TextBenchSurface&) = delete;
    TextBenchSurface& operator=(const TextBenchSurface&) = delete;
    ~TextBenchSurface() {
        cairo_destroy(context);
        cairo_surface_destroy(surface);
    }
};

struct TextBenchLabel {
    std::shared_ptr<ZLVView> container = std::make_shared<ZLVView>(ZLVRect{0, 0, kTextBenchWidth + 32, 2400});
    std::shared_ptr<ZLVLabel> label = std::make_shared<ZLVLabel>();

    TextBenchLabel() {
        label->setTranslatesAutoresizingMaskIntoConstraints(false);
        label->setNumberOfLines(0);
        label->setFont(ZLVFont::systemFontOfSize(kTextBenchFontSize));
        container->addSubview(label);
        ZLVLayoutConstraint::activateConstraints({
            label->leadingAnchor().constraintEqualToAnchor(container->leadingAnchor(), 16),
            label->trailingAnchor().constraintEqualToAnchor(container->trailingAnchor(), -16),
            label->topAnchor().constraintEqualToAnchor(container->topAnchor(), 16),
        });
    }
};

void BM_LabelLaysOutAndDraws100Lines(benchmark::State& state) {
    TextBenchLabel bench;
    TextBenchSurface surface;
    size_t variant = 0;
    for (auto _ : state) {
        bench.label->setText(textBenchText(variant++ % kTextBenchVariants));
        bench.container->layoutIfNeeded();
        const ZLVRect box = bench.label->frame();
        ZLVTextLayout::draw(surface.context, *bench.label->attributedText(),
                            {bench.label->font(), bench.label->textColor(), bench.label->textAlignment()},
                            bench.label->layoutOptions(box.size.width), box);
        benchmark::DoNotOptimize(box);
    }
    state.counters["height"] = bench.label->frame().size.height;
}
BENCHMARK(BM_LabelLaysOutAndDraws100Lines)->Unit(benchmark::kMicrosecond);

// The reference: the same text laid out by Pango once at the width, measured and drawn.
void BM_PangoLaysOutAndDraws100Lines(benchmark::State& state) {
    TextBenchSurface surface;
    const PangoOracle::Context own;
    PangoContext* context = own.context;
    PangoFontDescription* font = pango_font_description_from_string("DejaVu Sans 17px");
    size_t variant = 0;
    int height = 0;
    for (auto _ : state) {
        const std::string text = textBenchText(variant++ % kTextBenchVariants);
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_text(layout, text.data(), static_cast<int>(text.size()));
        pango_layout_set_font_description(layout, font);
        pango_layout_set_width(layout, static_cast<int>(kTextBenchWidth * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        height = logical.height;
        cairo_move_to(surface.context, 16, 16);
        pango_cairo_show_layout(surface.context, layout);
        g_object_unref(layout);
        benchmark::DoNotOptimize(logical);
    }
    state.counters["height"] = static_cast<double>(height) / PANGO_SCALE;
    pango_font_description_free(font);
}
BENCHMARK(BM_PangoLaysOutAndDraws100Lines)->Unit(benchmark::kMicrosecond);

// The same label measured again: its text, font, width and options are a key the cache holds.
void BM_LabelMeasuredAgainFromTheCache(benchmark::State& state) {
    TextBenchLabel bench;
    bench.label->setText(textBenchText(0));
    bench.container->layoutIfNeeded();
    for (auto _ : state) {
        benchmark::DoNotOptimize(bench.label->intrinsicContentSize());
    }
}
BENCHMARK(BM_LabelMeasuredAgainFromTheCache)->Unit(benchmark::kMicrosecond);

} // namespace
