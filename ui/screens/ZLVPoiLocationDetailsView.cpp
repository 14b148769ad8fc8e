#include "ui/screens/ZLVPoiLocationDetailsView.h"

#include "platform/ui/controls/ZLVButton.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/kit/ZLVStrings.h"

ZLVPoiLocationDetailsView::ZLVPoiLocationDetailsView(ZLVPoiLocationDetailsActionButtonStyle style,
                                                     bool isActionButtonVisible)
    : _actionButtonStyle(style), _actionButton(std::make_shared<ZLVButton>()) {
    _actionButton->setAccessibilityIdentifier("poi-location-details-action-button");
    _actionButton->setHidden(!isActionButtonVisible);
    _actionButton->setTitleColor(ZLVColor::white(), ZLVControl::State::normal);
    _actionButton->setBackgroundColor(*ZLVColorZelvor::colorWithHexString("346DF1"));
    addSubview(_actionButton);
    updateActionButton();
}

void ZLVPoiLocationDetailsView::updateActionButton() {
    _actionButton->setTitle(
        ZLVStrings::stringForKey(_actionButtonStyle == ZLVPoiLocationDetailsActionButtonStyle::navigate
                                     ? "Navigate"
                                     : "Directions"),
        ZLVControl::State::normal);
    _actionButton->setAlpha(_actionButton->isEnabled() ? 1.0 : kDisabledAlpha);
}
