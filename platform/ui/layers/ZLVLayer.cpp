#include "platform/ui/layers/ZLVLayer.h"

#include <algorithm>

ZLVLayer::ZLVLayer() = default;

ZLVLayer::~ZLVLayer() {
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
    if (!layer) {
        return;
    }
    if (layer->_superlayer == this) {
        detachSublayer(*layer);
    }
    const auto at = std::find_if(_sublayers.begin(), _sublayers.end(),
                                 [&](const auto& sublayer) { return sublayer.get() == sibling; });
    insertSublayerAtIndex(std::move(layer), static_cast<size_t>(at - _sublayers.begin()));
}

void ZLVLayer::insertSublayerAbove(std::shared_ptr<ZLVLayer> layer, const ZLVLayer* sibling) {
    if (!layer) {
        return;
    }
    if (layer->_superlayer == this) {
        detachSublayer(*layer);
    }
    const auto at = std::find_if(_sublayers.begin(), _sublayers.end(),
                                 [&](const auto& sublayer) { return sublayer.get() == sibling; });
    const size_t index =
        at == _sublayers.end() ? _sublayers.size() : static_cast<size_t>(at - _sublayers.begin()) + 1;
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
