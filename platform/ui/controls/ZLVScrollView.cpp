/*
 * Scrolls by moving the origin of the bounds, which is the content offset. Drags, animated scrolls
 * and scrollRectToVisible all end in setContentOffset, which drops a pending animation and tells
 * the delegate of a real move. Insets and content size give the range of offsets that
 * scrollRectToVisible, and a drag without bouncing, are held to. The delegate is held weakly and
 * looked up when there is something to report.
 */
#include "platform/ui/controls/ZLVScrollView.h"

#include "platform/mainloop/ZLVDelayedWork.h"
#include "platform/ui/input/ZLVPanGestureRecognizer.h"
#include "platform/ui/views/ZLVKeyValueObservation.h"
#include "platform/ui/views/ZLVLayoutGuide.h"
#include "platform/ui/views/ZLVUIClock.h"

#include <algorithm>
#include <utility>

ZLVScrollView::ZLVScrollView() : ZLVScrollView(ZLVRect::zero()) {}

ZLVScrollView::ZLVScrollView(ZLVRect frame)
    : ZLVView(frame), _pan(std::make_shared<ZLVPanGestureRecognizer>()) {
    setClipsToBounds(true);
    // The recogniser is the scroll view's own: it never outlives the view it calls.
    _pan->addTarget(this, [this](ZLVGestureRecognizer&) { handleDrag(); });
    addGestureRecognizer(_pan);
}

void ZLVScrollView::setScrollEnabled(bool enabled) {
    _scrollEnabled = enabled;
    _pan->setEnabled(enabled);
}

void ZLVScrollView::handleDrag() {
    // Holding the delegate here keeps it alive through the call made to it below; it may be null.
    const auto listener = delegate();
    switch (_pan->state()) {
    case ZLVGestureRecognizer::State::began:
        _dragging = true;
        // Taken before the delegate is told, so an offset set in its callback does not shift the
        // start the moves are counted from.
        _dragStartOffset = contentOffset();
        if (listener) {
            listener->scrollViewWillBeginDragging(*this);
        }
        break;
    case ZLVGestureRecognizer::State::changed: {
        // Counted from the start of the drag, not from the last move: started at 100, a
        // translation of 30 downwards gives 70.
        ZLVPoint offset = _dragStartOffset - _pan->translationInView(this);
        if (!_bounces) {
            const ZLVPoint minimum = minimumContentOffset();
            const ZLVPoint maximum = maximumContentOffset();
            offset = {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
        }
        setContentOffset(offset);
        break;
    }
    case ZLVGestureRecognizer::State::ended:
    case ZLVGestureRecognizer::State::cancelled:
        _dragging = false;
        if (listener) {
            listener->scrollViewDidEndDraggingWillDecelerate(*this, false);
        }
        break;
    default:
        break;
    }
}

ZLVScrollView::~ZLVScrollView() {
    if (_scrollAnimation) {
        // The pending work holds a plain pointer to this view.
        _scrollAnimation->cancel();
    }
}

void ZLVScrollView::setContentOffset(ZLVPoint offset) {
    // Comes before the equality test, so setting the present offset still stops a pending
    // animation. The delegate gets no scrollViewDidEndScrollingAnimation for one stopped this way.
    if (_scrollAnimation) {
        _scrollAnimation->cancel();
        _scrollAnimation.reset();
    }
    if (offset == contentOffset()) {
        return;
    }
    // Only the origin changes; the size of the bounds is kept.
    ZLVRect moved = bounds();
    moved.origin = offset;
    setBounds(moved);
    if (const auto listener = delegate()) {
        listener->scrollViewDidScroll(*this);
    }
}

void ZLVScrollView::setContentOffsetAnimated(ZLVPoint offset, bool animated) {
    if (!animated) {
        setContentOffset(offset);
        return;
    }
    if (_scrollAnimation) {
        _scrollAnimation->cancel();
    }
    // Lets the delayed work find out whether the view still exists before it touches a member.
    const std::weak_ptr<ZLVResponder> weak = weak_from_this();
    _scrollAnimation = ZLVUIClock::after(kScrollAnimationSeconds, [this, weak, offset] {
        if (!weak.lock()) {
            return;
        }
        // Cleared first, so that setContentOffset finds no animation to cancel while this one
        // lands.
        _scrollAnimation.reset();
        setContentOffset(offset);
        // Told even when the offset was already reached and setContentOffset reported no scroll.
        if (const auto listener = delegate()) {
            listener->scrollViewDidEndScrollingAnimation(*this);
        }
    });
}

void ZLVScrollView::setContentSize(ZLVSize size) {
    if (size == _contentSize) {
        return;
    }
    const ZLVSize old = _contentSize;
    // Stored before the handlers run, so contentSize() already gives them the new size.
    _contentSize = size;
    // Observations released or made invalid are cleared out here, at a change of size, not at the
    // moment they end.
    _sizeObservers.erase(std::remove_if(_sizeObservers.begin(), _sizeObservers.end(),
                                        [](const SizeObserver& observer) {
                                            const auto observation = observer.observation.lock();
                                            return !observation || !observation->isValid();
                                        }),
                         _sizeObservers.end());
    // Handlers may add observations, which would upset a loop over the member itself; one added
    // now first hears the next change. Validity is tested again in the loop because an earlier
    // handler may have ended a later observation.
    const auto observers = _sizeObservers;
    for (const SizeObserver& observer : observers) {
        const auto observation = observer.observation.lock();
        if (observation && observation->isValid()) {
            observer.handler(size, old);
        }
    }
}

void ZLVScrollView::setContentInset(ZLVEdgeInsets insets) {
    _contentInset = insets;
    setNeedsLayout();
}

ZLVEdgeInsets ZLVScrollView::adjustedContentInset() const {
    ZLVEdgeInsets adjusted = _contentInset;
    // The three other behaviours are treated alike: each adds the whole safe area on all four
    // sides.
    if (_adjustment != ContentInsetAdjustmentBehavior::never) {
        const ZLVEdgeInsets safe = safeAreaInsets();
        adjusted.top += safe.top;
        adjusted.left += safe.left;
        adjusted.bottom += safe.bottom;
        adjusted.right += safe.right;
    }
    return adjusted;
}

ZLVPoint ZLVScrollView::minimumContentOffset() const {
    const ZLVEdgeInsets inset = adjustedContentInset();
    return {-inset.left, -inset.top};
}

// Content 1000 high in a view 300 high, with insets of 20 at the top and 30 at the bottom, ranges
// from -20 to 1000 + 30 - 300 = 730. Content 100 high would end at -170 and is raised to -20, so
// it cannot scroll. The maximum is thus not below the minimum, which std::clamp requires of its
// callers here.
ZLVPoint ZLVScrollView::maximumContentOffset() const {
    const ZLVEdgeInsets inset = adjustedContentInset();
    const ZLVPoint minimum = minimumContentOffset();
    const ZLVSize size = bounds().size;
    return {std::max(minimum.x, _contentSize.width + inset.right - size.width),
            std::max(minimum.y, _contentSize.height + inset.bottom - size.height)};
}

// Each axis moves only if the rectangle sticks out of the part between the insets. Without insets,
// a view 300 high at offset 0 goes to 100 to show a rectangle from 350 to 400. The near edge is
// tested first, so it wins when the rectangle sticks out at both ends.
void ZLVScrollView::scrollRectToVisible(ZLVRect rect, bool animated) {
    const ZLVEdgeInsets inset = adjustedContentInset();
    const ZLVSize size = bounds().size;
    ZLVPoint offset = contentOffset();
    rect = rect.standardized();
    // The part of the content shown between the insets.
    if (rect.minY() < offset.y + inset.top) {
        offset.y = rect.minY() - inset.top;
    } else if (rect.maxY() > offset.y + size.height - inset.bottom) {
        offset.y = rect.maxY() - size.height + inset.bottom;
    }
    if (rect.minX() < offset.x + inset.left) {
        offset.x = rect.minX() - inset.left;
    } else if (rect.maxX() > offset.x + size.width - inset.right) {
        offset.x = rect.maxX() - size.width + inset.right;
    }
    // A rectangle partly or wholly outside the content does not pull the offset out of its range.
    const ZLVPoint minimum = minimumContentOffset();
    const ZLVPoint maximum = maximumContentOffset();
    offset = {std::clamp(offset.x, minimum.x, maximum.x), std::clamp(offset.y, minimum.y, maximum.y)};
    setContentOffsetAnimated(offset, animated);
}

// The list keeps only a weak reference, so the caller must hold the returned observation; once it
// is released, the handler is no longer called.
std::shared_ptr<ZLVKeyValueObservation> ZLVScrollView::observeContentSize(ContentSizeHandler handler) {
    auto observation = std::make_shared<ZLVKeyValueObservation>();
    _sizeObservers.push_back({observation, std::move(handler)});
    return observation;
}

// Made on first use and the same one afterwards. The member is a plain pointer, and the shared one
// goes to addLayoutGuide, so the reference is good only while the guide is kept there.
ZLVLayoutGuide& ZLVScrollView::contentLayoutGuide() {
    if (_contentGuide == nullptr) {
        auto guide = std::make_shared<ZLVLayoutGuide>("content");
        _contentGuide = guide.get();
        addLayoutGuide(std::move(guide));
    }
    return *_contentGuide;
}

ZLVLayoutGuide& ZLVScrollView::frameLayoutGuide() {
    if (_frameGuide == nullptr) {
        auto guide = std::make_shared<ZLVLayoutGuide>("frame");
        _frameGuide = guide.get();
        addLayoutGuide(std::move(guide));
    }
    return *_frameGuide;
}
