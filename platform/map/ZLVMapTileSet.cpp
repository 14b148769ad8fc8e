/*
 * Turns the text of a tile set description into an immutable set of layers and looks a layer up by
 * its identifier. The reader checks the document from the top and stops at the first fault, so a
 * caller gets either a complete tile set or null with one message, never a partial set.
 */
#include "platform/map/ZLVMapTileSet.h"

#include "platform/map/ZLVMapGeoJson.h"

#include <nlohmann/json.hpp>

#include <set>
#include <utility>

namespace {

std::shared_ptr<const ZLVMapTileSet> tileSetFailure(std::string* error, const std::string& message) {
    if (error) {
        *error = message;
    }
    return nullptr;
}

} // namespace

ZLVMapTileSet::ZLVMapTileSet(std::string name, std::vector<Layer> layers)
    : _name(std::move(name)), _layers(std::move(layers)) {}

std::shared_ptr<const ZLVMapTileSet> ZLVMapTileSet::read(std::string_view text, std::string* error) {
    // With false as the third argument the parser throws nothing: malformed text gives a discarded
    // value, which the next check refuses along with arrays and plain values.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        return tileSetFailure(error, "the tile set is not a JSON object");
    }
    const auto version = json.find("zelvorTileSet");
    // The type is tested before the conversion because get would throw on a string; 1.0 is refused
    // too, being a float.
    if (version == json.end() || !version->is_number_integer() || version->get<int64_t>() != kFormatVersion) {
        return tileSetFailure(error, "the tile set is not of version " + std::to_string(kFormatVersion));
    }
    std::string name;
    const auto nameJson = json.find("name");
    if (nameJson != json.end() && nameJson->is_string()) {
        name = nameJson->get<std::string>();
    }
    const auto layersJson = json.find("layers");
    if (layersJson == json.end() || !layersJson->is_array()) {
        return tileSetFailure(error, "the tile set has no layers array");
    }
    std::vector<Layer> layers;
    std::set<std::string> seen;
    for (const auto& layerJson : *layersJson) {
        const auto identifier = layerJson.is_object() ? layerJson.find("id") : layerJson.end();
        if (!layerJson.is_object() || identifier == layerJson.end() || !identifier->is_string() ||
            identifier->get<std::string>().empty()) {
            return tileSetFailure(error, "a tile set layer has no id");
        }
        Layer layer{identifier->get<std::string>(), {}};
        // insert gives false when the identifier is already there. Refusing repeats keeps lookup
        // by identifier unambiguous.
        if (!seen.insert(layer.identifier).second) {
            return tileSetFailure(error, "the tile set repeats the layer " + layer.identifier);
        }
        const auto featuresJson = layerJson.find("features");
        std::string geoJsonError;
        auto collection = featuresJson == layerJson.end()
                              ? std::nullopt
                              : ZLVMapGeoJson::fromJson(*featuresJson, &geoJsonError);
        // The type is compared here as well, so a lone feature or geometry is refused whatever
        // fromJson accepts. When "features" is absent, geoJsonError is empty and the message ends
        // without a colon.
        if (!collection || featuresJson->value("type", nlohmann::json()) != "FeatureCollection") {
            return tileSetFailure(error, "the features of the tile set layer " + layer.identifier +
                                             " are not a FeatureCollection" +
                                             (geoJsonError.empty() ? "" : ": " + geoJsonError));
        }
        layer.features = collection->members();
        layers.push_back(std::move(layer));
    }
    return std::make_shared<const ZLVMapTileSet>(std::move(name), std::move(layers));
}

const ZLVMapTileSet::Layer* ZLVMapTileSet::layer(const std::string& identifier) const {
    // The result points into _layers, so it lives only as long as the tile set.
    for (const auto& layer : _layers) {
        if (layer.identifier == identifier) {
            return &layer;
        }
    }
    return nullptr;
}
