#pragma once

#include "platform/ui/controllers/ZLVViewController.h"

#include <cstddef>
#include <memory>
#include <vector>

class ZLVTabBar;

// Tabs of view controllers with a bar (the platform's tab bar controller). The tabs are its children;
// the selected one's view fills the tab bar controller's view, behind the bar. Selecting another tab
// swaps the views with the appearance calls of a transition that is not animated. Main thread only.
class ZLVTabBarController : public ZLVViewController {
public:
    ZLVTabBarController();
    ~ZLVTabBarController() override;

    const std::vector<std::shared_ptr<ZLVViewController>>& viewControllers() const {
        return childViewControllers();
    }
    // The first tab is selected.
    void setViewControllers(std::vector<std::shared_ptr<ZLVViewController>> controllers);
    size_t selectedIndex() const { return _selected; }
    // An index past the last tab is ignored.
    void setSelectedIndex(size_t index);
    std::shared_ptr<ZLVViewController> selectedViewController() const;
    ZLVTabBar& tabBar();

    void loadView() override;
    ZLVViewController* childViewControllerForStatusBarStyle() const override {
        return selectedViewController().get();
    }

    // The height of the bar, in points.
    static constexpr double kBarHeight = 49.0;

private:
    void placeBar();

    std::shared_ptr<ZLVTabBar> _bar;
    size_t _selected = 0;
};
