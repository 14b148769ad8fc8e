#pragma once

#include "platform/map/ZLVMapFeature.h"
#include "platform/map/ZLVMapPredicate.h"
#include "platform/map/ZLVMapSource.h"
#include "platform/map/ZLVMapTileSet.h"

#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

// A source whose features come from a tile set description (ZLVMapTileSet) at an address. The
// description is fetched once, through the resource loader of the map whose style holds the source,
// when the source is in such a style; a program or test may also hand the tile set over itself.
//
// States: notLoaded (not yet in a map's style) -> loading -> loaded, or failed (the fetch or the reading
// failed; logged, and the map never counts as fully rendered). Main thread only.
class ZLVMapVectorTileSource : public ZLVMapSource,
                               public std::enable_shared_from_this<ZLVMapVectorTileSource> {
public:
    enum class State { notLoaded, loading, loaded, failed };

    ZLVMapVectorTileSource(std::string identifier, std::string configurationAddress);

    const std::string& configurationAddress() const { return _configurationAddress; }
    State state() const { return _state; }
    // Why loading failed; empty otherwise.
    const std::string& failure() const { return _failure; }
    // The tile set once loaded; null before.
    const std::shared_ptr<const ZLVMapTileSet>& tileSet() const { return _tileSet; }
    // Takes `tileSet` as the source's features (loaded); a fetch still on its way is then ignored.
    void setTileSet(std::shared_ptr<const ZLVMapTileSet> tileSet);

    // The features of the named source layers (every layer when the set is empty), in the tile set's
    // order of layers and features, whose attributes satisfy `predicate` (all without one). Nothing
    // before the tile set has come.
    std::vector<ZLVMapFeature> featuresInSourceLayers(const std::set<std::string>& sourceLayerIdentifiers,
                                                      const std::optional<ZLVMapPredicate>& predicate) const;

    bool isLoaded() const override { return _state == State::loaded; }
    void forEachFeature(const std::string& sourceLayerIdentifier,
                        const std::function<void(const ZLVMapFeature&)>& visit) const override;

private:
    void attached() override;
    void finishLoading(const std::string& data, bool ok, const std::string& error);

    const std::string _configurationAddress;
    State _state = State::notLoaded;
    std::string _failure;
    std::shared_ptr<const ZLVMapTileSet> _tileSet;
};
