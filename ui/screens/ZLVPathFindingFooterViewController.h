#pragma once

#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/widget/ZLVDrawerViewControllerChildProtocol.h"

// The footer of the path-finding screen, shown in a drawer that cannot be dragged. This version is the
// drawer's child as the widget places it; its contents come with the guidance screen. Main thread only.
class ZLVPathFindingFooterViewController : public ZLVViewController,
                                           public ZLVDrawerViewControllerChildProtocol {
public:
    static constexpr double kDrawerContentHeight = 100.0;

    void viewDidLoad() override;

    std::optional<double> drawerContentHeight(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
    std::set<int64_t> visibleComponentTypes(ZLVDrawerViewController& drawer, ZLVDrawerState state) override;
};
