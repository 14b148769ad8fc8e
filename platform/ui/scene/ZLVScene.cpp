/*
 * Builds a scene tree from a JSON file by recursive descent. readFile parses the text, then
 * sceneNode turns each node object into a ZLVSceneNode and calls itself for the children, while
 * the smaller helpers check and convert single values. A helper that meets a wrong value throws
 * SceneFileFault; readFile catches it, logs it and returns null, so a caller gets a whole scene or
 * none. Absent optional keys take defaults, and keys the code does not look up are ignored.
 */
#include "platform/ui/scene/ZLVScene.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneCylinder.h"
#include "platform/ui/scene/ZLVSceneShape.h"
#include "platform/ui/scene/ZLVSceneSphere.h"
#include "platform/ui/scene/ZLVSceneText.h"

#include <cmath>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>

namespace {

// What is wrong with a scene file, for the warning.
struct SceneFileFault {
    // Ends the warning's sentence after the file's path, so it is worded as a fragment.
    std::string what;
};

// An absent key gives the fallback, but a key present with null is a fault, since null is not a
// number. With nonNegative, 0 passes and -0.5 is refused.
double sceneNumber(const nlohmann::json& object, const char* key, double fallback, bool nonNegative) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    // is_number has to come first: get<double> on a text would throw the JSON library's own
    // exception, which readFile's handler does not catch.
    if (!found->is_number() || !std::isfinite(found->get<double>()) ||
        (nonNegative && found->get<double>() < 0)) {
        throw SceneFileFault{std::string("\"") + key + "\" is not a " + (nonNegative ? "non-negative " : "") +
                             "finite number"};
    }
    return found->get<double>();
}

ZLVSceneVector3 sceneVector(const nlohmann::json& object, const char* key, const ZLVSceneVector3& fallback) {
    const auto found = object.find(key);
    if (found == object.end()) {
        return fallback;
    }
    if (!found->is_array() || found->size() != 3) {
        throw SceneFileFault{std::string("\"") + key + "\" is not three numbers"};
    }
    float values[3];
    for (size_t index = 0; index < 3; ++index) {
        const auto& value = (*found)[index];
        // Positions are single floats: a larger number would not fit.
        if (!value.is_number() || !(std::abs(value.get<double>()) <= std::numeric_limits<float>::max())) {
            // A NaN ends here too: it fails the <= comparison, and the test negates that.
            throw SceneFileFault{std::string("\"") + key + "\" is not three finite numbers"};
        }
        values[index] = value.get<float>();
    }
    return {values[0], values[1], values[2]};
}

// Opaque colour from "RRGGBB": "FF8000" gives red 255/255 = 1, green 128/255 = about 0.5 and blue
// 0.
ZLVColor sceneColor(const nlohmann::json& text) {
    const std::string value = text.is_string() ? text.get<std::string>() : std::string();
    // Checked before std::stoul, which by itself would accept a sign, leading spaces or a "0x"
    // prefix and stop quietly at the first other character.
    if (value.size() != 6 || value.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        throw SceneFileFault{"\"color\" is not six hexadecimal digits"};
    }
    const unsigned long rgb = std::stoul(value, nullptr, 16);
    return {static_cast<double>((rgb >> 16) & 0xFF) / 255.0, static_cast<double>((rgb >> 8) & 0xFF) / 255.0,
            static_cast<double>(rgb & 0xFF) / 255.0, 1.0};
}

// "type" is the one required key and picks the class; absent sizes fall back, so {"type":
// "cylinder"} has radius 0.5 and height 1.
std::shared_ptr<ZLVSceneGeometry> sceneGeometry(const nlohmann::json& json) {
    if (!json.is_object() || !json.contains("type") || !json["type"].is_string()) {
        throw SceneFileFault{"a geometry has no \"type\""};
    }
    const std::string type = json["type"].get<std::string>();
    std::shared_ptr<ZLVSceneGeometry> geometry;
    if (type == "box") {
        geometry = std::make_shared<ZLVSceneBox>(
            sceneNumber(json, "width", 1, true), sceneNumber(json, "height", 1, true),
            sceneNumber(json, "length", 1, true), sceneNumber(json, "chamferRadius", 0, true));
    } else if (type == "cylinder") {
        geometry = std::make_shared<ZLVSceneCylinder>(sceneNumber(json, "radius", 0.5, true),
                                                      sceneNumber(json, "height", 1, true));
    } else if (type == "sphere") {
        geometry = std::make_shared<ZLVSceneSphere>(sceneNumber(json, "radius", 0.5, true));
    } else if (type == "text") {
        const auto string = json.find("string");
        if (string != json.end() && !string->is_string()) {
            throw SceneFileFault{"\"string\" is not a text"};
        }
        // Kept as a ZLVSceneText until fontSize is set, because the constructor does not take it
        // and the base class has no such field.
        auto text =
            std::make_shared<ZLVSceneText>(string != json.end() ? string->get<std::string>() : std::string(),
                                           sceneNumber(json, "extrusionDepth", 1, true));
        text->fontSize = sceneNumber(json, "fontSize", ZLVSceneText::kDefaultFontSize, true);
        geometry = text;
    } else if (type == "shape") {
        // The first point starts the outline, later ones add lines, and the path is closed at the
        // end: three points give one move, two lines and the closing edge. An absent or empty list
        // leaves the path empty and unclosed.
        ZLVBezierPath path;
        const auto points = json.find("points");
        if (points != json.end()) {
            if (!points->is_array()) {
                throw SceneFileFault{"\"points\" is not a list"};
            }
            for (const auto& point : *points) {
                if (!point.is_array() || point.size() != 2 || !point[0].is_number() ||
                    !point[1].is_number() || !std::isfinite(point[0].get<double>()) ||
                    !std::isfinite(point[1].get<double>())) {
                    throw SceneFileFault{"a point of \"points\" is not two finite numbers"};
                }
                const ZLVPoint at{point[0].get<double>(), point[1].get<double>()};
                if (path.isEmpty()) {
                    path.moveToPoint(at);
                } else {
                    path.addLineToPoint(at);
                }
            }
            if (!path.isEmpty()) {
                path.closePath();
            }
        }
        geometry =
            std::make_shared<ZLVSceneShape>(std::move(path), sceneNumber(json, "extrusionDepth", 1, true));
    } else {
        throw SceneFileFault{"unknown geometry type \"" + type + "\""};
    }
    if (json.contains("color")) {
        // Without "color" the geometry keeps the opaque white material it is constructed with.
        geometry->firstMaterial().diffuse = sceneColor(json["color"]);
    }
    return geometry;
}

// Depth is 1 for the nodes listed in the file and grows by one per level of children, so level 64
// is accepted and 65 refused. Testing it before anything else bounds the recursion.
std::shared_ptr<ZLVSceneNode> sceneNode(const nlohmann::json& json, int depth) {
    if (depth > ZLVScene::kMaximumFileDepth) {
        throw SceneFileFault{"nodes nested too deep"};
    }
    if (!json.is_object()) {
        throw SceneFileFault{"a node is not an object"};
    }
    auto node = std::make_shared<ZLVSceneNode>();
    if (json.contains("name")) {
        if (!json["name"].is_string()) {
            throw SceneFileFault{"\"name\" is not a text"};
        }
        node->setName(json["name"].get<std::string>());
    }
    node->setPosition(sceneVector(json, "position", {}));
    node->setEulerAngles(sceneVector(json, "eulerAngles", {}));
    // Scale falls back to ones, as zeros would collapse the node to a point. Its components may be
    // negative: sceneVector checks size, not sign.
    node->setScale(sceneVector(json, "scale", {1, 1, 1}));
    // sceneNumber refuses values below 0 and the next test those above 1, which together keep
    // opacity within 0 to 1.
    const double opacity = sceneNumber(json, "opacity", 1, true);
    if (opacity > 1) {
        throw SceneFileFault{"\"opacity\" is above 1"};
    }
    node->setOpacity(static_cast<float>(opacity));
    if (json.contains("hidden")) {
        if (!json["hidden"].is_boolean()) {
            throw SceneFileFault{"\"hidden\" is not true or false"};
        }
        node->setHidden(json["hidden"].get<bool>());
    }
    if (json.contains("geometry")) {
        node->setGeometry(sceneGeometry(json["geometry"]));
    }
    if (json.contains("children")) {
        if (!json["children"].is_array()) {
            throw SceneFileFault{"\"children\" is not a list"};
        }
        for (const auto& child : json["children"]) {
            // A child is complete before it is attached. A fault deep in the tree unwinds through
            // every level, and the shared pointers release what was built so far.
            node->addChildNode(sceneNode(child, depth + 1));
        }
    }
    return node;
}

} // namespace

// The root exists from construction on, so readFile can hang nodes under it at once.
ZLVScene::ZLVScene() : _rootNode(std::make_shared<ZLVSceneNode>()) {}

void ZLVScene::addParticleSystem(ZLVSceneParticleSystem system, const ZLVSceneMatrix4& transform) {
    _particleSystems.push_back({std::move(system), transform});
}

std::shared_ptr<ZLVScene> ZLVScene::readFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        ZLV_LOG_WARNING("Scene file cannot be opened: %s", path.c_str());
        return nullptr;
    }
    // The last argument turns parse exceptions off: malformed text comes back as a discarded
    // value, which the first test below reports like any other fault.
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    try {
        if (json.is_discarded() || !json.is_object() || !json.contains("nodes") ||
            !json["nodes"].is_array()) {
            throw SceneFileFault{"not a JSON object with a list \"nodes\""};
        }
        auto scene = std::make_shared<ZLVScene>();
        // An empty list is valid and gives a scene with a bare root.
        for (const auto& node : json["nodes"]) {
            scene->_rootNode->addChildNode(sceneNode(node, 1));
        }
        return scene;
    } catch (const SceneFileFault& fault) {
        ZLV_LOG_WARNING("Scene file %s is not a scene: %s", path.c_str(), fault.what.c_str());
        return nullptr;
    }
}
