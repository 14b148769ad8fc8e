#pragma once

class ZLVScrollView;

// What a scroll view tells its delegate (the platform's scroll-view delegate); every call is optional.
class ZLVScrollViewDelegate {
public:
    virtual ~ZLVScrollViewDelegate() = default;

    virtual void scrollViewDidScroll(ZLVScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewWillBeginDragging(ZLVScrollView& scrollView) { (void)scrollView; }
    virtual void scrollViewDidEndDraggingWillDecelerate(ZLVScrollView& scrollView, bool decelerate) {
        (void)scrollView;
        (void)decelerate;
    }
    virtual void scrollViewDidEndScrollingAnimation(ZLVScrollView& scrollView) { (void)scrollView; }
};
