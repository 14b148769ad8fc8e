#pragma once

#include "platform/ui/animation/ZLVTimingCurveProvider.h"
#include "platform/ui/animation/ZLVViewAnimationCurve.h"
#include "platform/ui/graphics/ZLVPoint.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// An animator of view changes (the platform's property animator) on the main loop's clock. Its
// animations are functions that change views; the stand-in keeps no values between the start and the
// end, so it runs them when the animation reaches its end (delay plus duration after the start, pauses
// not counted): until then the views keep their old values, at the end they take the new ones and the
// completions hear the end position. The timing curve is kept as parameters.
//
// States as the platform's: inactive (not started, or finished), active (started, running or paused),
// stopped (stopAnimation without finishing, waiting for finishAnimationAtPosition). Stopping without
// finishing leaves the views as they are and calls no completion; finishing at the end applies the
// changes, at the start or the present position does not, and the completions hear that position.
//
// A running animator keeps itself alive until it ends. Animators live in shared pointers. Main thread
// only.
class ZLVViewPropertyAnimator : public std::enable_shared_from_this<ZLVViewPropertyAnimator> {
public:
    enum class State { inactive, active, stopped };
    enum class Position { end, start, current };
    using Animations = std::function<void()>;
    using Completion = std::function<void(Position position)>;

    ZLVViewPropertyAnimator(double duration, std::shared_ptr<const ZLVTimingCurveProvider> timingParameters);
    ZLVViewPropertyAnimator(double duration, ZLVViewAnimationCurve curve, Animations animations = {});
    ZLVViewPropertyAnimator(double duration, ZLVPoint controlPoint1, ZLVPoint controlPoint2,
                            Animations animations = {});
    // A spring of that damping ratio, from rest.
    ZLVViewPropertyAnimator(double duration, double dampingRatio, Animations animations = {});

    // Made and started at once, with an ease-in-out curve.
    static std::shared_ptr<ZLVViewPropertyAnimator>
    runningPropertyAnimatorWithDuration(double duration, double delay, uint64_t options,
                                        Animations animations, Completion completion);

    double duration() const { return _duration; }
    double delay() const { return _delay; }
    const std::shared_ptr<const ZLVTimingCurveProvider>& timingParameters() const { return _timing; }
    State state() const { return _state; }
    bool isRunning() const { return _running; }
    // The share of the duration that has passed (the delay not counted), from 0 to 1.
    double fractionComplete() const;

    void addAnimations(Animations animations);
    void addCompletion(Completion completion);
    // Starts, or resumes a paused animator; nothing while running or stopped.
    void startAnimation();
    void startAnimationAfterDelay(double delay);
    // Holds the clock of the animation; an inactive animator becomes active and paused.
    void pauseAnimation();
    void stopAnimation(bool withoutFinishing);
    // A stopped animator only.
    void finishAnimationAtPosition(Position position);

private:
    // Runs the end of a run started under `generation` (a later start, pause or stop makes it stale).
    void reachEnd(uint64_t generation);
    void finish(Position position);
    double elapsedSeconds() const;

    double _duration;
    std::shared_ptr<const ZLVTimingCurveProvider> _timing;
    std::vector<Animations> _animations;
    std::vector<Completion> _completions;
    State _state = State::inactive;
    bool _running = false;
    double _delay = 0.0;
    double _elapsedBeforePause = 0.0; // seconds of the duration passed before the present run
    double _runStart = 0.0;           // clock seconds at which the present run's duration starts
    uint64_t _generation = 0;
};
