#pragma once

// What the map widget's tests read off the screen: the popups shown over a view controller, by title,
// and the controllers' views in the tree.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/kit/ZLVPopupConfiguration.h"
#include "ui/kit/ZLVPopupView.h"

namespace map_widget_test {

inline void collectPopups(const std::shared_ptr<ZLVView>& view,
                          std::vector<std::shared_ptr<ZLVPopupView>>& out) {
    if (!view) {
        return;
    }
    if (auto popup = std::dynamic_pointer_cast<ZLVPopupView>(view)) {
        out.push_back(std::move(popup));
        return;
    }
    for (const auto& subview : view->subviews()) {
        collectPopups(subview, out);
    }
}

// The popups shown over `host` (their overlays are its children), front last.
inline std::vector<std::shared_ptr<ZLVPopupView>> popupsOver(ZLVViewController& host) {
    std::vector<std::shared_ptr<ZLVPopupView>> popups;
    collectPopups(host.viewIfLoaded(), popups);
    return popups;
}

// Their messages, in the same order (the two AR popups share their title).
inline std::vector<std::string> popupMessagesOver(ZLVViewController& host) {
    std::vector<std::string> messages;
    for (const auto& popup : popupsOver(host)) {
        messages.push_back(popup->configuration() ? popup->configuration()->message.value_or("") : "");
    }
    return messages;
}

} // namespace map_widget_test
