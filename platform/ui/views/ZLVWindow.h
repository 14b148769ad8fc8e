#pragma once

#include "platform/ui/controllers/ZLVStatusBarStyle.h"
#include "platform/ui/graphics/ZLVEdgeInsets.h"
#include "platform/ui/graphics/ZLVSize.h"
#include "platform/ui/views/ZLVView.h"

#include <memory>
#include <optional>

class ZLVViewController;

// A window of the platform's toolkit: the root of a view tree, with a root view controller whose view
// fills it, the keyboard focus (its first responder), the device's safe-area insets, and the layout
// pass of its tree (run on the main loop's next turn after a view in it asked for one).
//
// A new window is hidden and has the screen's bounds (ZLVScreen). makeKeyAndVisible() shows it and
// makes it the application's key window (ZLVApplication); the root view controller appears when the
// window is shown or, in a shown window, when it is set. Presented view controllers put their views in
// the window above the root's. Main thread only.
class ZLVWindow : public ZLVView {
public:
    ZLVWindow();
    explicit ZLVWindow(ZLVRect frame);
    ~ZLVWindow() override;

    const std::shared_ptr<ZLVViewController>& rootViewController() const { return _root; }
    // The previous root's view leaves, the new one's fills the window; in a shown window the previous
    // root disappears and the new one appears (their "did" calls on the main loop's next turn).
    void setRootViewController(std::shared_ptr<ZLVViewController> controller);

    void makeKeyAndVisible();
    void makeKeyWindow();
    bool isKeyWindow() const;
    // Showing a window with a root view controller makes it appear; hiding makes it disappear.
    void setHidden(bool hidden) override;

    // The device's safe-area insets (none by default), in points.
    ZLVEdgeInsets safeAreaInsets() const override { return _safeAreaInsets; }
    void setSafeAreaInsets(ZLVEdgeInsets insets);

    // The responder holding the keyboard focus, if any.
    std::shared_ptr<ZLVResponder> firstResponder() const { return _firstResponder.lock(); }

    // The status-bar style the window's visible view controllers ask for: from the root, through the
    // presented controllers that cover the screen, then each controller's
    // childViewControllerForStatusBarStyle, the last one's preferredStatusBarStyle.
    ZLVStatusBarStyle statusBarStyle() const;

    // A change of the window's size, as a rotation makes one: the root and presented view controllers
    // hear viewWillTransitionToSize first (not animated), then the window and their views take the
    // size.
    void transitionToSize(ZLVSize size);

private:
    friend class ZLVResponder;
    friend class ZLVView;

    ZLVWindow* asWindow() override { return this; }
    const ZLVWindow* asWindow() const override { return this; }
    void setFirstResponder(std::weak_ptr<ZLVResponder> responder) { _firstResponder = std::move(responder); }
    // Runs the layout and display passes on the main loop's next turn (once, however often asked).
    void scheduleUpdatePass();
    void registerWithApplication();

    std::shared_ptr<ZLVViewController> _root;
    ZLVEdgeInsets _safeAreaInsets;
    std::weak_ptr<ZLVResponder> _firstResponder;
    bool _updatePassScheduled = false;
};
