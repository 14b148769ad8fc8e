#pragma once

#include "platform/ui/graphics/ZLVPoint.h"

#include <cstddef>
#include <memory>

class ZLVResponder;
class ZLVView;

// A finger on the screen (the platform's touch): the view it landed on, where it is, its phase and
// how many taps it made. The place is kept in the window's coordinates and converted for any view of
// the same tree. Tests make touches and hand them to views (ZLVResponder::touchesBegan...) and
// recognisers' delegates; which view a touch lands on is the caller's choice.
class ZLVTouch {
public:
    enum class Phase { began, moved, stationary, ended, cancelled };

    // A touch at `location` in `view`'s coordinates; the view must live in a shared pointer.
    ZLVTouch(ZLVView& view, ZLVPoint location, Phase phase = Phase::began, size_t tapCount = 1);

    Phase phase() const { return _phase; }
    void setPhase(Phase phase) { _phase = phase; }
    size_t tapCount() const { return _tapCount; }
    // None once the view went away.
    std::shared_ptr<ZLVView> view() const;
    // In `view`'s coordinates; none means the window's.
    ZLVPoint locationInView(const ZLVView* view) const;
    // Moves the touch to `location` in its own view's coordinates, in the given phase.
    void moveTo(ZLVPoint location, Phase phase);
    // Seconds of the installed clock at the last change.
    double timestamp() const { return _timestamp; }

private:
    std::weak_ptr<ZLVResponder> _view;
    ZLVPoint _windowLocation;
    Phase _phase;
    size_t _tapCount;
    double _timestamp;
};
