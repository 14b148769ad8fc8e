#pragma once

#include "ui/kit/ZLVPredefinedPopup.h"

#include <functional>
#include <memory>

class ZLVPopupView;
class ZLVViewController;

// What the screens add to the platform's view controller: showing one of the library's standard popups
// over it. Main thread only.
class ZLVViewControllerPopup {
public:
    // Makes a popup of the case's configuration, with `actionHandler` in place of the action button's
    // handler when one is given, shows it over `host` with animation and answers it.
    static std::shared_ptr<ZLVPopupView> showPredefinedPopup(ZLVViewController& host,
                                                             ZLVPredefinedPopup popup,
                                                             std::function<bool()> actionHandler = {});

    ZLVViewControllerPopup() = delete;
};
