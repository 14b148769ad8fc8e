/*
 * Follows containers and presented controllers from a starting point to the controller in front.
 * zlv_visibleViewController only supplies the window's root, so the same search can start at
 * another controller too.
 */
#include "ui/categories/ZLVWindowZelvor.h"

#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controllers/ZLVTabBarController.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVWindow.h"

std::shared_ptr<ZLVViewController> ZLVWindowZelvor::zlv_visibleViewController(const ZLVWindow& window) {
    return getVisibleViewControllerFrom(window.rootViewController());
}

std::shared_ptr<ZLVViewController>
ZLVWindowZelvor::getVisibleViewControllerFrom(const std::shared_ptr<ZLVViewController>& controller) {
    // A loop rather than recursion, bounded so that an odd hierarchy cannot keep it going.
    constexpr int kMaximumSteps = 64;
    std::shared_ptr<ZLVViewController> current = controller;
    // A container that has no current controller makes `current` null, which ends the loop with an
    // empty result.
    for (int step = 0; current && step < kMaximumSteps; ++step) {
        if (const auto navigation = std::dynamic_pointer_cast<ZLVNavigationController>(current)) {
            current = navigation->visibleViewController();
        } else if (const auto tabs = std::dynamic_pointer_cast<ZLVTabBarController>(current)) {
            current = tabs->selectedViewController();
        } else {
            auto presented = current->presentedViewController();
            // A controller that reports itself as presented counts as the end, or the loop would
            // spin on it until the steps ran out.
            if (!presented || presented == current) {
                return current;
            }
            current = std::move(presented);
        }
    }
    // Gives null, or after 64 steps the controller reached so far.
    return current;
}
