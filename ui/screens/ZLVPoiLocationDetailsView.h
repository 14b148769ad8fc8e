#pragma once

#include "platform/ui/views/ZLVView.h"
#include "ui/screens/ZLVPoiLocationDetailsActionButtonStyle.h"

#include <memory>

class ZLVButton;

// The location details of a point of interest with its action button ("Directions" or "Navigate"). The
// map widget enables the button only once the map is fully rendered and then asks it to restyle. Main
// thread only.
class ZLVPoiLocationDetailsView : public ZLVView {
public:
    static constexpr double kDisabledAlpha = 0.5;

    ZLVPoiLocationDetailsView(ZLVPoiLocationDetailsActionButtonStyle style, bool isActionButtonVisible);

    const std::shared_ptr<ZLVButton>& actionButton() const { return _actionButton; }
    ZLVPoiLocationDetailsActionButtonStyle actionButtonStyle() const { return _actionButtonStyle; }

    // The title of the style, and the button faded while it is disabled.
    void updateActionButton();

private:
    const ZLVPoiLocationDetailsActionButtonStyle _actionButtonStyle;
    const std::shared_ptr<ZLVButton> _actionButton;
};
