/*
 * Drives view changes by a clock and a state. Starting schedules reachEnd() for the time left,
 * pausing stores the time already played, and both a natural end and finishAnimationAtPosition()
 * go through finish(), which runs the queued functions. Scheduled tasks are not withdrawn: each
 * carries the generation it was made under, and a start, pause, stop or finish raises the counter
 * so that older tasks do nothing.
 */
#include "platform/ui/animation/ZLVViewPropertyAnimator.h"

#include "platform/ui/animation/ZLVCubicTimingParameters.h"
#include "platform/ui/animation/ZLVSpringTimingParameters.h"
#include "platform/ui/views/ZLVUIClock.h"

#include <algorithm>
#include <utility>

ZLVViewPropertyAnimator::ZLVViewPropertyAnimator(
    double duration, std::shared_ptr<const ZLVTimingCurveProvider> timingParameters)
    : _duration(std::max(duration, 0.0)), _timing(std::move(timingParameters)) {
    // Without timing parameters the animator gets the default ease-in-out curve, so
    // timingParameters() is never null.
    if (!_timing) {
        _timing = std::make_shared<ZLVCubicTimingParameters>();
    }
}

ZLVViewPropertyAnimator::ZLVViewPropertyAnimator(double duration, ZLVViewAnimationCurve curve,
                                                 Animations animations)
    : ZLVViewPropertyAnimator(duration, std::make_shared<ZLVCubicTimingParameters>(curve)) {
    addAnimations(std::move(animations));
}

ZLVViewPropertyAnimator::ZLVViewPropertyAnimator(double duration, ZLVPoint controlPoint1,
                                                 ZLVPoint controlPoint2, Animations animations)
    : ZLVViewPropertyAnimator(duration,
                              std::make_shared<ZLVCubicTimingParameters>(controlPoint1, controlPoint2)) {
    addAnimations(std::move(animations));
}

ZLVViewPropertyAnimator::ZLVViewPropertyAnimator(double duration, double dampingRatio, Animations animations)
    : ZLVViewPropertyAnimator(duration,
                              std::make_shared<ZLVSpringTimingParameters>(dampingRatio, ZLVPoint{})) {
    addAnimations(std::move(animations));
}

std::shared_ptr<ZLVViewPropertyAnimator>
ZLVViewPropertyAnimator::runningPropertyAnimatorWithDuration(double duration, double delay, uint64_t options,
                                                             Animations animations, Completion completion) {
    (void)options;
    // Made as a shared pointer before it is started, because starting calls shared_from_this(),
    // which a constructor could not do.
    auto animator = std::make_shared<ZLVViewPropertyAnimator>(duration, ZLVViewAnimationCurve::easeInOut,
                                                              std::move(animations));
    animator->addCompletion(std::move(completion));
    animator->startAnimationAfterDelay(delay);
    return animator;
}

void ZLVViewPropertyAnimator::addAnimations(Animations animations) {
    // An empty function is dropped here because calling it in finish() would throw; the
    // constructors rely on this for their default argument.
    if (animations) {
        _animations.push_back(std::move(animations));
    }
}

void ZLVViewPropertyAnimator::addCompletion(Completion completion) {
    if (completion) {
        _completions.push_back(std::move(completion));
    }
}

double ZLVViewPropertyAnimator::elapsedSeconds() const {
    if (!_running) {
        return _elapsedBeforePause;
    }
    // During a delay `_runStart` lies in the future and the difference is negative; the floor
    // holds the elapsed time still until the delay is over.
    return _elapsedBeforePause + std::max(ZLVUIClock::nowSeconds() - _runStart, 0.0);
}

double ZLVViewPropertyAnimator::fractionComplete() const {
    if (_duration <= 0.0) {
        return _state == State::inactive && _elapsedBeforePause > 0.0 ? 1.0 : 0.0;
    }
    // Half a second into a two-second animation gives 0.25. The clamp matters when the loop runs
    // late and the clock is already past the end.
    return std::clamp(elapsedSeconds() / _duration, 0.0, 1.0);
}

void ZLVViewPropertyAnimator::startAnimation() {
    startAnimationAfterDelay(0.0);
}

void ZLVViewPropertyAnimator::startAnimationAfterDelay(double delay) {
    if (_running || _state == State::stopped) {
        return;
    }
    if (_state == State::inactive) {
        // A fresh start forgets the time of the previous run, while a resume keeps it and plays
        // only what is left.
        _elapsedBeforePause = 0.0;
        _delay = std::max(delay, 0.0);
    } else {
        delay = 0.0; // resuming: the delay was spent
    }
    _state = State::active;
    _running = true;
    // Started at clock 10 with a delay of 0.5 and a duration of 2, the run counts from 10.5 and
    // ends 2.5 seconds from now. Paused at 11.3 it has played 0.8, so a resume at 20 ends at 21.2.
    _runStart = ZLVUIClock::nowSeconds() + delay;
    const uint64_t generation = ++_generation;
    const double remaining = delay + std::max(_duration - _elapsedBeforePause, 0.0);
    // The task keeps the animator alive until the end; a stale one finds its generation passed.
    auto self = shared_from_this();
    ZLVUIClock::after(remaining, [self, generation] { self->reachEnd(generation); });
}

void ZLVViewPropertyAnimator::pauseAnimation() {
    if (_state == State::stopped) {
        return;
    }
    if (_running) {
        // Must be read before `_running` is cleared, since elapsedSeconds() leaves out the present
        // run once the flag is down.
        _elapsedBeforePause = elapsedSeconds();
        _running = false;
        ++_generation;
    }
    _state = State::active;
}

void ZLVViewPropertyAnimator::stopAnimation(bool withoutFinishing) {
    if (_state != State::active) {
        return;
    }
    _elapsedBeforePause = elapsedSeconds();
    _running = false;
    ++_generation;
    // From stopped, starting, pausing and stopping again all do nothing;
    // finishAnimationAtPosition() is the only way out.
    _state = withoutFinishing ? State::inactive : State::stopped;
}

void ZLVViewPropertyAnimator::finishAnimationAtPosition(Position position) {
    if (_state != State::stopped) {
        return;
    }
    finish(position);
}

void ZLVViewPropertyAnimator::reachEnd(uint64_t generation) {
    if (generation != _generation || !_running) {
        return;
    }
    // Set to exactly the duration, so a late task does not leave a larger elapsed time behind.
    _elapsedBeforePause = _duration;
    finish(Position::end);
}

void ZLVViewPropertyAnimator::finish(Position position) {
    // The task or caller may hold the last pointer, and a callback may release it.
    const auto keep = shared_from_this();
    _running = false;
    ++_generation;
    // Taken out of the member first, so functions added by a callback do not disturb the list
    // being walked. For a position other than the end they are discarded without running.
    const auto animations = std::exchange(_animations, {});
    if (position == Position::end) {
        for (const Animations& animation : animations) {
            animation();
        }
    }
    // Set before the completions run, so they see an inactive animator and may queue new changes
    // and start it again.
    _state = State::inactive;
    const auto completions = std::exchange(_completions, {});
    for (const Completion& completion : completions) {
        completion(position);
    }
}
