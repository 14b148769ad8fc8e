#pragma once

#include "platform/ui/graphics/ZLVPoint.h"
#include "platform/ui/input/ZLVGestureRecognizerDelegate.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class ZLVView;

// A gesture recogniser (the platform's): attached to one view, it turns a gesture into states and
// calls its targets' actions with each state a gesture goes through. Gestures are scripted by tests
// (see the tap and pan recognisers): a gesture starts only when the recogniser is enabled, attached to
// a view a finger could reach (ZLVView::canReceiveTouches), its delegate lets it receive the touch
// (otherwise it hears nothing) and lets it begin (otherwise it fails). After a gesture ends or is
// cancelled, the recogniser is possible again.
//
// Targets are keyed by an address of the caller's choosing, as a control's; the recogniser holds the
// actions (capture weakly what it may outlive). Recognisers live in shared pointers; the view holds
// its recognisers. Main thread only.
class ZLVGestureRecognizer : public std::enable_shared_from_this<ZLVGestureRecognizer> {
public:
    enum class State { possible, began, changed, ended, cancelled, failed };
    using Action = std::function<void(ZLVGestureRecognizer& recognizer)>;

    ZLVGestureRecognizer() = default;
    ZLVGestureRecognizer(const void* target, Action action);
    virtual ~ZLVGestureRecognizer() = default;
    ZLVGestureRecognizer(const ZLVGestureRecognizer&) = delete;
    ZLVGestureRecognizer& operator=(const ZLVGestureRecognizer&) = delete;

    void addTarget(const void* target, Action action);
    // Removes the actions of `target` (of every target when none).
    void removeTarget(const void* target);
    size_t targetCount() const { return _targets.size(); }

    State state() const { return _state; }
    ZLVView* view() const { return _view; }
    bool isEnabled() const { return _enabled; }
    void setEnabled(bool enabled) { _enabled = enabled; }
    std::shared_ptr<ZLVGestureRecognizerDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVGestureRecognizerDelegate> delegate) {
        _delegate = std::move(delegate);
    }
    bool cancelsTouchesInView() const { return _cancelsTouchesInView; }
    void setCancelsTouchesInView(bool cancels) { _cancelsTouchesInView = cancels; }
    // Kept as records (in the order asked, those still alive): which recognisers must fail first.
    void requireGestureRecognizerToFail(const std::shared_ptr<ZLVGestureRecognizer>& other);
    std::vector<std::shared_ptr<ZLVGestureRecognizer>> failureRequirements() const;

    // Where the gesture is (its centroid), in `view`'s coordinates; none means the window's.
    ZLVPoint locationInView(const ZLVView* view) const;
    size_t numberOfTouches() const { return _touches; }

protected:
    // Starts a gesture at `location` (the recogniser's view's coordinates) with that many fingers: true
    // when the recogniser may have it; otherwise it hears nothing, or fails when it may receive the
    // touch but not begin.
    bool startGesture(ZLVPoint location, size_t touches);
    void setLocation(ZLVPoint location) { _location = location; }
    // Moves to the state and calls every target's action once; after ended, cancelled and failed the
    // recogniser is possible again.
    void deliver(State state);
    // The difference of two points of the recogniser's view, as seen in another view (none: the
    // window).
    ZLVPoint convertVector(ZLVPoint vector, const ZLVView* view) const;
    ZLVPoint convertVectorFrom(ZLVPoint vector, const ZLVView* view) const;

private:
    friend class ZLVView;

    struct Target {
        const void* key;
        Action action;
    };

    std::vector<Target> _targets;
    State _state = State::possible;
    ZLVView* _view = nullptr; // set and cleared by the view that holds the recogniser
    bool _enabled = true;
    std::weak_ptr<ZLVGestureRecognizerDelegate> _delegate;
    bool _cancelsTouchesInView = true;
    std::vector<std::weak_ptr<ZLVGestureRecognizer>> _failureRequirements;
    ZLVPoint _location;
    size_t _touches = 0;
};
