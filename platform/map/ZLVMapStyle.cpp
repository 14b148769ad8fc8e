/*
 * Holds the sources, layers and images of a map and funnels their changes through noteChange,
 * which raises the revision and calls the handler. Adding a source or layer checks for a missing
 * item, an owner and a taken identifier before anything is touched, so a refusal leaves the style
 * as it was. Each one taken in gets a weak link back to the style, which marks it as owned and,
 * for a source, is its way to report changes; removing clears it. Fetches go out through the
 * fetcher, and setting one gives the sources present another attached call.
 */
#include "platform/map/ZLVMapStyle.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/map/ZLVMapVectorTileSource.h"

#include <algorithm>
#include <utility>

std::shared_ptr<ZLVMapStyle> ZLVMapStyle::create(std::string name) {
    // make_shared cannot reach the private constructor. The shared owner is needed for
    // weak_from_this in the adding methods.
    return std::shared_ptr<ZLVMapStyle>(new ZLVMapStyle(std::move(name)));
}

std::shared_ptr<ZLVMapSource> ZLVMapStyle::sourceWithIdentifier(const std::string& identifier) const {
    for (const auto& source : _sources) {
        if (source->identifier() == identifier) {
            return source;
        }
    }
    return nullptr;
}

bool ZLVMapStyle::addSource(const std::shared_ptr<ZLVMapSource>& source) {
    // The link is tested by locking, so a source whose former style is gone can be added again.
    if (!source || source->_style.lock()) {
        ZLV_LOG_ERROR("Map style %s: a source that is missing or already in a style is not added",
                      _name.c_str());
        return false;
    }
    if (sourceWithIdentifier(source->identifier())) {
        ZLV_LOG_ERROR("Map style %s already has a source %s", _name.c_str(), source->identifier().c_str());
        return false;
    }
    _sources.push_back(source);
    // Linked before attached, so that the source can already reach the style and its fetcher
    // there.
    source->_style = weak_from_this();
    source->attached();
    noteChange();
    return true;
}

bool ZLVMapStyle::removeSource(const std::shared_ptr<ZLVMapSource>& source) {
    const auto found = std::find(_sources.begin(), _sources.end(), source);
    if (found == _sources.end()) {
        return false;
    }
    // Unlinked before the erase: `source` may refer to the very element of _sources being erased,
    // as when a caller passes sources()[0].
    source->_style.reset();
    _sources.erase(found);
    noteChange();
    return true;
}

std::shared_ptr<ZLVMapStyleLayer> ZLVMapStyle::layerWithIdentifier(const std::string& identifier) const {
    for (const auto& layer : _layers) {
        if (layer->identifier() == identifier) {
            return layer;
        }
    }
    return nullptr;
}

size_t ZLVMapStyle::indexOf(const std::shared_ptr<ZLVMapStyleLayer>& layer) const {
    return static_cast<size_t>(std::find(_layers.begin(), _layers.end(), layer) - _layers.begin());
}

bool ZLVMapStyle::insertLayerAt(const std::shared_ptr<ZLVMapStyleLayer>& layer, size_t index) {
    if (!layer || layer->_style.lock()) {
        ZLV_LOG_ERROR("Map style %s: a layer that is missing or already in a style is not added",
                      _name.c_str());
        return false;
    }
    if (layerWithIdentifier(layer->identifier())) {
        ZLV_LOG_ERROR("Map style %s already has a layer %s", _name.c_str(), layer->identifier().c_str());
        return false;
    }
    // `index` may be at most the size, which appends.
    _layers.insert(_layers.begin() + static_cast<std::ptrdiff_t>(index), layer);
    layer->_style = weak_from_this();
    noteChange();
    return true;
}

bool ZLVMapStyle::addLayer(const std::shared_ptr<ZLVMapStyleLayer>& layer) {
    return insertLayerAt(layer, _layers.size());
}

bool ZLVMapStyle::insertLayerAbove(const std::shared_ptr<ZLVMapStyleLayer>& layer,
                                   const std::shared_ptr<ZLVMapStyleLayer>& sibling) {
    return insertLayerNextTo(layer, sibling, 1);
}

bool ZLVMapStyle::insertLayerBelow(const std::shared_ptr<ZLVMapStyleLayer>& layer,
                                   const std::shared_ptr<ZLVMapStyleLayer>& sibling) {
    return insertLayerNextTo(layer, sibling, 0);
}

bool ZLVMapStyle::insertLayerNextTo(const std::shared_ptr<ZLVMapStyleLayer>& layer,
                                    const std::shared_ptr<ZLVMapStyleLayer>& sibling, size_t offset) {
    const size_t index = indexOf(sibling);
    if (index == _layers.size()) {
        ZLV_LOG_ERROR("Map style %s does not hold the layer to insert next to", _name.c_str());
        return false;
    }
    // With layers A, B, C and sibling B, the index is 1: offset 0 gives A, new, B, C and offset 1
    // gives A, B, new, C.
    return insertLayerAt(layer, index + offset);
}

bool ZLVMapStyle::removeLayer(const std::shared_ptr<ZLVMapStyleLayer>& layer) {
    const size_t index = indexOf(layer);
    if (index == _layers.size()) {
        return false;
    }
    // Before the erase, for the same reason as in removeSource.
    layer->_style.reset();
    _layers.erase(_layers.begin() + static_cast<std::ptrdiff_t>(index));
    noteChange();
    return true;
}

void ZLVMapStyle::setImage(const std::string& name, std::shared_ptr<ZLVImage> image) {
    if (!image) {
        removeImageForName(name);
        return;
    }
    _images.insert_or_assign(name, std::move(image));
    noteChange();
}

std::shared_ptr<ZLVImage> ZLVMapStyle::imageForName(const std::string& name) const {
    const auto found = _images.find(name);
    return found == _images.end() ? nullptr : found->second;
}

void ZLVMapStyle::removeImageForName(const std::string& name) {
    // Removing a name that is not held changes nothing, so the revision stays.
    if (_images.erase(name) > 0) {
        noteChange();
    }
}

void ZLVMapStyle::setResourceFetcher(ResourceFetcher fetcher) {
    _fetcher = std::move(fetcher);
    // Sources added before the style had a way to fetch load now.
    const auto sources = _sources;
    // The loop runs over a copy, because attached may lead to code that adds or removes sources,
    // which would invalidate iterators into _sources.
    for (const auto& source : sources) {
        source->attached();
    }
}

void ZLVMapStyle::fetchResource(const std::string& address, ResourceCompletion completion) const {
    if (!_fetcher) {
        // This runs before fetchResource returns, so callers must be ready for the completion
        // within the call.
        completion({false, {}, "no resource loader"});
        return;
    }
    _fetcher(address, std::move(completion));
}

void ZLVMapStyle::noteChange() {
    // Raised first, so the handler sees the new number.
    ++_revision;
    if (_changeHandler) {
        _changeHandler();
    }
}

std::string ZLVMapStyle::description() const {
    std::string text = "style " + _name + "\n";
    for (const auto& source : _sources) {
        text += "source " + source->identifier();
        if (const auto* vector = dynamic_cast<const ZLVMapVectorTileSource*>(source.get())) {
            text += " vector " + vector->configurationAddress();
        } else {
            text += " shape";
        }
        text += "\n";
    }
    for (const auto& layer : _layers) {
        text += "layer " + layer->description() + "\n";
    }
    return text;
}
