#include "platform/ui/layers/ZLVLayer.h"

#include "platform/ui/layers/ZLVAnimation.h"
#include "platform/ui/views/ZLVUIClock.h"

#include <algorithm>
#include <utility>

ZLVLayer::ZLVLayer() : _life(std::make_shared<ZLVLayer*>(this)) {}

ZLVLayer::~ZLVLayer() {
    *_life = nullptr;
    for (const auto& sublayer : _sublayers) {
        sublayer->_superlayer = nullptr;
    }
}

ZLVRect ZLVLayer::frame() const {
    // The bounds about the anchor point, transformed, then placed at the position.
    const ZLVRect local{-_anchorPoint.x * _bounds.size.width, -_anchorPoint.y * _bounds.size.height,
                        _bounds.size.width, _bounds.size.height};
    const ZLVRect moved = _transform.affineTransform().apply(local);
    return moved.offsetBy(_position.x, _position.y);
}

void ZLVLayer::setFrame(ZLVRect frame) {
    frame = frame.standardized();
    _bounds.size = frame.size;
    _position = {frame.origin.x + _anchorPoint.x * frame.size.width,
                 frame.origin.y + _anchorPoint.y * frame.size.height};
}

void ZLVLayer::addSublayer(std::shared_ptr<ZLVLayer> layer) {
    insertSublayerAtIndex(std::move(layer), _sublayers.size());
}

void ZLVLayer::insertSublayerAtIndex(std::shared_ptr<ZLVLayer> layer, size_t index) {
    if (!layer || layer.get() == this) {
        return;
    }
    if (layer->_superlayer != nullptr) {
        layer->_superlayer->detachSublayer(*layer);
    }
    layer->_superlayer = this;
    _sublayers.insert(_sublayers.begin() + static_cast<std::ptrdiff_t>(std::min(index, _sublayers.size())),
                      std::move(layer));
}

void ZLVLayer::insertSublayerBelow(std::shared_ptr<ZLVLayer> layer, const ZLVLayer* sibling) {
    insertSublayerBeside(std::move(layer), sibling, false);
}

void ZLVLayer::insertSublayerAbove(std::shared_ptr<ZLVLayer> layer, const ZLVLayer* sibling) {
    insertSublayerBeside(std::move(layer), sibling, true);
}

void ZLVLayer::insertSublayerBeside(std::shared_ptr<ZLVLayer> layer, const ZLVLayer* sibling, bool above) {
    if (!layer) {
        return;
    }
    if (layer->_superlayer == this) {
        detachSublayer(*layer);
    }
    const auto at = std::find_if(_sublayers.begin(), _sublayers.end(),
                                 [&](const auto& sublayer) { return sublayer.get() == sibling; });
    size_t index = static_cast<size_t>(at - _sublayers.begin());
    if (above && at != _sublayers.end()) {
        ++index;
    }
    insertSublayerAtIndex(std::move(layer), index);
}

void ZLVLayer::removeFromSuperlayer() {
    if (_superlayer != nullptr) {
        // Keeps this layer alive until the call returns, also when the superlayer held it last.
        const auto self = _superlayer->detachSublayer(*this);
    }
}

void ZLVLayer::setSublayers(std::vector<std::shared_ptr<ZLVLayer>> layers) {
    const auto previous = std::move(_sublayers);
    _sublayers.clear();
    for (const auto& sublayer : previous) {
        sublayer->_superlayer = nullptr;
    }
    for (auto& layer : layers) {
        addSublayer(std::move(layer));
    }
}

std::shared_ptr<ZLVLayer> ZLVLayer::detachSublayer(const ZLVLayer& layer) {
    const auto at = std::find_if(_sublayers.begin(), _sublayers.end(),
                                 [&](const auto& sublayer) { return sublayer.get() == &layer; });
    if (at == _sublayers.end()) {
        return nullptr;
    }
    auto detached = *at;
    _sublayers.erase(at);
    detached->_superlayer = nullptr;
    return detached;
}

void ZLVLayer::addAnimation(std::shared_ptr<ZLVAnimation> animation, std::string key) {
    if (!animation) {
        return;
    }
    if (key.empty()) {
        key = "animation-" + std::to_string(++_ownKeys);
    } else {
        removeAnimationForKey(key);
    }
    const uint64_t id = ++_nextAnimationId;
    const double begin = std::max(animation->beginTime(), 0.0);
    _animations.push_back({std::move(key), animation, ZLVUIClock::nowSeconds() + begin, id, false});
    const auto life = _life;
    ZLVUIClock::after(begin, [life, id] {
        if (*life != nullptr) {
            (*life)->animationStarted(id);
        }
    });
    if (!animation->isInfinite()) {
        ZLVUIClock::after(begin + animation->activeDuration(), [life, id] {
            if (*life != nullptr) {
                (*life)->animationEnded(id);
            }
        });
    }
}

std::shared_ptr<ZLVAnimation> ZLVLayer::animationForKey(const std::string& key) const {
    const auto at = std::find_if(_animations.begin(), _animations.end(),
                                 [&](const AnimationRun& run) { return run.key == key; });
    return at != _animations.end() ? at->animation : nullptr;
}

std::vector<std::string> ZLVLayer::animationKeys() const {
    std::vector<std::string> keys;
    for (const AnimationRun& run : _animations) {
        keys.push_back(run.key);
    }
    return keys;
}

std::optional<double> ZLVLayer::animationStartSeconds(const std::string& key) const {
    const auto at = std::find_if(_animations.begin(), _animations.end(),
                                 [&](const AnimationRun& run) { return run.key == key; });
    return at != _animations.end() ? std::optional<double>(at->startSeconds) : std::nullopt;
}

void ZLVLayer::removeAnimationForKey(const std::string& key) {
    const auto at = std::find_if(_animations.begin(), _animations.end(),
                                 [&](const AnimationRun& run) { return run.key == key; });
    if (at == _animations.end()) {
        return;
    }
    const AnimationRun removed = *at;
    _animations.erase(at);
    if (!removed.stopped) {
        tellStopped(removed.animation, false);
    }
}

void ZLVLayer::removeAllAnimations() {
    const auto removed = std::move(_animations);
    _animations.clear();
    for (const AnimationRun& run : removed) {
        if (!run.stopped) {
            tellStopped(run.animation, false);
        }
    }
}

void ZLVLayer::animationStarted(uint64_t id) {
    const auto at = std::find_if(_animations.begin(), _animations.end(),
                                 [&](const AnimationRun& run) { return run.id == id; });
    if (at == _animations.end()) {
        return;
    }
    const auto animation = at->animation;
    const auto keep = weak_from_this().lock();
    if (const auto delegate = animation->delegate()) {
        delegate->animationDidStart(*animation);
    }
}

void ZLVLayer::animationEnded(uint64_t id) {
    const auto at = std::find_if(_animations.begin(), _animations.end(),
                                 [&](const AnimationRun& run) { return run.id == id; });
    if (at == _animations.end()) {
        return;
    }
    const auto animation = at->animation;
    if (animation->isRemovedOnCompletion()) {
        _animations.erase(at);
    } else {
        at->stopped = true;
    }
    tellStopped(animation, true);
}

void ZLVLayer::tellStopped(const std::shared_ptr<ZLVAnimation>& animation, bool finished) {
    // A delegate may take the layer out of its tree, which may hold it last.
    const auto keep = weak_from_this().lock();
    if (const auto delegate = animation->delegate()) {
        delegate->animationDidStopFinished(*animation, finished);
    }
    if (const auto handler = animation->stopHandler()) {
        handler(*animation, finished);
    }
}
