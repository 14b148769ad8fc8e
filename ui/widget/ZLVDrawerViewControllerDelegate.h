#pragma once

#include "ui/widget/ZLVDrawerState.h"

class ZLVDrawerViewController;

// Hears the drawer's moves (the map widget: before a move it shows only the components the child wants
// in the new state). Held weakly by the drawer; called on the main thread only. drawerWillMoveToState
// comes only while the drawer holds a child, whose answers the delegate may read.
class ZLVDrawerViewControllerDelegate {
public:
    virtual ~ZLVDrawerViewControllerDelegate() = default;

    virtual void drawerWillMoveToState(ZLVDrawerViewController& drawer, ZLVDrawerState state) = 0;
    virtual void drawerDidMoveToState(ZLVDrawerViewController& drawer, ZLVDrawerState state) = 0;
};
