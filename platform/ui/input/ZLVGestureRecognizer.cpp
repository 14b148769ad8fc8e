/*
 * Takes a gesture from its start checks to its targets' actions. startGesture asks the view and
 * the delegate and records location and touches; deliver then publishes each state and returns to
 * possible after a final one. The location is kept in the attached view's coordinates and
 * converted on request.
 */
#include "platform/ui/input/ZLVGestureRecognizer.h"

#include "platform/ui/input/ZLVTouch.h"
#include "platform/ui/views/ZLVView.h"

#include <algorithm>
#include <utility>

ZLVGestureRecognizer::ZLVGestureRecognizer(const void* target, Action action) {
    addTarget(target, std::move(action));
}

void ZLVGestureRecognizer::addTarget(const void* target, Action action) {
    // A key may repeat: its actions run in the order added, and removeTarget drops them together.
    _targets.push_back({target, std::move(action)});
}

void ZLVGestureRecognizer::removeTarget(const void* target) {
    std::erase_if(_targets, [&](const Target& entry) { return target == nullptr || entry.key == target; });
}

void ZLVGestureRecognizer::requireGestureRecognizerToFail(
    const std::shared_ptr<ZLVGestureRecognizer>& other) {
    if (other && other.get() != this) {
        _failureRequirements.push_back(other);
    }
}

std::vector<std::shared_ptr<ZLVGestureRecognizer>> ZLVGestureRecognizer::failureRequirements() const {
    std::vector<std::shared_ptr<ZLVGestureRecognizer>> alive;
    for (const auto& weak : _failureRequirements) {
        // Dead entries are skipped here but stay in the list.
        if (auto other = weak.lock()) {
            alive.push_back(std::move(other));
        }
    }
    return alive;
}

ZLVPoint ZLVGestureRecognizer::locationInView(const ZLVView* view) const {
    if (_view == nullptr || view == _view) {
        return _location;
    }
    // A null view stands for the window, the common ground between the two views.
    const ZLVPoint inWindow = _view->convertPointToView(_location, nullptr);
    return view != nullptr ? view->convertPointFromView(inWindow, nullptr) : inWindow;
}

ZLVPoint ZLVGestureRecognizer::convertVector(ZLVPoint vector, const ZLVView* view) const {
    if (_view == nullptr || view == _view) {
        return vector;
    }
    // Subtracting the converted origin cancels the offset between the views: with one of (100,
    // 50), the vector (3, 4) becomes (103, 54) - (100, 50) = (3, 4).
    return _view->convertPointToView(vector, view) - _view->convertPointToView({0.0, 0.0}, view);
}

ZLVPoint ZLVGestureRecognizer::convertVectorFrom(ZLVPoint vector, const ZLVView* view) const {
    if (_view == nullptr || view == _view) {
        return vector;
    }
    return _view->convertPointFromView(vector, view) - _view->convertPointFromView({0.0, 0.0}, view);
}

bool ZLVGestureRecognizer::startGesture(ZLVPoint location, size_t touches) {
    if (!_enabled || _view == nullptr || !_view->canReceiveTouches()) {
        return false;
    }
    const auto listener = delegate();
    if (listener && !listener->gestureRecognizerShouldReceiveTouch(*this, ZLVTouch(*_view, location))) {
        return false;
    }
    // Set before the next question, so the delegate can read them from the recogniser; a refused
    // touch leaves them unchanged.
    _location = location;
    _touches = touches;
    if (listener && !listener->gestureRecognizerShouldBegin(*this)) {
        // Calls no action for this state, and just resets the state and touch count.
        deliver(State::failed);
        return false;
    }
    return true;
}

void ZLVGestureRecognizer::deliver(State state) {
    // An action may take the recogniser off its view, which may hold it last.
    const auto keep = weak_from_this().lock();
    _state = state;
    if (state != State::failed) {
        // Iterates over a copy because an action may add or remove targets; one removed meanwhile
        // is still called this time.
        const auto targets = _targets;
        for (const Target& target : targets) {
            if (target.action) {
                target.action(*this);
            }
        }
    }
    // Reset after the loop, so actions still see the final state and the number of touches.
    if (state == State::ended || state == State::cancelled || state == State::failed) {
        _state = State::possible;
        _touches = 0;
    }
}
