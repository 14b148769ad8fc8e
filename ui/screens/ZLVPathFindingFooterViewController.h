#pragma once

#include "platform/ui/controllers/ZLVViewController.h"

// The footer of the path-finding screen, shown in a drawer that cannot be dragged. This version is the
// drawer's child as the widget places it; its contents come with the guidance screen. Main thread only.
class ZLVPathFindingFooterViewController : public ZLVViewController {
public:
    void viewDidLoad() override;
};
