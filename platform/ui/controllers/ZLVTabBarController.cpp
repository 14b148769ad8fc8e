/*
 * Keeps the tabs as child controllers and shows the selected one's view behind the bar. The index
 * _selected refers to the child list, so both change together when the tabs are replaced. placeBar
 * copies titles and selection into the bar and has to run again after either changes.
 */
#include "platform/ui/controllers/ZLVTabBarController.h"

#include "platform/ui/controllers/ZLVTabBar.h"
#include "platform/ui/views/ZLVScreen.h"
#include "platform/ui/views/ZLVView.h"

#include <string>
#include <utility>

ZLVTabBarController::ZLVTabBarController() : _bar(std::make_shared<ZLVTabBar>()) {}

ZLVTabBarController::~ZLVTabBarController() = default;

void ZLVTabBarController::loadView() {
    auto container = std::make_shared<ZLVView>(ZLVScreen::mainScreen().bounds());
    setView(container);
    if (const auto selected = selectedViewController()) {
        const auto selectedView = selected->view();
        selectedView->setFrame(container->bounds());
        container->addSubview(selectedView);
    }
    container->addSubview(_bar);
    placeBar();
}

void ZLVTabBarController::placeBar() {
    std::vector<std::string> titles;
    for (const auto& tab : childViewControllers()) {
        titles.push_back(tab->title().value_or(""));
    }
    _bar->showItems(std::move(titles), _selected);
    if (const auto container = viewIfLoaded()) {
        const ZLVRect bounds = container->bounds();
        // The bar grows by the bottom inset: an inset of 34 makes it 34 points taller and moves
        // its top up as much, so its lower edge stays on the container's.
        const double height = kBarHeight + container->safeAreaInsets().bottom;
        _bar->setFrame({0.0, bounds.size.height - height, bounds.size.width, height});
    }
}

ZLVTabBar& ZLVTabBarController::tabBar() {
    return *_bar;
}

std::shared_ptr<ZLVViewController> ZLVTabBarController::selectedViewController() const {
    const auto& tabs = childViewControllers();
    // With no tabs the index is 0 and out of range, which gives null.
    return _selected < tabs.size() ? tabs[_selected] : nullptr;
}

void ZLVTabBarController::setViewControllers(std::vector<std::shared_ptr<ZLVViewController>> controllers) {
    // A copy, since the loop below takes tabs out of the child list; it also keeps them alive
    // until the end.
    const auto previous = childViewControllers();
    const auto container = viewIfLoaded();
    const bool visible = appearance() == Appearance::appeared || appearance() == Appearance::appearing;
    const auto oldSelected = selectedViewController();
    if (oldSelected && visible) {
        oldSelected->beginAppearanceTransition(false, false);
    }
    for (const auto& tab : previous) {
        tab->willMoveToParentViewController(nullptr);
        // A view that has been placed elsewhere is left where it is.
        if (tab->viewIfLoaded() && container && tab->viewIfLoaded()->superview() == container.get()) {
            tab->viewIfLoaded()->removeFromSuperview();
        }
        tab->removeFromParentViewController();
    }
    if (oldSelected && visible) {
        oldSelected->endAppearanceTransition();
    }
    // The first tab is selected after each replacement, even if the old selection is among the new
    // tabs.
    _selected = 0;
    for (auto& tab : controllers) {
        if (tab) {
            addChildViewController(tab);
            tab->didMoveToParentViewController(this);
        }
    }
    if (const auto selected = selectedViewController(); selected && container) {
        const auto selectedView = selected->view();
        selectedView->setFrame(container->bounds());
        container->insertSubviewBelowSubview(selectedView, _bar.get());
    }
    if (container) {
        placeBar();
    }
}

void ZLVTabBarController::setSelectedIndex(size_t index) {
    if (index >= childViewControllers().size() || index == _selected) {
        return;
    }
    const auto from = selectedViewController();
    const auto to = childViewControllers()[index];
    // Set before the transition, so that code called during it already finds the new tab selected.
    _selected = index;
    // If the old tab's view isn't on display there is nothing to swap; before loading, the index
    // is enough for loadView.
    if (from && viewIfLoaded() && from->viewIfLoaded() && from->viewIfLoaded()->superview() != nullptr) {
        transitionFromViewController(from, to, 0.0, {});
    }
    placeBar();
}
