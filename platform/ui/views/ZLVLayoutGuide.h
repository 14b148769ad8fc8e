#pragma once

#include "platform/ui/graphics/ZLVRect.h"
#include "platform/ui/views/ZLVLayoutItem.h"

#include <string>
#include <utility>

// A rectangle of a view that constraints can name without a view of its own: the safe area, the
// layout margins, a scroll view's content and frame, or one a program adds (the platform's layout
// guides). Its frame, in its owning view's coordinates, is what a layout pass sets; nothing here
// computes it.
class ZLVLayoutGuide : public ZLVLayoutItem {
public:
    explicit ZLVLayoutGuide(std::string identifier = "");

    ZLVView* owningView() const { return _owningView; }
    ZLVView* owningLayoutView() override { return _owningView; }
    std::string layoutDescription() const override;
    const std::string& identifier() const { return _identifier; }
    void setIdentifier(std::string identifier) { _identifier = std::move(identifier); }
    ZLVRect layoutFrame() const { return _layoutFrame; }
    void setLayoutFrame(ZLVRect frame) { _layoutFrame = frame; }

private:
    friend class ZLVView;

    std::string _identifier;
    ZLVView* _owningView = nullptr; // set and cleared by the view that owns the guide
    ZLVRect _layoutFrame;
};
