/*
 * Sets the defaults that need code; the colour literal must stay parseable, since its result is
 * dereferenced without a check.
 */
#include "ui/kit/ZLVPopupConfiguration.h"

#include "ui/categories/ZLVColorZelvor.h"
#include "ui/kit/ZLVStrings.h"

ZLVPopupConfiguration::ZLVPopupConfiguration()
    : closeButtonHandler([] { return true; }), actionButtonTitle(ZLVStrings::stringForKey("OK")),
      actionButtonTintColor(*ZLVColorZelvor::colorWithHexString("346DF1")),
      actionButtonHandler([] { return true; }), outsideTapHandler([] { return false; }) {}
