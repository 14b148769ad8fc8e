#pragma once

#include "platform/map/ZLVMapFeature.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The features behind a vector tile source, read from a tile set description in the stand-in's own
// format (platform/map/README.md): named source layers, each a GeoJSON FeatureCollection, in one
// document. No binary tiles: every feature of every layer is there at every zoom level.
//
// Immutable once read; safe to share between threads.
class ZLVMapTileSet {
public:
    // The version of the format this reader takes.
    static constexpr int kFormatVersion = 1;

    struct Layer {
        std::string identifier;
        std::vector<ZLVMapFeature> features;
    };

    ZLVMapTileSet(std::string name, std::vector<Layer> layers);

    // Reads a description; nothing (and a message naming the fault in `error`) when it is not one of
    // this format's version, a layer has no identifier or repeats one, or a layer's features are not a
    // GeoJSON FeatureCollection.
    static std::shared_ptr<const ZLVMapTileSet> read(std::string_view text, std::string* error = nullptr);

    const std::string& name() const { return _name; }
    const std::vector<Layer>& layers() const { return _layers; }
    // The layer named `identifier`; null when there is none.
    const Layer* layer(const std::string& identifier) const;

private:
    std::string _name;
    std::vector<Layer> _layers;
};
