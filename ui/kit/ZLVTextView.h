#pragma once

#include "platform/ui/controls/ZLVPlatformTextView.h"
#include "ui/kit/ZLVContentWrappableScrollable.h"

// The screens' text view: the platform's (which lays its text out and draws it), wrapping its content
// (ZLVContentWrappableScrollable) once startContentWrapping is called. Main thread only.
class ZLVTextView : public ZLVPlatformTextView, public ZLVContentWrappableScrollable {
public:
    using ZLVPlatformTextView::ZLVPlatformTextView;
    ~ZLVTextView() override;

    ZLVScrollView& wrappableScrollView() override { return *this; }
};
