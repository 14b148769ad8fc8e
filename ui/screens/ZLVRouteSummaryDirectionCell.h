#pragma once

#include "platform/ui/controls/ZLVTableViewCell.h"

#include <memory>
#include <string>

class ZLVImageView;
class ZLVLabel;
class ZLVPathDirection;

// One row of the route summary's directions: the direction's icon in a 64 × 64 square (17 points from
// the leading edge), its message (up to three lines, shrinking to three quarters before it is cut) and
// its distance on the trailing side (up to two lines, right-aligned, at most 0.3 of the row's width),
// over a thin separator. A direction without an icon image leaves the square empty, so every message
// starts at the same place. Main thread only.
class ZLVRouteSummaryDirectionCell : public ZLVTableViewCell {
public:
    static constexpr const char* kIdentifier = "ZLVRouteSummaryDirectionCell.identifier";
    static constexpr double kSideInset = 17.0;
    static constexpr double kIconSide = 64.0;
    static constexpr double kMinimumScaleFactor = 0.75;

    ZLVRouteSummaryDirectionCell(Style style, std::string reuseIdentifier);

    const std::shared_ptr<ZLVImageView>& iconView() const { return _iconView; }
    const std::shared_ptr<ZLVLabel>& titleLabel() const { return _titleLabel; }
    const std::shared_ptr<ZLVLabel>& distanceLabel() const { return _distanceLabel; }

    // The icon, the message and the distance ("less than\n5 m" below the direction threshold, in the
    // user's unit with short names, on two lines).
    void configure(const ZLVPathDirection& direction);

private:
    const std::shared_ptr<ZLVImageView> _iconView;
    const std::shared_ptr<ZLVLabel> _titleLabel;
    const std::shared_ptr<ZLVLabel> _distanceLabel;
};
