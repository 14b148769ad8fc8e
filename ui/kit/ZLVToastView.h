#pragma once

#include "platform/ui/views/ZLVView.h"

#include <memory>

class ZLVLabel;

// One toast: a short text in a small white card with rounded corners and a soft shadow, the text in
// 346DF1, centred, on as many lines as it has, 10 points inside the card's edges. Main thread only.
class ZLVToastView : public ZLVView {
public:
    ZLVToastView();
    explicit ZLVToastView(ZLVRect frame);

    const std::shared_ptr<ZLVLabel>& label() const { return _label; }

private:
    std::shared_ptr<ZLVLabel> _label;
};
