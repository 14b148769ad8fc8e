/*
 * Measures and draws attributed texts with Pango on Cairo. A single engine, made on first use,
 * owns the font map, the Pango context and a least-recently-used cache of finished layouts.
 * Measuring and drawing both take the one mutex and ask the engine for a layout; on a cache miss
 * the engine lays the text out at full size, then shrinks or cuts it as the options say. Drawing
 * sets each line by itself, so alignment and default colour stay out of the cached layout.
 * Pointers into the cache are used only while the mutex is held.
 */
#include "platform/ui/graphics/ZLVTextLayout.h"

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <list>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <utility>

namespace {

constexpr const char* kTextFallbackFamily = "DejaVu Sans";
// What a font's size is held to: Pango refuses a size of nothing, and a huge one fills the glyph caches.
constexpr double kTextSmallestSize = 0.1;
constexpr double kTextLargestSize = 4096.0;
// The widest width a layout is given (Pango's units are ints of 1/1024 point).
constexpr double kTextWidestWidth = 1.0e6;
// Halvings of the span of scales when a text shrinks to fit: a 24-point text lands within 0.01 point.
constexpr int kTextShrinkSteps = 10;

// Rounds to the nearest 1/1024 point, so 0.5 becomes 512. The result must fit an int: the widest
// width allowed, 1.0e6 points, gives 1,024,000,000, still below the int limit of 2,147,483,647.
int textPangoUnits(double points) {
    return static_cast<int>(std::lround(points * PANGO_SCALE));
}

double textPoints(int units) {
    return static_cast<double>(units) / PANGO_SCALE;
}

// A width that is zero, negative, infinite or NaN counts as no width at all: the text then breaks
// only at its own line ends.
bool textHasWidth(const ZLVTextLayout::Options& options) {
    return std::isfinite(options.width) && options.width > 0.0;
}

// The modes that mark a cut with an ellipsis. The other modes simply leave the surplus lines
// unshown.
bool textTruncates(ZLVTextLayout::LineBreak mode) {
    using LineBreak = ZLVTextLayout::LineBreak;
    return mode == LineBreak::truncateHead || mode == LineBreak::truncateMiddle ||
           mode == LineBreak::truncateTail;
}

// The family list and weight of a font: the system fonts are DejaVu Sans; a registered font is its own
// family (the name before its last '-'), DejaVu Sans where the machine lacks it, at the weight its last
// part names.
PangoFontDescription* textFontDescription(const ZLVFont& font, double scale) {
    std::string family = kTextFallbackFamily;
    std::string style;
    if (font.isSystemFont()) {
        const auto dash = font.name.find('-');
        style = dash == std::string::npos ? "Regular" : font.name.substr(dash + 1);
    } else {
        // The last '-' splits a registered name, so "Noto-Sans-Bold" gives the family "Noto-Sans"
        // and the style "Bold". Without a dash, substr(0, npos) takes the whole name as the
        // family.
        const auto dash = font.name.rfind('-');
        family = font.name.substr(0, dash) + "," + kTextFallbackFamily;
        style = dash == std::string::npos ? "Regular" : font.name.substr(dash + 1);
    }
    // Style names are matched exactly, and one not listed below, such as "Light", keeps the normal
    // weight.
    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    if (style == "Medium") {
        weight = PANGO_WEIGHT_MEDIUM;
    } else if (style == "Semibold" || style == "SemiBold") {
        weight = PANGO_WEIGHT_SEMIBOLD;
    } else if (style == "Bold") {
        weight = PANGO_WEIGHT_BOLD;
    }
    // The caller owns the description and must free it. Freeing it straight after use is fine, as
    // Pango's layouts and attributes keep their own copies.
    PangoFontDescription* description = pango_font_description_new();
    pango_font_description_set_family(description, family.c_str());
    pango_font_description_set_weight(description, weight);
    double size = font.pointSize * scale;
    // The finite test comes first because std::clamp would let a NaN through to Pango.
    size = std::isfinite(size) ? std::clamp(size, kTextSmallestSize, kTextLargestSize) : kTextSmallestSize;
    // Absolute: a point of the toolkit is a pixel of the pictures, whatever resolution Cairo assumes.
    pango_font_description_set_absolute_size(description, size * PANGO_SCALE);
    return description;
}

// Maps 0..1 onto Pango's 16-bit channels: 0.5 gives 32767.5, rounded to 32768. Values outside the
// range are held to its ends, and one that is not finite counts as 0.
guint16 textColorChannel(double value) {
    return static_cast<guint16>(
        std::lround(std::clamp(std::isfinite(value) ? value : 0.0, 0.0, 1.0) * 65535.0));
}

// Invalid UTF-8 bytes, which Pango refuses, each become one '?' (byte ranges of the runs stay).
std::string textValidUtf8(const std::string& text) {
    std::string valid = text;
    const gchar* end = nullptr;
    size_t from = 0;
    // Each failure leaves `end` at the first bad byte; that byte is replaced and checking resumes
    // just after it. Swapping one byte for one keeps the length, which the run offsets in
    // makeLayout depend on. A NUL byte inside the text fails the check too and also becomes '?'.
    while (!g_utf8_validate(valid.data() + from, static_cast<gssize>(valid.size() - from), &end)) {
        const auto at = static_cast<size_t>(end - valid.data());
        valid[at] = '?';
        from = at + 1;
    }
    return valid;
}

// A finished layout with its measurements. It owns one reference to the PangoLayout and can be
// moved but not copied, so that reference is released exactly once.
struct TextLaidOut {
    PangoLayout* layout = nullptr;
    ZLVTextLayout::Metrics metrics;
    size_t shownLines = 0; // the layout's first lines that show

    TextLaidOut() = default;
    TextLaidOut(const TextLaidOut&) = delete;
    TextLaidOut& operator=(const TextLaidOut&) = delete;
    TextLaidOut(TextLaidOut&& other) noexcept
        : layout(std::exchange(other.layout, nullptr)), metrics(other.metrics), shownLines(other.shownLines) {
    }
    // Swapping hands the old layout to `other`, whose destructor releases it. In fitted this is
    // how a superseded attempt is freed at the end of each step.
    TextLaidOut& operator=(TextLaidOut&& other) noexcept {
        std::swap(layout, other.layout);
        metrics = other.metrics;
        shownLines = other.shownLines;
        return *this;
    }
    ~TextLaidOut() {
        if (layout != nullptr) {
            g_object_unref(layout);
        }
    }
};

// Does no locking of its own: whoever calls it must hold textMutex, since even a cache hit
// reorders the entries and changes the counters.
class TextEngine {
public:
    // The context is created from the font map, so _fontMap has to stay declared before _context:
    // members are initialised in the order of their declaration.
    TextEngine() : _fontMap(pango_cairo_font_map_new()), _context(pango_font_map_create_context(_fontMap)) {
        // Unhinted metrics: a text measures the same at any scale and on any surface it is drawn on.
        cairo_font_options_t* options = cairo_font_options_create();
        cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
        pango_cairo_context_set_font_options(_context, options);
        cairo_font_options_destroy(options);
        // Glyphs keep fractional positions; rounding each to a whole unit would make widths grow
        // unevenly with the scale and disturb the search in fitted.
        pango_context_set_round_glyph_positions(_context, FALSE);
    }
    ~TextEngine() {
        // Members are destroyed only after this body has run, so the cached layouts are dropped by
        // hand here, ahead of the context and font map they were made from.
        _entries.clear();
        _index.clear();
        g_object_unref(_context);
        g_object_unref(_fontMap);
    }
    TextEngine(const TextEngine&) = delete;
    TextEngine& operator=(const TextEngine&) = delete;

    // The layout of the text with these options, from the cache or made now (the lock held).
    const TextLaidOut& laidOut(const ZLVAttributedString& text, const ZLVFont& font,
                               const ZLVTextLayout::Options& options) {
        // The reference returned stays good only until its entry is evicted or the engine is
        // deleted, so callers must copy from it or finish with it before the lock is released.
        std::string key = cacheKey(text, font, options);
        if (const auto found = _index.find(key); found != _index.end()) {
            ++_statistics.hits;
            // Splicing relinks the list node without moving its contents, so the iterator and the
            // key view held by the index remain valid.
            _entries.splice(_entries.begin(), _entries, found->second);
            return found->second->second;
        }
        TextLaidOut made = fitted(text, font, options);
        // The entry enters the list before the index, because the index key is a view of the
        // string stored in the list node, not of the local `key`, which has been moved from.
        _entries.emplace_front(std::move(key), std::move(made));
        _index.emplace(_entries.front().first, _entries.begin());
        if (_entries.size() > ZLVTextLayout::kCacheEntries) {
            // The index entry goes first: its key views the string that pop_back destroys.
            _index.erase(_entries.back().first);
            _entries.pop_back();
        }
        return _entries.front().second;
    }

    // The entry count is filled in on reading, from the list itself, so the stored counters need
    // no upkeep for it.
    ZLVTextLayout::CacheStatistics statistics() const {
        auto statistics = _statistics;
        statistics.entries = _entries.size();
        return statistics;
    }

private:
    // Appends the value's raw bytes, so keys compare bit by bit: a NaN matches the same NaN, while
    // 0.0 and -0.0 differ, which costs no more than an extra layout.
    template <typename Value> static void keyAppend(std::string& key, const Value& value) {
        static_assert(std::is_trivially_copyable_v<Value>);
        char bytes[sizeof(Value)];
        std::memcpy(bytes, &value, sizeof(Value));
        key.append(bytes, sizeof(Value));
    }
    // The length goes first so that neighbouring strings cannot run together: "ab" then "c" and
    // "a" then "bc" give different keys.
    static void keyAppend(std::string& key, const std::string& value) {
        keyAppend(key, value.size());
        key += value;
    }
    static void keyAppend(std::string& key, const ZLVFont& font) {
        keyAppend(key, font.name);
        keyAppend(key, font.pointSize);
    }

    // Whatever changes a layout or its metrics must go into the key; an option left out would let
    // one text receive the layout of another. The style's alignment and colour are absent because
    // draw applies them afterwards, while run colours are included because they are stored in the
    // layout.
    static std::string cacheKey(const ZLVAttributedString& text, const ZLVFont& font,
                                const ZLVTextLayout::Options& options) {
        std::string key;
        key.reserve(text.length() + 64 + text.runs().size() * 48);
        keyAppend(key, text.string());
        keyAppend(key, font);
        keyAppend(key, options.width);
        keyAppend(key, options.maximumLines);
        keyAppend(key, options.lineBreak);
        keyAppend(key, options.minimumScale);
        for (const auto& run : text.runs()) {
            const auto& attributes = run.attributes;
            keyAppend(key, run.range.location);
            keyAppend(key, run.range.length);
            // The flag keeps a run without a font distinct from one whose font bytes happen to
            // resemble the fields that follow.
            keyAppend(key, attributes.font.has_value());
            if (attributes.font) {
                keyAppend(key, *attributes.font);
            }
            const ZLVColor color = attributes.foregroundColor.value_or(ZLVColor{-1.0, -1.0, -1.0, -1.0});
            keyAppend(key, color.red);
            keyAppend(key, color.green);
            keyAppend(key, color.blue);
            keyAppend(key, color.alpha);
            // NaN stands for no kerning. makeLayout skips a kerning that is not finite, so a run
            // that really carries NaN would get the same layout anyway.
            keyAppend(key, attributes.kern.value_or(std::nan("")));
            keyAppend(key, attributes.paragraphStyle.has_value());
            if (attributes.paragraphStyle) {
                keyAppend(key, attributes.paragraphStyle->lineHeightMultiple);
                keyAppend(key, attributes.paragraphStyle->lineSpacing);
            }
        }
        return key;
    }

    // The text in its fonts at `scale`, its runs' colours and kerning, with its paragraph's spacing.
    PangoLayout* makeLayout(const ZLVAttributedString& text, const ZLVFont& font, double scale) {
        // Counts layouts made, not texts: a text that shrinks to fit adds twelve, one at full
        // size, one at the minimum scale and ten during the search.
        ++_statistics.layouts;
        PangoLayout* layout = pango_layout_new(_context);
        const std::string valid = textValidUtf8(text.string());
        pango_layout_set_text(layout, valid.data(), static_cast<int>(valid.size()));
        PangoFontDescription* base = textFontDescription(font, scale);
        pango_layout_set_font_description(layout, base);
        pango_font_description_free(base);
        PangoAttrList* attributes = pango_attr_list_new();
        bool paragraphSet = false;
        for (const auto& run : text.runs()) {
            // Pango takes attribute ranges as byte offsets, as the runs do, so they carry over
            // unchanged.
            const auto start = static_cast<guint>(run.range.location);
            const auto end = static_cast<guint>(run.range.end());
            // The attribute list takes ownership of what is inserted, so the attributes are not
            // freed here.
            const auto insert = [&](PangoAttribute* attribute) {
                attribute->start_index = start;
                attribute->end_index = end;
                pango_attr_list_insert(attributes, attribute);
            };
            const auto& set = run.attributes;
            // A run in the base font needs no attribute, as the layout's own description already
            // covers it.
            if (set.font && *set.font != font) {
                PangoFontDescription* description = textFontDescription(*set.font, scale);
                insert(pango_attr_font_desc_new(description));
                pango_font_description_free(description);
            }
            if (set.foregroundColor) {
                insert(pango_attr_foreground_new(textColorChannel(set.foregroundColor->red),
                                                 textColorChannel(set.foregroundColor->green),
                                                 textColorChannel(set.foregroundColor->blue)));
                // Pango's foreground colour has no alpha channel, so opacity travels as an
                // attribute of its own.
                insert(pango_attr_foreground_alpha_new(textColorChannel(set.foregroundColor->alpha)));
            }
            if (set.kern && std::isfinite(*set.kern) && *set.kern != 0.0) {
                insert(pango_attr_letter_spacing_new(textPangoUnits(*set.kern * scale)));
            }
            // Pango keeps line spacing per layout, not per range, so the first run that has a
            // paragraph style decides for the whole text and later ones are ignored.
            if (set.paragraphStyle && !paragraphSet) {
                paragraphSet = true;
                if (set.paragraphStyle->lineSpacing > 0.0) {
                    pango_layout_set_spacing(layout, textPangoUnits(set.paragraphStyle->lineSpacing * scale));
                }
                // A multiple of the line height is not multiplied by `scale`: it follows the font
                // size, which is scaled already. The spacing above is in points and has to be.
                if (set.paragraphStyle->lineHeightMultiple > 0.0) {
                    pango_layout_set_line_spacing(layout,
                                                  static_cast<float>(set.paragraphStyle->lineHeightMultiple));
                }
            }
        }
        pango_layout_set_attributes(layout, attributes);
        // The layout holds its own reference to the list, so this one is given up.
        pango_attr_list_unref(attributes);
        return layout;
    }

    // The layout at one scale, cut to the options' lines.
    TextLaidOut layOut(const ZLVAttributedString& text, const ZLVFont& font,
                       const ZLVTextLayout::Options& options, double scale) {
        using LineBreak = ZLVTextLayout::LineBreak;
        TextLaidOut result;
        result.layout = makeLayout(text, font, scale);
        PangoLayout* layout = result.layout;
        const size_t limit = options.maximumLines;
        const bool truncates = textTruncates(options.lineBreak);
        // One clipped line runs on past the width; every other mode breaks its lines there.
        const bool breaks = textHasWidth(options) && !(options.lineBreak == LineBreak::clip && limit == 1);
        if (breaks) {
            pango_layout_set_width(layout, textPangoUnits(std::min(options.width, kTextWidestWidth)));
            // Except by character, lines break between words, and inside a word only when it is
            // too long for a line of its own.
            pango_layout_set_wrap(layout, options.lineBreak == LineBreak::byCharacter ? PANGO_WRAP_CHAR
                                                                                      : PANGO_WRAP_WORD_CHAR);
        }
        // Counted before any ellipsis is applied: this number later tells whether lines were lost.
        auto lines = static_cast<size_t>(pango_layout_get_line_count(layout));
        result.shownLines = lines;
        if (limit != 0 && lines > limit) {
            if (breaks && truncates) {
                // Pango ends a layout with the line after which two more would not fit its height: half
                // a line below the last one kept, measured before ellipsizing (a height of 0 is one line
                // of the whole text).
                int height = 0;
                if (limit > 1) {
                    PangoLayoutLine* last =
                        pango_layout_get_line_readonly(layout, static_cast<int>(limit - 1));
                    PangoRectangle extent;
                    pango_layout_line_get_extents(last, nullptr, &extent);
                    PangoLayoutIter* iter = pango_layout_get_iter(layout);
                    for (size_t i = 0; i + 1 < limit; ++i) {
                        pango_layout_iter_next_line(iter);
                    }
                    PangoRectangle placed;
                    pango_layout_iter_get_line_extents(iter, nullptr, &placed);
                    pango_layout_iter_free(iter);
                    height = placed.y + placed.height + extent.height / 2;
                }
                pango_layout_set_ellipsize(
                    layout, options.lineBreak == LineBreak::truncateHead     ? PANGO_ELLIPSIZE_START
                            : options.lineBreak == LineBreak::truncateMiddle ? PANGO_ELLIPSIZE_MIDDLE
                                                                             : PANGO_ELLIPSIZE_END);
                pango_layout_set_height(layout, height);
                // The ellipsis and height make Pango lay the text out again, so the lines are
                // counted anew and held to the limit.
                result.shownLines = std::min(limit, static_cast<size_t>(pango_layout_get_line_count(layout)));
            } else {
                result.shownLines = limit;
            }
        }
        auto& metrics = result.metrics;
        metrics.scale = scale;
        metrics.lineCount = result.shownLines;
        metrics.ellipsized = pango_layout_is_ellipsized(layout) != FALSE;
        // Lines dropped without an ellipsis count as well: five lines cut to three by word
        // wrapping give 3 < 5. A single clipped line running past the width does not count, which
        // is why fitted also compares widths.
        metrics.truncated = metrics.ellipsized || result.shownLines < lines;
        int widest = 0;
        int bottom = 0;
        PangoLayoutIter* iter = pango_layout_get_iter(layout);
        for (size_t i = 0; i < result.shownLines; ++i) {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            widest = std::max(widest, logical.width);
            // Lines run downwards, so the value left by the last shown line is the height of the
            // text.
            bottom = logical.y + logical.height;
            const double baseline = textPoints(pango_layout_iter_get_baseline(iter));
            if (i == 0) {
                metrics.firstBaseline = baseline;
            }
            metrics.lastBaseline = baseline;
            if (!pango_layout_iter_next_line(iter)) {
                break;
            }
        }
        pango_layout_iter_free(iter);
        // Rounded up to whole points, so a box of the measured size holds the text: a width of
        // 83.2 is reported as 84.
        metrics.size = {std::ceil(textPoints(widest)), std::ceil(textPoints(bottom))};
        return result;
    }

    // The layout, shrunk first when the options let it and the text is cut at its own size.
    TextLaidOut fitted(const ZLVAttributedString& text, const ZLVFont& font,
                       const ZLVTextLayout::Options& options) {
        TextLaidOut full = layOut(text, font, options, 1.0);
        // A minimum scale that is not finite counts as 1, meaning no shrinking. At 0 the font size
        // is still held to kTextSmallestSize.
        const double minimum =
            std::clamp(std::isfinite(options.minimumScale) ? options.minimumScale : 1.0, 0.0, 1.0);
        // Measured widths are rounded up, so the limit is too: text 83.2 wide in a width of 83.5
        // compares 84 with 84 and fits.
        const auto fits = [&](const TextLaidOut& laid) {
            return !laid.metrics.truncated &&
                   (!textHasWidth(options) || laid.metrics.size.width <= std::ceil(options.width));
        };
        if (minimum >= 1.0 || fits(full)) {
            return full;
        }
        TextLaidOut smallest = layOut(text, font, options, minimum);
        // Even the smallest size is cut, so searching is pointless; the text is shown at the
        // minimum scale with its cut.
        if (!fits(smallest)) {
            return smallest;
        }
        // Throughout the search `low` is a scale that fits, `smallest` is the layout made at it,
        // and `high` is one that does not fit. From a minimum of 0.5 the first try is 0.75, then
        // 0.875 if that fits or 0.625 if not. The result is therefore a layout known to fit, never
        // the last failed try.
        double low = minimum;
        double high = 1.0;
        for (int step = 0; step < kTextShrinkSteps; ++step) {
            const double middle = (low + high) / 2.0;
            TextLaidOut tried = layOut(text, font, options, middle);
            if (fits(tried)) {
                low = middle;
                smallest = std::move(tried);
            } else {
                high = middle;
            }
        }
        return smallest;
    }

    PangoFontMap* _fontMap;
    PangoContext* _context;
    // A list rather than a vector, because the index keeps iterators and key views into it that
    // must survive insertions and reordering.
    std::list<std::pair<std::string, TextLaidOut>> _entries; // the most recently used first
    std::unordered_map<std::string_view, decltype(_entries)::iterator> _index;
    ZLVTextLayout::CacheStatistics _statistics;
};

std::mutex textMutex;             // guards textEngine and Pango
TextEngine* textEngine = nullptr; // made at the first use, dropped by releaseResources

// The caller must hold textMutex, both for this call and for as long as it uses the engine.
TextEngine& textEngineLocked() {
    if (textEngine == nullptr) {
        textEngine = new TextEngine();
    }
    return *textEngine;
}

// The share of a line's spare width that goes to its left. Justified and natural texts are set
// like left-aligned ones.
double textAlignmentShare(ZLVTextAlignment alignment) {
    switch (alignment) {
    case ZLVTextAlignment::center:
        return 0.5;
    case ZLVTextAlignment::right:
        return 1.0;
    case ZLVTextAlignment::left:
    case ZLVTextAlignment::justified:
    case ZLVTextAlignment::natural:
        break;
    }
    return 0.0;
}

} // namespace

ZLVTextLayout::Metrics ZLVTextLayout::measure(const ZLVAttributedString& text, const ZLVFont& font,
                                              const Options& options) {
    // The metrics are copied out before the lock is released, so the result does not depend on the
    // cache entry surviving. An empty text is laid out too and measures one line high.
    std::lock_guard lock(textMutex);
    return textEngineLocked().laidOut(text, font, options).metrics;
}

ZLVTextLayout::Metrics ZLVTextLayout::measure(const std::string& text, const ZLVFont& font,
                                              const Options& options) {
    // Takes no lock here: textMutex is not recursive, and the overload called locks it.
    return measure(ZLVAttributedString(text), font, options);
}

void ZLVTextLayout::draw(_cairo* context, const ZLVAttributedString& text, const Style& style,
                         const Options& options, const ZLVRect& box) {
    if (text.length() == 0) {
        return;
    }
    std::lock_guard lock(textMutex);
    TextEngine& engine = textEngineLocked();
    const TextLaidOut* laid = &engine.laidOut(text, style.font, options);
    // A box lower than the text shows the lines that fit in it, the last one cut as the options say.
    if (laid->shownLines > 1 && laid->metrics.size.height > box.size.height + 0.5) {
        size_t fitting = 1;
        PangoLayoutIter* iter = pango_layout_get_iter(laid->layout);
        for (size_t i = 0; i < laid->shownLines; ++i) {
            PangoRectangle logical;
            pango_layout_iter_get_line_extents(iter, nullptr, &logical);
            if (textPoints(logical.y + logical.height) <= box.size.height + 0.5) {
                fitting = std::max<size_t>(fitting, i + 1);
            }
            if (!pango_layout_iter_next_line(iter)) {
                break;
            }
        }
        pango_layout_iter_free(iter);
        Options fewer = options;
        fewer.maximumLines = fitting;
        // The pointer is replaced, as this lookup may evict the entry it pointed to. If the
        // options allow shrinking, the lower line limit may also bring back a smaller scale.
        laid = &engine.laidOut(text, style.font, fewer);
    }
    ZLVTextAlignment alignment = style.alignment;
    // The first run whose paragraph style names an alignment overrides the style's, for all lines
    // of the text.
    for (const auto& run : text.runs()) {
        if (run.attributes.paragraphStyle && run.attributes.paragraphStyle->alignment) {
            alignment = *run.attributes.paragraphStyle->alignment;
            break;
        }
    }
    const double share = textAlignmentShare(alignment);
    // Saving and restoring confine the clip and the colour to this text.
    cairo_save(context);
    cairo_rectangle(context, box.origin.x, box.origin.y, box.size.width, box.size.height);
    cairo_clip(context);
    // The colour for runs that set none; a run's own foreground attribute takes precedence.
    cairo_set_source_rgba(context, style.color.red, style.color.green, style.color.blue, style.color.alpha);
    // Negative spare height is shared as well: a text 30 high in a box of 20 starts 5 above it,
    // and the clip trims both ends equally.
    const double top = box.origin.y + (box.size.height - laid->metrics.size.height) / 2.0;
    PangoLayoutIter* iter = pango_layout_get_iter(laid->layout);
    for (size_t i = 0; i < laid->shownLines; ++i) {
        PangoRectangle logical;
        pango_layout_iter_get_line_extents(iter, nullptr, &logical);
        // Each line placed by the box's alignment: the layout's own width is the one it breaks at.
        const double x = box.origin.x + (box.size.width - textPoints(logical.width)) * share;
        // Pango draws a single line from its baseline, not its top, so the current point is put
        // there.
        cairo_move_to(context, x, top + textPoints(pango_layout_iter_get_baseline(iter)));
        pango_cairo_show_layout_line(context, pango_layout_iter_get_line_readonly(iter));
        if (!pango_layout_iter_next_line(iter)) {
            break;
        }
    }
    pango_layout_iter_free(iter);
    cairo_restore(context);
}

ZLVTextLayout::CacheStatistics ZLVTextLayout::cacheStatistics() {
    std::lock_guard lock(textMutex);
    // Asking for statistics does not create the engine; without one, default values are returned.
    return textEngine != nullptr ? textEngine->statistics() : CacheStatistics{};
}

// Frees the cached layouts and the counters along with the engine. A later measurement or drawing
// makes a new one with an empty cache.
void ZLVTextLayout::releaseResources() {
    std::lock_guard lock(textMutex);
    delete textEngine;
    textEngine = nullptr;
}
