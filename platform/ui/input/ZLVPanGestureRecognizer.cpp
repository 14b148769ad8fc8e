#include "platform/ui/input/ZLVPanGestureRecognizer.h"

ZLVPoint ZLVPanGestureRecognizer::translationInView(const ZLVView* view) const {
    return convertVector(_translation - _translationOrigin, view);
}

void ZLVPanGestureRecognizer::setTranslationInView(ZLVPoint translation, const ZLVView* view) {
    _translationOrigin = _translation - convertVectorFrom(translation, view);
}

ZLVPoint ZLVPanGestureRecognizer::velocityInView(const ZLVView* view) const {
    return convertVector(_velocity, view);
}

bool ZLVPanGestureRecognizer::send(const Step& step) {
    switch (step.state) {
    case State::began:
        _active = false;
        if (step.touches < _minimumTouches || step.touches > _maximumTouches ||
            !startGesture(step.location, step.touches)) {
            return false;
        }
        _active = true;
        _translation = step.translation;
        _translationOrigin = {};
        _velocity = step.velocity;
        deliver(State::began);
        return true;
    case State::changed:
    case State::ended:
    case State::cancelled:
        if (!_active) {
            return false;
        }
        setLocation(step.location);
        _translation = step.translation;
        _velocity = step.velocity;
        _active = step.state == State::changed;
        deliver(step.state);
        return true;
    case State::failed:
        if (_active) {
            _active = false;
            deliver(State::failed);
        }
        return false;
    case State::possible:
        return false;
    }
    return false;
}

size_t ZLVPanGestureRecognizer::play(const std::vector<Step>& steps) {
    size_t heard = 0;
    for (const Step& step : steps) {
        heard += send(step) ? 1 : 0;
    }
    return heard;
}
