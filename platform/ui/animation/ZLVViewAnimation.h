#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

// A block of view changes animated over a duration (the platform's view animation: ZLVView's
// animateWithDuration calls). As the property animator, the stand-in runs the changes when the
// animation reaches its end (delay plus duration on the main loop's clock) and then the completion
// with finished true; a duration and delay of zero run the changes at once and the completion on the
// loop's next turn. Removing the animation before its end (remove(), the platform's removal of a
// layer's animations) applies the changes at once and tells the completion false. Each runs once.
//
// The options and a spring's damping ratio and initial velocity are kept as given. A running
// animation keeps itself alive until it ends. Main thread only.
class ZLVViewAnimation : public std::enable_shared_from_this<ZLVViewAnimation> {
public:
    struct Spring {
        double dampingRatio = 1.0;
        double initialVelocity = 0.0;
    };

    static std::shared_ptr<ZLVViewAnimation> start(double duration, double delay, uint64_t options,
                                                   std::optional<Spring> spring,
                                                   std::function<void()> animations,
                                                   std::function<void(bool finished)> completion);

    // Use start(); public for std::make_shared.
    ZLVViewAnimation(double duration, double delay, uint64_t options, std::optional<Spring> spring,
                     std::function<void()> animations, std::function<void(bool finished)> completion);

    double duration() const { return _duration; }
    double delay() const { return _delay; }
    uint64_t options() const { return _options; }
    const std::optional<Spring>& spring() const { return _spring; }
    // The changes were applied (at the end, or at a removal).
    bool isFinished() const { return _applied; }
    // Nothing once finished.
    void remove();

private:
    // Applies the changes (once), then the completion hears `finished`, at once or on the next turn.
    void end(bool finished, bool completionLater);

    double _duration;
    double _delay;
    uint64_t _options;
    std::optional<Spring> _spring;
    std::function<void()> _animations;
    std::function<void(bool finished)> _completion;
    bool _applied = false;
};
