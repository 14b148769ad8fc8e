/*
 * Loads a tile set description for a map source and hands out its features. Joining a style starts
 * the fetch, whose result ends in finishLoading; that either records a failure or goes on to
 * setTileSet, which outside callers use too. The state keeps these paths apart: a fetch starts
 * only from notLoaded, and its result counts only while loading.
 */
#include "platform/map/ZLVMapVectorTileSource.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/map/ZLVMapStyle.h"

#include <utility>

ZLVMapVectorTileSource::ZLVMapVectorTileSource(std::string identifier, std::string configurationAddress)
    : ZLVMapSource(std::move(identifier), Kind::vectorTile),
      _configurationAddress(std::move(configurationAddress)) {}

// A null tile set puts the source back to notLoaded, from which attached can fetch again. The
// fields are set before changed, so code it reaches sees the new state.
void ZLVMapVectorTileSource::setTileSet(std::shared_ptr<const ZLVMapTileSet> tileSet) {
    _tileSet = std::move(tileSet);
    _state = _tileSet ? State::loaded : State::notLoaded;
    _failure.clear();
    changed();
}

void ZLVMapVectorTileSource::attached() {
    auto style = this->style();
    if (_state != State::notLoaded || !style || !style->canFetchResources()) {
        return;
    }
    // Set before the fetch, since finishLoading drops a result that arrives in any other state,
    // even one delivered at once.
    _state = State::loading;
    // A pending fetch does not keep the source alive. The source must be owned by a shared_ptr, or
    // this pointer is empty and the result is dropped.
    std::weak_ptr<ZLVMapVectorTileSource> weakSelf = weak_from_this();
    style->fetchResource(_configurationAddress, [weakSelf](const ZLVMapResourceLoader::Result& result) {
        if (auto self = weakSelf.lock()) {
            self->finishLoading(result.data, result.ok, result.error);
        }
    });
}

void ZLVMapVectorTileSource::finishLoading(const std::string& data, bool ok, const std::string& error) {
    if (_state != State::loading) {
        return; // handed a tile set meanwhile
    }
    std::string failure = error;
    std::shared_ptr<const ZLVMapTileSet> tileSet;
    if (ok) {
        tileSet = ZLVMapTileSet::read(data, &failure);
    }
    if (!tileSet) {
        _state = State::failed;
        _failure = failure;
        ZLV_LOG_ERROR("Map source %s: no tile set (%s)", identifier().c_str(), failure.c_str());
        changed();
        return;
    }
    setTileSet(std::move(tileSet));
}

void ZLVMapVectorTileSource::forEachFeature(const std::string& sourceLayerIdentifier,
                                            const std::function<void(const ZLVMapFeature&)>& visit) const {
    if (!_tileSet) {
        return;
    }
    if (const auto* layer = _tileSet->layer(sourceLayerIdentifier)) {
        for (const auto& feature : layer->features) {
            visit(feature);
        }
    }
}

std::vector<ZLVMapFeature>
ZLVMapVectorTileSource::featuresInSourceLayers(const std::set<std::string>& sourceLayerIdentifiers,
                                               const std::optional<ZLVMapPredicate>& predicate) const {
    std::vector<ZLVMapFeature> features;
    if (!_tileSet) {
        return features;
    }
    for (const auto& layer : _tileSet->layers()) {
        // An empty set selects every layer; names that match no layer are ignored.
        if (!sourceLayerIdentifiers.empty() && !sourceLayerIdentifiers.contains(layer.identifier)) {
            continue;
        }
        for (const auto& feature : layer.features) {
            if (!predicate || predicate->evaluate(feature.attributes())) {
                features.push_back(feature);
            }
        }
    }
    return features;
}
