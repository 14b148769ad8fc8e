#pragma once

#include <memory>
#include <string>

#include "platform/ui/controls/ZLVCollectionViewCell.h"

class ZLVLabel;

// One line of an AR debug log (ZLVARDebugLogView): white text of up to three lines on a clear ground,
// 8 points in from the leading edge and centred vertically. Main thread only.
class ZLVARDebugLogCollectionViewCell : public ZLVCollectionViewCell {
public:
    static constexpr double kFontSize = 14.0;    // points
    static constexpr double kLeadingInset = 8.0; // points
    static constexpr size_t kNumberOfLines = 3;

    ZLVARDebugLogCollectionViewCell(ZLVRect frame, std::string reuseIdentifier);

    const std::shared_ptr<ZLVLabel>& label() const { return _label; }

private:
    const std::shared_ptr<ZLVLabel> _label;
};
