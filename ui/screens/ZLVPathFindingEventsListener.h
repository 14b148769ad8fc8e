#pragma once

class ZLVPathFindingViewController;

// Hears the path-finding screen's button, on the main thread: close once the destination was reached,
// cancel in every other state (also before the first state arrives). Both default to nothing.
class ZLVPathFindingEventsListener {
public:
    virtual ~ZLVPathFindingEventsListener() = default;

    virtual void pathFindingDidTapClose(ZLVPathFindingViewController& screen) { (void)screen; }
    virtual void pathFindingDidTapCancel(ZLVPathFindingViewController& screen) { (void)screen; }
};
