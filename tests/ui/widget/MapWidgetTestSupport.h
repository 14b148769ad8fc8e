#pragma once

// What the map widget's tests read off the screen: the popups shown over a view controller, by title,
// and the controllers' views in the tree.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/model/ZLVPoi.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVView.h"
#include "support/HandMadeSites.h"
#include "support/PoiFixtures.h"
#include "tools/walk-simulator/SampleMall.h"
#include "ui/kit/ZLVPopupConfiguration.h"
#include "ui/kit/ZLVPopupView.h"

namespace map_widget_test {

// A hand-made site 12 with building 10 of levels 0 to 2.
inline std::shared_ptr<__ZLVSite> handMadeSite() {
    return hand_made_sites::makeSite(12, {{10, {41.3800, 2.1700, 41.3810, 2.1716}, {0, 1, 2}}});
}

// The point of interest "Cafe Uno" of that site, on level 1 of building 10.
inline std::shared_ptr<ZLVPoi> cafeUno(const std::shared_ptr<__ZLVSite>& site) {
    auto record = PoiFixtures::make({"Cafe Uno", "shop", 41.3805, 2.1705, 10, 1});
    sample_mall::Buildings buildings(site);
    record->populateLocation(buildings);
    return ZLVPoi::initWithPoi(record);
}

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
