#pragma once

#include <memory>

class ZLVViewController;
class ZLVWindow;

// What the library adds to the platform's window: the view controller the user sees.
//
// The search from a controller: a navigation controller continues with its visible controller, else a
// tab bar controller with its selected one, else a controller that presents another with the presented
// one; the first that is none of these is the answer. An absent start gives none. Main thread only.
class ZLVWindowZelvor {
public:
    // The search from the window's root view controller.
    static std::shared_ptr<ZLVViewController> zlv_visibleViewController(const ZLVWindow& window);
    static std::shared_ptr<ZLVViewController>
    getVisibleViewControllerFrom(const std::shared_ptr<ZLVViewController>& controller);

    ZLVWindowZelvor() = delete;
};
