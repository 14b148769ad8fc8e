#pragma once

#include "platform/ui/controllers/ZLVViewController.h"

#include <memory>
#include <vector>

class ZLVNavigationBar;

// A stack of view controllers with a bar (the platform's navigation controller). The stack is its
// children, the root first; the top one's view fills the navigation controller's view, behind the
// bar. Push and pop update the stack at once and swap the views with the appearance calls of a
// transition (see ZLVViewController); each pushed controller hears willMoveToParentViewController at
// the push and didMoveToParentViewController when the transition ends, each popped one likewise with
// none. Every push and pop is recorded (ZLVUIRecorder). Main thread only.
class ZLVNavigationController : public ZLVViewController {
public:
    explicit ZLVNavigationController(std::shared_ptr<ZLVViewController> rootViewController = nullptr);
    ~ZLVNavigationController() override;

    const std::vector<std::shared_ptr<ZLVViewController>>& viewControllers() const {
        return childViewControllers();
    }
    // Replaces the stack; the top's change is a transition.
    void setViewControllers(std::vector<std::shared_ptr<ZLVViewController>> controllers, bool animated);
    // Refused with a log line for a controller already in a stack or presented.
    void pushViewController(std::shared_ptr<ZLVViewController> controller, bool animated);
    // None when only the root is left.
    std::shared_ptr<ZLVViewController> popViewControllerAnimated(bool animated);
    // Those popped, bottom first.
    std::vector<std::shared_ptr<ZLVViewController>> popToRootViewControllerAnimated(bool animated);
    std::shared_ptr<ZLVViewController> topViewController() const;
    // The top controller, or what it (or the navigation controller) presents, topmost.
    std::shared_ptr<ZLVViewController> visibleViewController() const;

    ZLVNavigationBar& navigationBar();
    bool isNavigationBarHidden() const { return _barHidden; }
    void setNavigationBarHidden(bool hidden, bool animated);

    void loadView() override;
    // The top controller's while the bar is hidden, as the platform asks it then.
    ZLVViewController* childViewControllerForStatusBarStyle() const override;

    // The height of the bar, in points.
    static constexpr double kBarHeight = 44.0;

private:
    void replaceStack(std::vector<std::shared_ptr<ZLVViewController>> stack, bool animated, const char* call);
    void placeBar();

    std::shared_ptr<ZLVNavigationBar> _bar;
    bool _barHidden = false;
};
