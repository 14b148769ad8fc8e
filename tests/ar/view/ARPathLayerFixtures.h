#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "ar/view/ZLVARObjectConfiguration.h"
#include "ar/view/ZLVARPathConfiguration.h"
#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "platform/propertylist/ZLVPropertyListValue.h"
#include "ui/kit/ZLVViewAssets.h"

// AR path layers and objects as the configuration file writes them, built from a few numbers, and a
// test on the main loop's virtual clock with the shipped view assets (whose scene "path-objects" has
// the nodes "path-arrow", "path-hexagon", "path-coin" and "path-scan-dot").
namespace arfixtures {

using Value = ZLVPropertyListValue;
using Dictionary = ZLVPropertyListValue::Dictionary;

inline Value integer(int64_t value) {
    return Value(value);
}
inline Value real(double value) {
    return Value(value);
}
inline Value text(const std::string& value) {
    return Value(value);
}

// An object of the node `node` of "path-objects", coming in as `animation` over `duration` seconds.
inline Dictionary fileObject(const std::string& node, const std::string& animation = "none",
                             double duration = 0.5) {
    return {{"type", text("file")},
            {"animation", Value(Dictionary{{"type", text(animation)}, {"duration", real(duration)}})},
            {"file", Value(Dictionary{
                         {"type", text("scn")}, {"name", text("path-objects")}, {"nodeName", text(node)}})}};
}

inline std::shared_ptr<ZLVARObjectConfiguration> objectConfiguration(const Dictionary& dictionary) {
    return ZLVARObjectConfiguration::fromDictionary(dictionary);
}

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
    const Value object(fileObject(spec.node, spec.animation, spec.duration));
    if (spec.type == "collectable") {
        layer["collectables"] = Value(ZLVPropertyListValue::Array{
            Value(Dictionary{{"numberOfRepetitions", integer(3)}, {"object", object}})});
    } else if (spec.type == "directional") {
        layer["directional"] = Value(Dictionary{{"object", object}});
    } else {
        layer["background"] = Value(Dictionary{{"object", object}});
    }
    return layer;
}

inline std::shared_ptr<ZLVARPathLayerConfiguration> makeLayer(const LayerSpec& spec) {
    return ZLVARPathLayerConfiguration::fromDictionary(layerDictionary(spec));
}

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

} // namespace arfixtures

// The main loop in test mode on a manual clock, the source tree's resources/ as the view assets.
class ARPathSceneTest : public TestModeMainLoop {
protected:
    void SetUp() override {
        TestModeMainLoop::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    }
    void TearDown() override {
        ZLVViewAssets::setBundlePath(std::nullopt);
        TestModeMainLoop::TearDown();
    }
};
