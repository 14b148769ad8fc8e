#pragma once

#include "platform/ui/views/ZLVView.h"

#include <cstdint>
#include <functional>
#include <vector>

// A view that sends actions to targets when events happen to it (the platform's control): taps,
// value changes, editing. Targets are keyed by an address of the caller's choosing (usually the
// object whose action it is), so that one call removes them; the action is a function given with
// the key. The control holds the functions: an action that captures an object the control may outlive
// must capture it weakly, or be removed first.
//
// Input is simulated: simulateTap() is a finger's tap, which the control takes only when it is enabled
// and a touch could reach it (ZLVView::canReceiveTouches). Main thread only.
class ZLVControl : public ZLVView {
public:
    using Action = std::function<void(ZLVControl& sender)>;

    // Bits of the platform's control events.
    struct Events {
        static constexpr uint64_t touchDown = 1 << 0;
        static constexpr uint64_t touchDownRepeat = 1 << 1;
        static constexpr uint64_t touchDragInside = 1 << 2;
        static constexpr uint64_t touchDragOutside = 1 << 3;
        static constexpr uint64_t touchUpInside = 1 << 6;
        static constexpr uint64_t touchUpOutside = 1 << 7;
        static constexpr uint64_t touchCancel = 1 << 8;
        static constexpr uint64_t valueChanged = 1 << 12;
        static constexpr uint64_t primaryActionTriggered = 1 << 13;
        static constexpr uint64_t editingDidBegin = 1 << 16;
        static constexpr uint64_t editingChanged = 1 << 17;
        static constexpr uint64_t editingDidEnd = 1 << 18;
        static constexpr uint64_t editingDidEndOnExit = 1 << 19;
        static constexpr uint64_t allTouchEvents = 0x0FFF;
        static constexpr uint64_t allEditingEvents = 0xF0000;
        static constexpr uint64_t allEvents = 0xFFFFFFFF;
    };

    // Bits of the platform's control states; normal is none of them.
    struct State {
        static constexpr uint64_t normal = 0;
        static constexpr uint64_t highlighted = 1 << 0;
        static constexpr uint64_t disabled = 1 << 1;
        static constexpr uint64_t selected = 1 << 2;
    };

    using ZLVView::ZLVView;

    // The same key and events may be added more than once; each addition is one action.
    void addTarget(const void* target, Action action, uint64_t events);
    // Removes the actions of `target` (of every target when none) for the given events.
    void removeTarget(const void* target, uint64_t events);
    // Runs the actions added for any of the events, in the order they were added.
    void sendActionsForControlEvents(uint64_t events);
    // Actions added so far, for tests: how many listen to any of the events.
    size_t actionCountForControlEvents(uint64_t events) const;

    bool isEnabled() const { return _enabled; }
    virtual void setEnabled(bool enabled) { _enabled = enabled; }
    bool isSelected() const { return _selected; }
    virtual void setSelected(bool selected) { _selected = selected; }
    bool isHighlighted() const { return _highlighted; }
    virtual void setHighlighted(bool highlighted) { _highlighted = highlighted; }
    // The State bits the flags make.
    uint64_t state() const;

    // A finger's tap on the control: touch down, then touch up inside, each event's actions run once.
    // False, and nothing sent, when the control is disabled or no touch could reach it.
    bool simulateTap();

private:
    struct Target {
        const void* key;
        Action action;
        uint64_t events;
    };

    std::vector<Target> _targets;
    bool _enabled = true;
    bool _selected = false;
    bool _highlighted = false;
};
