#pragma once

#include <memory>

#include "platform/ui/controllers/ZLVViewController.h"

class ZLVButton;

// The popup an application may show to announce augmented-reality navigation: a card over a faint
// backdrop, presented over the current context so the screen beneath stays visible. Activate closes it
// and, once the user lets the camera run (ZLVARCameraPermissionFlow: asked when never asked, the
// arNoCameraPermission popup when refused), presents a new AR screen full screen from the key window's
// visible controller; the close button only closes it. Both do nothing when the popup was not presented.
// The library never shows it by itself and records nothing about it. Main thread only.
class ZLVARWelcomeViewController : public ZLVViewController {
public:
    static constexpr const char* kCloseButtonLabel = "ar-welcome-popup-close-button";

    ZLVARWelcomeViewController();

    void viewDidLoad() override;

    const std::shared_ptr<ZLVButton>& closeButton() const { return _closeButton; }
    // The Activate button's action.
    void activate();
    // The close button's action.
    void cancel();

private:
    const std::shared_ptr<ZLVButton> _closeButton;
};
