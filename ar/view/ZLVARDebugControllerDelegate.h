#pragma once

#include <memory>

#include "ar/view/ZLVARViewControllerState.h"

class ZLVARViewPath;

// What the AR debug tools (ZLVARDebugController, ZLVARAutoPathController) ask of the AR screen, their
// one delegate, on the main thread.
class ZLVARDebugControllerDelegate {
public:
    virtual ~ZLVARDebugControllerDelegate() = default;

    // The route in every component at once, as a route update would set it; none clears it.
    virtual void useDebugPath(const std::shared_ptr<const ZLVARViewPath>& path) = 0;
    // destinationReached when a simulated walk ends.
    virtual void setState(ZLVARViewControllerState state) = 0;
    // Stops the session and every component.
    virtual void tearDown() = 0;
    // The screen's steps of appearing again (listener, session start, scanning when off).
    virtual void runAppearanceSteps() = 0;
};
