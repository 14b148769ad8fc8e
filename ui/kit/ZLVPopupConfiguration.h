#pragma once

#include "platform/ui/graphics/ZLVColor.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

class ZLVImage;

// What a popup (ZLVPopupView) shows and does: its icon, title and message (each may be absent, and an
// absent one is left out of the card), the action button's title and colour, whether the close button
// shows, and the three handlers. A handler's answer says whether the popup hides after it ran.
//
// Shared by reference: a popup keeps the instance it was given, so a change made later shows the next
// time the popup is configured. Defaults: no title, message or icon; the close button shown; the
// action titled with the text of "OK" in 346DF1; the close and action handlers answer true (hide), the
// outside-tap handler false (a tap beside the card does nothing). Main thread only.
struct ZLVPopupConfiguration {
    using Handler = std::function<bool()>;

    ZLVPopupConfiguration();

    std::optional<std::string> title;
    std::optional<std::string> message;
    std::shared_ptr<ZLVImage> icon;
    bool shouldShowCloseButton = true;
    Handler closeButtonHandler;
    std::string actionButtonTitle;
    ZLVColor actionButtonTintColor;
    Handler actionButtonHandler;
    Handler outsideTapHandler;
};
