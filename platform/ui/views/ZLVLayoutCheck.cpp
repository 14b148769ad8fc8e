/*
 * Reads a laid-out view tree and reports texts and images that are cut, squeezed to nothing, out
 * of bounds or covered. breaches first has collect flatten the visible tree into CheckedView
 * records in drawing order, with frames in the root's coordinates; it then judges each record
 * alone and afterwards compares the visible texts in pairs. Overlay marks are the one state shared
 * between calls: setOverlay writes them and collect reads them through isOverlay, so a view must
 * be marked before breaches runs. The remaining helpers extract content and format the lines.
 */
#include "platform/ui/views/ZLVLayoutCheck.h"

#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVPlatformTextView.h"
#include "platform/ui/controls/ZLVScrollView.h"
#include "platform/ui/controls/ZLVTextField.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/views/ZLVClassName.h"
#include "platform/ui/views/ZLVView.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <optional>

namespace {

// The views marked as overlays, while they live. Main thread only.
std::vector<std::weak_ptr<const ZLVResponder>>& overlayMarks() {
    // Weak references keep a mark from prolonging a view's life, and from passing to a new view
    // that happens to get a dead one's address.
    static std::vector<std::weak_ptr<const ZLVResponder>> marks;
    return marks;
}

// The text a view shows of its own; none for a view without one.
std::optional<std::string> shownText(const ZLVView& view) {
    std::optional<std::string> text;
    if (const auto* label = dynamic_cast<const ZLVLabel*>(&view)) {
        text = label->text();
    } else if (const auto* button = dynamic_cast<const ZLVButton*>(&view)) {
        text = button->currentTitle();
    } else if (const auto* field = dynamic_cast<const ZLVTextField*>(&view)) {
        // An empty field shows its placeholder, so that is the text that can be covered.
        text = field->text().empty() ? field->placeholder() : field->text();
    } else if (const auto* textView = dynamic_cast<const ZLVPlatformTextView*>(&view)) {
        text = textView->text();
    }
    // An empty string counts as no text, so a button without a title can still be described by its
    // image.
    if (text && text->empty()) {
        text.reset();
    }
    return text;
}

// The image a view shows of its own; null for a view without one.
std::shared_ptr<ZLVImage> shownImage(const ZLVView& view) {
    if (const auto* imageView = dynamic_cast<const ZLVImageView*>(&view)) {
        return imageView->image();
    }
    if (const auto* button = dynamic_cast<const ZLVButton*>(&view)) {
        return button->currentImage();
    }
    return nullptr;
}

// At most three decimals, no trailing zeros.
std::string checkNumber(double value) {
    // 12.34567 becomes 12346 / 1000 = 12.346. A value such as -0.0002 rounds to negative zero,
    // which the next step replaces.
    double rounded = std::round(value * 1000.0) / 1000.0;
    if (rounded == 0.0) {
        rounded = 0.0; // no "-0"
    }
    char text[32];
    std::snprintf(text, sizeof text, "%.10g", rounded);
    return text;
}

std::string checkRect(const ZLVRect& rect) {
    return "(" + checkNumber(rect.origin.x) + " " + checkNumber(rect.origin.y) + " " +
           checkNumber(rect.size.width) + " " + checkNumber(rect.size.height) + ")";
}

std::string checkQuoted(const std::string& text) {
    std::string quoted = "\"";
    for (const char c : text) {
        // Escaping line breaks keeps each breach on one line, and escaping quotes keeps the end of
        // the text recognisable.
        quoted += c == '\n' ? std::string("\\n") : c == '"' ? std::string("\\\"") : std::string(1, c);
    }
    return quoted + "\"";
}

// A view's class with its identifier, as a step of a path.
std::string checkName(const ZLVView& view) {
    std::string name = ZLVClassNameOf(view);
    if (view.accessibilityIdentifier()) {
        name += " id=" + checkQuoted(*view.accessibilityIdentifier());
    }
    return name;
}

// Whether `rect` reaches past `bounds` by more than the tolerance on a side.
bool reachesPast(const ZLVRect& rect, const ZLVRect& bounds) {
    // The tolerance absorbs rounding in the layout: against a right edge of 390, a rectangle
    // ending at 390.5 passes and one ending at 390.6 does not.
    const double t = ZLVLayoutCheck::kTolerance;
    return rect.minX() < bounds.minX() - t || rect.minY() < bounds.minY() - t ||
           rect.maxX() > bounds.maxX() + t || rect.maxY() > bounds.maxY() + t;
}

bool isNarrow(const ZLVRect& rect) {
    return rect.width() < ZLVLayoutCheck::kTolerance || rect.height() < ZLVLayoutCheck::kTolerance;
}

bool truncates(ZLVLabel::LineBreakMode mode) {
    return mode == ZLVLabel::LineBreakMode::byTruncatingHead ||
           mode == ZLVLabel::LineBreakMode::byTruncatingTail ||
           mode == ZLVLabel::LineBreakMode::byTruncatingMiddle;
}

// How a label's text is cut by its frame; empty when it is not.
std::string labelCut(const ZLVLabel& label, const std::string& text) {
    const double t = ZLVLayoutCheck::kTolerance;
    const ZLVSize needed = label.intrinsicContentSize();
    const ZLVRect frame = label.frame();
    const bool truncating = truncates(label.lineBreakMode());
    // A truncating or font-shrinking label is meant to cope with too little width, so only the
    // others are tested. For a text 120 wide, a frame of 119.6 passes and one of 119.4 is cut.
    if (frame.width() < needed.width - t && !truncating && !label.adjustsFontSizeToFitWidth()) {
        return "narrower than its text, " + checkNumber(needed.width) + " wide";
    }
    // A truncating label drops the lines it has no room for, but never draws less than its first.
    double lowest = needed.height;
    // For "Title\nDetails" a spare label with the same font measures "Title" alone, and that
    // height becomes the limit. Without a line break, or with a limit of one line, the full
    // measured height stays the limit.
    const size_t lineEnd = text.find('\n');
    if (truncating && lineEnd != std::string::npos && label.numberOfLines() != 1) {
        ZLVLabel firstLine;
        firstLine.setFont(label.font());
        firstLine.setText(text.substr(0, lineEnd));
        lowest = firstLine.intrinsicContentSize().height;
    }
    if (frame.height() < lowest - t) {
        return "lower than its text, " + checkNumber(lowest) + " high";
    }
    return {};
}

// A view of the tree that shows, as the check reads it.
struct CheckedView {
    const ZLVView* view = nullptr;
    ZLVRect frame;                        // in the root's coordinates
    std::optional<ZLVRect> shown;         // the part its clipping ancestors let show; none when they hide it
    bool inScrollContent = false;         // inside a scroll view, below it
    std::vector<const ZLVView*> overlays; // the overlays it is in, itself included
};

// Walks the tree parent first and subviews in order, which gives the drawing order that breaches
// relies on. The clip and the overlay list are passed by value, so what one branch adds does not
// leak into its siblings.
void collect(const ZLVView& view, const ZLVView& root, std::optional<ZLVRect> clip, bool inScroll,
             std::vector<const ZLVView*> overlays, std::vector<CheckedView>& into) {
    // Returning here drops the whole subtree, as a hidden view hides what is below it. The root is
    // kept whatever its state, so it is always the first record.
    if (&view != &root && (view.isHidden() || view.alpha() < ZLVLayoutCheck::kVisibleAlpha)) {
        return;
    }
    if (ZLVLayoutCheck::isOverlay(view)) {
        overlays.push_back(&view);
    }
    CheckedView checked;
    checked.view = &view;
    checked.frame = view.convertRectToView(view.bounds(), &root);
    checked.shown = clip ? checked.frame.intersection(*clip) : std::optional<ZLVRect>(checked.frame);
    checked.inScrollContent = inScroll;
    checked.overlays = overlays;
    // The root's own clipping is left out; otherwise nothing could be seen to reach past its
    // bounds. A view that is fully clipped away passes on an empty rectangle, because no clip at
    // all would mean that its subviews show in full.
    if (&view != &root && view.clipsToBounds()) {
        clip = checked.shown ? checked.shown : std::optional<ZLVRect>(ZLVRect{});
    }
    // The scroll view itself keeps the outer value; only what lies below it counts as scroll
    // content.
    const bool subviewsScroll = inScroll || dynamic_cast<const ZLVScrollView*>(&view) != nullptr;
    into.push_back(std::move(checked));
    for (const auto& subview : view.subviews()) {
        collect(*subview, root, clip, subviewsScroll, overlays, into);
    }
}

bool hasAncestorIn(const ZLVView& view, const std::vector<const ZLVView*>& views) {
    for (const ZLVView* ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        for (const ZLVView* other : views) {
            if (other == ancestor) {
                return true;
            }
        }
    }
    return false;
}

// Whether `front`, drawn after `back`, may cover it: it lies in an overlay that `back` is not in.
bool coversOnPurpose(const CheckedView& front, const CheckedView& back) {
    // One overlay that does not hold the back view is enough: a toast may cover a page's text, but
    // two texts in the same popup may not cover each other unless a nested overlay separates them.
    for (const ZLVView* overlay : front.overlays) {
        if (!back.view->isDescendantOfView(overlay)) {
            return true;
        }
    }
    return false;
}

} // namespace

void ZLVLayoutCheck::setOverlay(ZLVView& view, bool overlay) {
    auto& marks = overlayMarks();
    // Removing the view's old mark first keeps repeated calls from piling up duplicates, and makes
    // this step alone enough to unmark it. Marks of views that are gone are swept out on the way.
    std::erase_if(marks, [&view](const std::weak_ptr<const ZLVResponder>& mark) {
        const auto marked = mark.lock();
        return !marked || marked.get() == static_cast<const ZLVResponder*>(&view);
    });
    if (overlay) {
        marks.push_back(view.weak_from_this());
    }
}

bool ZLVLayoutCheck::isOverlay(const ZLVView& view) {
    for (const auto& mark : overlayMarks()) {
        // An expired mark locks to null, which cannot equal the address of a live view.
        if (mark.lock().get() == static_cast<const ZLVResponder*>(&view)) {
            return true;
        }
    }
    return false;
}

std::string ZLVLayoutCheck::describe(const ZLVView& view, const ZLVView& root) {
    std::string text = checkName(view);
    // A text wins over an image, so a button with both is named by its title.
    if (const auto shown = shownText(view)) {
        text += " text=" + checkQuoted(*shown);
    } else if (const auto image = shownImage(view)) {
        text += " image=" + checkQuoted(image->name());
    }
    text += " frame=" + checkRect(view.convertRectToView(view.bounds(), &root));
    std::string path;
    for (const ZLVView* ancestor = view.superview(); ancestor; ancestor = ancestor->superview()) {
        // Each ancestor is put in front, since the walk goes upwards while the path reads from the
        // root down.
        path = checkName(*ancestor) + (path.empty() ? "" : " > " + path);
        if (ancestor == &root) {
            break;
        }
    }
    return path.empty() ? text : text + " in " + path;
}

std::vector<std::string> ZLVLayoutCheck::breaches(const ZLVView& root) {
    std::vector<CheckedView> views;
    collect(root, root, std::nullopt, false, {}, views);

    std::vector<std::string> lines;
    std::vector<const ZLVView*> outside;
    std::vector<size_t> texts; // the views with a text that shows, in drawing order
    // Index 0 is the root, which sets the bounds and is not judged itself.
    for (size_t i = 1; i < views.size(); ++i) {
        const CheckedView& checked = views[i];
        const ZLVView& view = *checked.view;
        const auto text = shownText(view);
        const bool hasContent = text || shownImage(view);
        // A frame without width or height is reported as empty only; calling the same label cut as
        // well would add nothing.
        if (hasContent && isNarrow(checked.frame)) {
            lines.push_back("empty: " + describe(view, root));
        } else if (const auto* label = dynamic_cast<const ZLVLabel*>(&view); label && text) {
            const std::string cut = labelCut(*label, *text);
            if (!cut.empty()) {
                lines.push_back("cut: " + describe(view, root) + ", " + cut);
            }
        }
        // Parents come before their subviews in the records, so an outer view is already in the
        // outside list when its descendants are tested and keeps them from being named again.
        if (hasContent && !checked.inScrollContent && checked.shown && !checked.frame.isEmpty() &&
            reachesPast(*checked.shown, root.bounds()) && !hasAncestorIn(view, outside)) {
            outside.push_back(&view);
            lines.push_back("outside: " + describe(view, root) + ", past " + checkRect(root.bounds()));
        }
        if (text && checked.shown && !isNarrow(*checked.shown)) {
            texts.push_back(i);
        }
    }
    // Each pair is compared once, with the later record in front, so only the front view can be a
    // descendant of the other.
    for (size_t a = 0; a < texts.size(); ++a) {
        for (size_t b = a + 1; b < texts.size(); ++b) {
            const CheckedView& back = views[texts[a]];
            const CheckedView& front = views[texts[b]];
            const auto common = back.shown->intersection(*front.shown);
            // A text ending at y = 30 and another starting at 29.7 share 0.3, which is under the
            // tolerance and is passed over.
            if (!common || isNarrow(*common) || front.view->isDescendantOfView(back.view) ||
                coversOnPurpose(front, back)) {
                continue;
            }
            lines.push_back("overlap: " + describe(*back.view, root) + " and " + describe(*front.view, root));
        }
    }
    return lines;
}
