/*
 * Runs a block of changes once and then reports to a completion. start() either ends the animation
 * directly or schedules its end on the UI clock, and remove() ends it early; all of these go
 * through end(), where `_applied` lets only the first call do anything.
 */
#include "platform/ui/animation/ZLVViewAnimation.h"

#include "platform/ui/views/ZLVUIClock.h"

#include <algorithm>
#include <utility>

std::shared_ptr<ZLVViewAnimation> ZLVViewAnimation::start(double duration, double delay, uint64_t options,
                                                          std::optional<Spring> spring,
                                                          std::function<void()> animations,
                                                          std::function<void(bool finished)> completion) {
    auto animation = std::make_shared<ZLVViewAnimation>(duration, delay, options, spring,
                                                        std::move(animations), std::move(completion));
    // Uses the members, which the constructor raised to at least zero: a delay of -1 with a
    // duration of 0.3 ends after 0.3 seconds.
    const double total = animation->_delay + animation->_duration;
    if (total <= 0.0) {
        animation->end(true, true);
        return animation;
    }
    // The task keeps the animation alive until its end.
    ZLVUIClock::after(total, [animation] { animation->end(true, false); });
    return animation;
}

ZLVViewAnimation::ZLVViewAnimation(double duration, double delay, uint64_t options,
                                   std::optional<Spring> spring, std::function<void()> animations,
                                   std::function<void(bool finished)> completion)
    : _duration(std::max(duration, 0.0)), _delay(std::max(delay, 0.0)), _options(options), _spring(spring),
      _animations(std::move(animations)), _completion(std::move(completion)) {}

void ZLVViewAnimation::remove() {
    // The task set by start() stays scheduled; when it fires it finds `_applied` set and does
    // nothing.
    end(false, false);
}

void ZLVViewAnimation::end(bool finished, bool completionLater) {
    if (_applied) {
        return;
    }
    // Set before the changes run, so a remove() called from inside them cannot run them again or
    // report false.
    _applied = true;
    // The changes or the completion may drop the last outside pointer; this one keeps the object
    // alive until the method returns.
    const auto keep = shared_from_this();
    if (const auto animations = std::exchange(_animations, {})) {
        animations();
    }
    auto completion = std::exchange(_completion, {});
    if (!completion) {
        return;
    }
    if (completionLater) {
        ZLVUIClock::after(0.0, [completion = std::move(completion), finished] { completion(finished); });
    } else {
        completion(finished);
    }
}
