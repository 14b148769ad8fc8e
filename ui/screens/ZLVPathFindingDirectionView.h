#pragma once

#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/views/ZLVView.h"

#include <memory>

// The guidance header's direction: a square icon as tall as the view at its leading edge, and beside
// it the instruction, white, on up to kTitleLines lines, shrinking to kMinimumScaleFactor of its size
// before it is cut. Main thread only.
class ZLVPathFindingDirectionView : public ZLVView {
public:
    static constexpr size_t kTitleLines = 4;
    static constexpr double kMinimumScaleFactor = 0.75;
    static constexpr double kTitleTrailingInset = 28.0; // points

    explicit ZLVPathFindingDirectionView(ZLVRect frame = ZLVRect::zero());

    const std::shared_ptr<ZLVImageView>& iconView() const { return _iconView; }
    const std::shared_ptr<ZLVLabel>& titleLabel() const { return _titleLabel; }

private:
    const std::shared_ptr<ZLVImageView> _iconView = std::make_shared<ZLVImageView>();
    const std::shared_ptr<ZLVLabel> _titleLabel = std::make_shared<ZLVLabel>();
};
