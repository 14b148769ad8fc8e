#pragma once

#include "platform/ui/graphics/ZLVColor.h"
#include "ui/widget/ZLVDrawerState.h"

#include <cstdint>
#include <optional>
#include <set>

class ZLVDrawerViewController;

// What the drawer asks of the screen it holds (search, point-of-interest details, route summary, the
// path-finding footer). Every child answers its content height and the component kinds it keeps
// visible; the other calls are optional and do nothing, or answer white, unless overridden. Called on
// the main thread only.
class ZLVDrawerViewControllerChildProtocol {
public:
    virtual ~ZLVDrawerViewControllerChildProtocol() = default;

    // The height of the child's content in that state (points, without the safe-area margin the drawer
    // adds), none for "as tall as the drawer may be". The drawer never uses more than the host allows.
    virtual std::optional<double> drawerContentHeight(ZLVDrawerViewController& drawer,
                                                      ZLVDrawerState state) = 0;
    // Values of ZLVMapWidgetComponentType to keep visible over the map in that state.
    virtual std::set<int64_t> visibleComponentTypes(ZLVDrawerViewController& drawer,
                                                    ZLVDrawerState state) = 0;

    virtual void willMoveToDrawerState(ZLVDrawerViewController& drawer, ZLVDrawerState state) {
        (void)drawer;
        (void)state;
    }
    virtual void didMoveToDrawerState(ZLVDrawerViewController& drawer, ZLVDrawerState state) {
        (void)drawer;
        (void)state;
    }
    virtual ZLVColor drawerBackgroundColor(ZLVDrawerViewController& drawer) {
        (void)drawer;
        return ZLVColor::white();
    }
    // While the user drags: 0 at (or below) the collapsed position, 1 at (or above) the expanded one.
    virtual void drawerTransitionProgress(ZLVDrawerViewController& drawer, double progress) {
        (void)drawer;
        (void)progress;
    }
};
