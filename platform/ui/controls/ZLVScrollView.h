#pragma once

#include "platform/ui/controls/ZLVScrollViewDelegate.h"
#include "platform/ui/graphics/ZLVEdgeInsets.h"
#include "platform/ui/views/ZLVView.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ZLVDelayedWork;
class ZLVKeyValueObservation;
class ZLVLayoutGuide;
class ZLVPanGestureRecognizer;

// A view whose content is larger than itself and moves under it (the platform's scroll view). The
// content offset is the bounds' origin, so subviews placed in content coordinates move with it. The
// offset, content size and insets are records; the delegate hears scrolls. An animated scroll lands
// after kScrollAnimationSeconds on the main loop's clock (one didScroll, then
// didEndScrollingAnimation); an offset set meanwhile replaces it.
//
// The user drags the content with the scroll view's own pan recogniser (panGestureRecognizer, driven
// by scripted steps as any pan): the delegate hears willBeginDragging, a didScroll per move (the
// offset is the one at the drag's start less the translation, kept within the content unless the view
// bounces), and didEndDragging without deceleration. Other targets may join that recogniser after the
// scroll view's own.
//
// The content size can be observed (ZLVKeyValueObservation): each change, with the new and the old
// size, reaches every valid observation in the order they were made. Main thread only.
class ZLVScrollView : public ZLVView {
public:
    enum class ContentInsetAdjustmentBehavior { automatic, scrollableAxes, never, always };
    using ContentSizeHandler =
        std::function<void(std::optional<ZLVSize> newSize, std::optional<ZLVSize> oldSize)>;

    static constexpr double kScrollAnimationSeconds = 0.3;

    ZLVScrollView();
    explicit ZLVScrollView(ZLVRect frame);
    ~ZLVScrollView() override;

    ZLVPoint contentOffset() const { return bounds().origin; }
    // Moves at once; the delegate hears didScroll when the offset changed.
    void setContentOffset(ZLVPoint offset);
    void setContentOffsetAnimated(ZLVPoint offset, bool animated);
    ZLVSize contentSize() const { return _contentSize; }
    void setContentSize(ZLVSize size);
    ZLVEdgeInsets contentInset() const { return _contentInset; }
    void setContentInset(ZLVEdgeInsets insets);
    // The content inset and, unless the behaviour is never, the safe-area insets the view reaches into.
    ZLVEdgeInsets adjustedContentInset() const;
    ContentInsetAdjustmentBehavior contentInsetAdjustmentBehavior() const { return _adjustment; }
    void setContentInsetAdjustmentBehavior(ContentInsetAdjustmentBehavior behavior) {
        _adjustment = behavior;
    }
    // Scrolls the least that shows the rectangle (content coordinates), within the content.
    void scrollRectToVisible(ZLVRect rect, bool animated);

    bool showsVerticalScrollIndicator() const { return _showsVertical; }
    void setShowsVerticalScrollIndicator(bool shows) { _showsVertical = shows; }
    bool showsHorizontalScrollIndicator() const { return _showsHorizontal; }
    void setShowsHorizontalScrollIndicator(bool shows) { _showsHorizontal = shows; }
    bool isScrollEnabled() const { return _scrollEnabled; }
    // Also enables or disables the pan recogniser, as the platform does.
    void setScrollEnabled(bool enabled);
    bool bounces() const { return _bounces; }
    void setBounces(bool bounces) { _bounces = bounces; }

    std::shared_ptr<ZLVScrollViewDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVScrollViewDelegate> delegate) { _delegate = std::move(delegate); }

    ZLVPanGestureRecognizer& panGestureRecognizer() { return *_pan; }
    bool isDragging() const { return _dragging; }

    std::shared_ptr<ZLVKeyValueObservation> observeContentSize(ContentSizeHandler handler);
    ZLVLayoutGuide& contentLayoutGuide();
    ZLVLayoutGuide& frameLayoutGuide();

    // The offset range the content allows: from minus the top and left insets to the content's end
    // plus the bottom and right insets, less the view's size.
    ZLVPoint minimumContentOffset() const;
    ZLVPoint maximumContentOffset() const;

private:
    void handleDrag();

    struct SizeObserver {
        std::weak_ptr<ZLVKeyValueObservation> observation;
        ContentSizeHandler handler;
    };

    std::weak_ptr<ZLVScrollViewDelegate> _delegate;
    ZLVSize _contentSize;
    ZLVEdgeInsets _contentInset;
    ContentInsetAdjustmentBehavior _adjustment = ContentInsetAdjustmentBehavior::automatic;
    bool _showsVertical = true;
    bool _showsHorizontal = true;
    bool _scrollEnabled = true;
    bool _bounces = true;
    std::vector<SizeObserver> _sizeObservers;
    ZLVLayoutGuide* _contentGuide = nullptr;
    ZLVLayoutGuide* _frameGuide = nullptr;
    std::shared_ptr<ZLVDelayedWork> _scrollAnimation;
    std::shared_ptr<ZLVPanGestureRecognizer> _pan;
    bool _dragging = false;
    ZLVPoint _dragStartOffset;
};
