/*
 * Parses the sample mall's tiles file anew on every call and narrows the features of its "pois"
 * layer to the shops of one level and building. A file that cannot be opened makes the parse
 * throw; no matching shop gives an empty list.
 */
#include "support/SampleMallTileShops.h"

#include <nlohmann/json.hpp>

#include <fstream>

std::vector<SampleMallTileShop> sampleMallTileShops(int32_t level, int32_t building) {
    std::ifstream in(ZELVOR_SOURCE_DIR "/resources/sample-site/map/tiles.json", std::ios::binary);
    const auto tiles = nlohmann::json::parse(in);
    std::vector<SampleMallTileShop> shops;
    for (const auto& layer : tiles["layers"]) {
        if (layer["id"] != "pois") {
            continue;
        }
        for (const auto& feature : layer["features"]["features"]) {
            const auto& properties = feature["properties"];
            if (properties["typeCode"] == "shop" && properties["lvl"] == level &&
                properties["bid"] == building) {
                // GeoJSON puts the longitude first: [2.35, 48.85] gives latitude 48.85 and
                // longitude 2.35.
                const auto& position = feature["geometry"]["coordinates"];
                shops.push_back({properties["fid"].get<std::string>(), properties["name"].get<std::string>(),
                                 position[1].get<double>(), position[0].get<double>()});
            }
        }
    }
    return shops;
}
