#pragma once

#include "platform/ui/controllers/ZLVViewController.h"

// The full-screen augmented-reality route screen, which the map widget's AR button presents. This
// version is the screen's frame only: a black full-screen view, presented full screen so that the map
// beneath disappears while it shows; the camera view, the route objects and the state machine come with
// the screen's own components. Main thread only.
class ZLVARViewController : public ZLVViewController {
public:
    ZLVARViewController();

    void viewDidLoad() override;
};
