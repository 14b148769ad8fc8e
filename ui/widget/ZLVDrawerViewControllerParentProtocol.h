#pragma once

#include <memory>

class ZLVDrawerViewController;
class ZLVView;

// A parent view controller that places its drawers in a view of its own choosing (the map widget's
// host view). A parent that does not adopt it hosts the drawer in its own view.
class ZLVDrawerViewControllerParentProtocol {
public:
    virtual ~ZLVDrawerViewControllerParentProtocol() = default;

    virtual std::shared_ptr<ZLVView> drawerParentViewForDrawer(ZLVDrawerViewController& drawer) = 0;
};
