#include "platform/ui/controls/ZLVControl.h"

#include <algorithm>
#include <utility>

void ZLVControl::addTarget(const void* target, Action action, uint64_t events) {
    _targets.push_back({target, std::move(action), events});
}

void ZLVControl::removeTarget(const void* target, uint64_t events) {
    for (Target& entry : _targets) {
        if (target == nullptr || entry.key == target) {
            entry.events &= ~events;
        }
    }
    _targets.erase(std::remove_if(_targets.begin(), _targets.end(),
                                  [](const Target& entry) { return entry.events == 0; }),
                   _targets.end());
}

void ZLVControl::sendActionsForControlEvents(uint64_t events) {
    // An action may add or remove targets, or let the control go.
    const auto keep = weak_from_this().lock();
    const auto targets = _targets;
    for (const Target& entry : targets) {
        if ((entry.events & events) != 0 && entry.action) {
            entry.action(*this);
        }
    }
}

size_t ZLVControl::actionCountForControlEvents(uint64_t events) const {
    return static_cast<size_t>(std::count_if(
        _targets.begin(), _targets.end(), [&](const Target& entry) { return (entry.events & events) != 0; }));
}

uint64_t ZLVControl::state() const {
    uint64_t bits = State::normal;
    if (_highlighted) {
        bits |= State::highlighted;
    }
    if (!_enabled) {
        bits |= State::disabled;
    }
    if (_selected) {
        bits |= State::selected;
    }
    return bits;
}

bool ZLVControl::simulateTap() {
    if (!_enabled || !canReceiveTouches()) {
        return false;
    }
    const auto keep = weak_from_this().lock();
    setHighlighted(true);
    sendActionsForControlEvents(Events::touchDown);
    setHighlighted(false);
    sendActionsForControlEvents(Events::touchUpInside | Events::primaryActionTriggered);
    return true;
}
