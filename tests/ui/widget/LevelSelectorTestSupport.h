#pragma once

// The level selector's tests: the sample mall's levels, and the selector placed as the map widget places
// it, in a component container over the screen.

#include <memory>
#include <vector>

#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVSite.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVSite.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVWindow.h"
#include "tools/walk-simulator/SampleMall.h"
#include "ui/widget/ZLVLevelSelectorViewController.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"

namespace level_selector_support {

// The sample mall's building levels in the content's order (B1, then F1 to F4), read from its
// sites.json and linked as the site-building manager links them; the records live for the program.
inline std::vector<std::shared_ptr<ZLVLevel>> sampleMallLevels() {
    static const std::shared_ptr<__ZLVSite> record = [] {
        __ZLVJsonToSitesConverter sites;
        if (!sites.convertJson(sample_mall::readText("sites.json"), ZLV::kUnset)) {
            return std::shared_ptr<__ZLVSite>();
        }
        auto site = sites.getSites().at(0);
        for (const auto& building : site->getBuildings()) {
            building->setSite(site);
            for (const auto& level : building->getLevels()) {
                level->setBuilding(building);
            }
        }
        return site;
    }();
    if (!record) {
        return {};
    }
    return ZLVSite::initWithSite(record)->buildings().at(0)->levels();
}

// As the widget places the selector: a child of `root`, at the bottom-trailing corner of a component
// container that fills the root's view in the shown `window`, the container being the space the list
// may expand into. The container, for the test to keep.
inline std::shared_ptr<ZLVMapWidgetComponentContainerView>
placeInComponentContainer(ZLVWindow& window, const std::shared_ptr<ZLVViewController>& root,
                          const std::shared_ptr<ZLVLevelSelectorViewController>& selector) {
    window.setRootViewController(root);
    window.makeKeyAndVisible();
    root->addChildViewController(selector);
    auto container = std::make_shared<ZLVMapWidgetComponentContainerView>();
    container->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->view()->addSubview(container);
    container->dockVertically(
        {ZLVMapWidgetComponentVerticalPlacement::top, ZLVMapWidgetComponentVerticalPlacement::bottom});
    container->dockHorizontally({ZLVMapWidgetComponentHorizontalPlacement::leading,
                                 ZLVMapWidgetComponentHorizontalPlacement::trailing});
    selector->setExpandableCoordinateSpace(container);
    container->addComponent(selector, ZLVMapWidgetComponentPlacement::bottomTrailing());
    selector->didMoveToParentViewController(root.get());
    return container;
}

} // namespace level_selector_support
