#pragma once

#include "platform/ui/layers/ZLVAnimationDelegate.h"
#include "platform/ui/layers/ZLVMediaTimingFunction.h"

#include <functional>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <utility>

// A layer animation (the platform's animation) as a record: its timing and who hears when it starts
// and stops. Nothing is drawn; a layer it is added to runs it on the main loop's clock (see
// ZLVLayer::addAnimation) and, for tests and snapshots, progressAt() says how far along it is.
//
// Timing as the platform's: a duration of 0 means 0.25 s; the repeat count is how many times it
// runs (0 once, a fraction stops part way, kRepeatForever never stops); autoreversing runs each time
// back too; the begin time is how many seconds after it is added it starts (the stand-in's reading of
// the platform's begin time). Seconds.
//
// The delegate is held weakly; the stop handler, a function the animation holds, is the way for an
// object to hear its own animation from its constructor. Shared between layers as a record: each layer
// keeps its own run of it. Main thread only.
class ZLVAnimation {
public:
    using StopHandler = std::function<void(ZLVAnimation& animation, bool finished)>;

    static constexpr double kDefaultDuration = 0.25;
    static constexpr double kRepeatForever = std::numeric_limits<double>::infinity();

    virtual ~ZLVAnimation() = default;

    double duration() const { return _duration; }
    void setDuration(double seconds) { _duration = seconds; }
    // The duration, or 0.25 s for 0.
    double effectiveDuration() const { return _duration > 0.0 ? _duration : kDefaultDuration; }
    double beginTime() const { return _beginTime; }
    void setBeginTime(double seconds) { _beginTime = seconds; }
    double repeatCount() const { return _repeatCount; }
    void setRepeatCount(double count) { _repeatCount = count; }
    bool autoreverses() const { return _autoreverses; }
    void setAutoreverses(bool autoreverses) { _autoreverses = autoreverses; }
    // "removed", "forwards", "backwards" or "both", as the platform names the fill modes.
    const std::string& fillMode() const { return _fillMode; }
    void setFillMode(std::string mode) { _fillMode = std::move(mode); }
    bool isRemovedOnCompletion() const { return _removedOnCompletion; }
    void setRemovedOnCompletion(bool removed) { _removedOnCompletion = removed; }
    // None: linear.
    const std::optional<ZLVMediaTimingFunction>& timingFunction() const { return _timingFunction; }
    void setTimingFunction(std::optional<ZLVMediaTimingFunction> function) { _timingFunction = function; }

    std::shared_ptr<ZLVAnimationDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVAnimationDelegate> delegate) { _delegate = std::move(delegate); }
    const StopHandler& stopHandler() const { return _stopHandler; }
    void setStopHandler(StopHandler handler) { _stopHandler = std::move(handler); }

    // From its start to its stop (the begin time left out); infinite for one that repeats forever.
    double activeDuration() const;
    bool isInfinite() const { return activeDuration() == std::numeric_limits<double>::infinity(); }
    // How far along one run it is, from 0 to 1, `seconds` after its start: the repetitions and
    // reversals counted off, then the timing function applied; 1 (its end) past its stop.
    double progressAt(double seconds) const;

private:
    double _duration = 0.0;
    double _beginTime = 0.0;
    double _repeatCount = 0.0;
    bool _autoreverses = false;
    std::string _fillMode = "removed";
    bool _removedOnCompletion = true;
    std::optional<ZLVMediaTimingFunction> _timingFunction;
    std::weak_ptr<ZLVAnimationDelegate> _delegate;
    StopHandler _stopHandler;
};
