#pragma once

#include "platform/map/ZLVMapFeature.h"

#include <functional>
#include <memory>
#include <string>

class ZLVMapStyle;

// A source of features in a map style, named by its identifier: a shape source (ZLVMapShapeSource) or
// a vector tile source (ZLVMapVectorTileSource). Style layers name the source they draw.
//
// Main thread only. A change of the features tells the style the source is in.
class ZLVMapSource {
public:
    enum class Kind { shape, vectorTile };

    virtual ~ZLVMapSource() = default;
    ZLVMapSource(const ZLVMapSource&) = delete;
    ZLVMapSource& operator=(const ZLVMapSource&) = delete;

    const std::string& identifier() const { return _identifier; }
    Kind kind() const { return _kind; }
    // Whether the features are there to draw: always for a shape source, once the tile set has come for a
    // vector tile source.
    virtual bool isLoaded() const = 0;
    // Calls `visit` with each feature a layer over this source draws from, in the source's order: the
    // source's features, or those of the source layer `sourceLayerIdentifier` of a tile set.
    virtual void forEachFeature(const std::string& sourceLayerIdentifier,
                                const std::function<void(const ZLVMapFeature&)>& visit) const = 0;

protected:
    ZLVMapSource(std::string identifier, Kind kind) : _identifier(std::move(identifier)), _kind(kind) {}
    // Tells the style holding the source, if any, that its features changed.
    void changed();
    std::shared_ptr<ZLVMapStyle> style() const { return _style.lock(); }

private:
    friend class ZLVMapStyle;
    // The style has taken the source in, or has been given a way to fetch resources while holding it.
    virtual void attached() {}

    const std::string _identifier;
    const Kind _kind;
    std::weak_ptr<ZLVMapStyle> _style;
};
