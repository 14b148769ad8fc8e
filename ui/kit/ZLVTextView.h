#pragma once

#include "platform/ui/controls/ZLVPlatformTextView.h"
#include "ui/kit/ZLVContentWrappableScrollable.h"

// The screens' text view: the platform's, wrapping its content (ZLVContentWrappableScrollable) once
// startContentWrapping is called, and drawing its text into snapshots, word-wrapped to its width with
// the toolkit's fixed text metrics (those of ZLVLabel), so that a picture shows the message.
// Main thread only.
class ZLVTextView : public ZLVPlatformTextView, public ZLVContentWrappableScrollable {
public:
    using ZLVPlatformTextView::ZLVPlatformTextView;
    ~ZLVTextView() override;

    ZLVScrollView& wrappableScrollView() override { return *this; }
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override;
};
