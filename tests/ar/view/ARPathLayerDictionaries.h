/*
 * Turns a handful of plain values into nested property-list dictionaries and passes them through
 * the configurations' own `fromDictionary`, so tests get their objects the way a parsed file would
 * give them. The steps build on each other: wrapped values form an object, the object goes into a
 * layer, and the layers go into a path configuration. The dictionary steps can be called alone,
 * which lets a test change or remove an entry before parsing. The constant specs at the end are
 * ready-made input for the same steps.
 */
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "ar/view/ZLVARObjectConfiguration.h"
#include "ar/view/ZLVARPathConfiguration.h"
#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "platform/propertylist/ZLVPropertyListValue.h"

// AR path layers and objects as the configuration file writes them, built from a few numbers. Their
// objects are nodes of the shipped scene "path-objects": "path-arrow", "path-hexagon", "path-coin" and
// "path-scan-dot".
namespace arfixtures {

using Value = ZLVPropertyListValue;
using Dictionary = ZLVPropertyListValue::Dictionary;

// The parameter type of these wrappers settles which kind of number is stored: integer(3) hands
// over an int64_t and real(20) a double, whatever the literal looked like.
inline Value integer(int64_t value) {
    return Value(value);
}
inline Value real(double value) {
    return Value(value);
}
// A literal becomes a std::string before the value is built, so a character pointer never reaches
// the constructor.
inline Value text(const std::string& value) {
    return Value(value);
}

// An object of the node `node` of "path-objects", coming in as `animation` over `duration` seconds.
inline Dictionary fileObject(const std::string& node, const std::string& animation = "none",
                             double duration = 0.5) {
    // The animation entry is written even for "none", and its duration with it, so the key is
    // present for each object.
    return {{"type", text("file")},
            {"animation", Value(Dictionary{{"type", text(animation)}, {"duration", real(duration)}})},
            {"file", Value(Dictionary{
                         {"type", text("scn")}, {"name", text("path-objects")}, {"nodeName", text(node)}})}};
}

// Hands on what the parser returns without checking it, so a test that passes a malformed
// dictionary sees the parser's own answer.
inline std::shared_ptr<ZLVARObjectConfiguration> objectConfiguration(const Dictionary& dictionary) {
    return ZLVARObjectConfiguration::fromDictionary(dictionary);
}

// Widths and spacings are whole centimetres while length and height are metres: a width of 150 is
// 1.5 m, a length of 20.0 is 20 m. The constants below use designated initialisers, which must
// follow the order of declaration, so moving a field here can stop them compiling.
struct LayerSpec {
    std::string type = "directional"; // directional, background, collectable, scan
    std::string structure = "grid";   // grid, line, random
    int64_t width = 150;              // centimetres
    int64_t xSpacing = 50;            // centimetres
    int64_t zSpacing = 50;            // centimetres
    int64_t zStep = 1;
    double length = 20.0; // metres
    double height = 0.0;  // metres
    double densityMin = 1.0;
    double densityMax = 1.0;
    std::string node = "path-arrow";
    std::string animation = "none";
    double duration = 0.5; // seconds
};

// Grid and density are written whatever the structure is, so a "line" or "random" layer carries a
// grid entry as well.
inline Dictionary layerDictionary(const LayerSpec& spec) {
    Dictionary layer{
        {"structureType", text(spec.structure)},
        {"height", real(spec.height)},
        {"width", integer(spec.width)},
        {"length", real(spec.length)},
        {"type", text(spec.type)},
        {"grid", Value(Dictionary{{"xSpacing", integer(spec.xSpacing)},
                                  {"zSpacing", integer(spec.zSpacing)},
                                  {"zStep", integer(spec.zStep)}})},
        {"density", Value(Dictionary{{"min", real(spec.densityMin)}, {"max", real(spec.densityMax)}})},
    };
    // Built once and then stored under exactly one key, which the type chooses.
    const Value object(fileObject(spec.node, spec.animation, spec.duration));
    // Collectables are a list, so the object is wrapped in a single entry with a fixed repetition
    // count of 3, which the spec cannot change.
    if (spec.type == "collectable") {
        layer["collectables"] = Value(ZLVPropertyListValue::Array{
            Value(Dictionary{{"numberOfRepetitions", integer(3)}, {"object", object}})});
    } else if (spec.type == "directional") {
        layer["directional"] = Value(Dictionary{{"object", object}});
    } else {
        // "scan" shares this key with "background", and so would a misspelt type: the text under
        // "type" is then all that tells them apart.
        layer["background"] = Value(Dictionary{{"object", object}});
    }
    return layer;
}

inline std::shared_ptr<ZLVARPathLayerConfiguration> makeLayer(const LayerSpec& spec) {
    return ZLVARPathLayerConfiguration::fromDictionary(layerDictionary(spec));
}

// The layers keep the order of the list. An empty list still writes a "layers" entry, holding an
// empty array.
inline std::shared_ptr<ZLVARPathConfiguration> makeConfiguration(const std::vector<LayerSpec>& layers,
                                                                 int64_t redrawTimeInterval = 1) {
    ZLVPropertyListValue::Array array;
    for (const auto& spec : layers) {
        array.emplace_back(layerDictionary(spec));
    }
    return ZLVARPathConfiguration::fromDictionary({{"name", text("test")},
                                                   {"redrawTimeInterval", integer(redrawTimeInterval)},
                                                   {"layers", Value(std::move(array))}});
}

// The layers of the walk: a carpet of hexagons, arrows and coins, all grids.
inline const LayerSpec kCarpet{.type = "background",
                               .width = 120,
                               .xSpacing = 30,
                               .zSpacing = 30,
                               .length = 8.0,
                               .densityMin = 0.5,
                               .densityMax = 1.0,
                               .node = "path-hexagon",
                               .animation = "fade",
                               .duration = 0.5};
// The density stays at its default of 1.0 to 1.0. The width equals the x spacing, 30 cm, and the
// rows are 100 cm apart over a length of 10 m.
inline const LayerSpec kArrows{.type = "directional",
                               .width = 30,
                               .xSpacing = 30,
                               .zSpacing = 100,
                               .length = 10.0,
                               .node = "path-arrow",
                               .animation = "scale",
                               .duration = 0.3};
// A width of 210 cm is seven x spacings of 30 cm, with rows 2 m apart over 20 m. Being
// collectable, this layer takes the list branch of `layerDictionary`.
inline const LayerSpec kCoins{.type = "collectable",
                              .width = 210,
                              .xSpacing = 30,
                              .zSpacing = 200,
                              .length = 20.0,
                              .node = "path-coin",
                              .animation = "fade",
                              .duration = 0.6};

} // namespace arfixtures
