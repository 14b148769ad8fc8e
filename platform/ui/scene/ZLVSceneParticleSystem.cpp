/*
 * Reads a particle record from a JSON file, all or nothing: fields are filled in a local record
 * that is returned only when each key it looks up is absent or holds a proper value. Bad content
 * ends in a warning and an empty result, not in a JSON exception. Keys it does not look up are
 * ignored.
 */
#include "platform/ui/scene/ZLVSceneParticleSystem.h"

#include "engine/core/__ZLVLogger.h"

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

namespace {

// A non-negative finite number under `key`, when present.
bool particleReadNumber(const nlohmann::json& json, const char* key, double& field) {
    const auto found = json.find(key);
    if (found == json.end()) {
        // Absence is a success, so the chain of checks in readFile goes on.
        return true;
    }
    // The type is tested first because get<double> throws on a value that is not a number.
    if (!found->is_number() || !std::isfinite(found->get<double>()) || found->get<double>() < 0) {
        return false;
    }
    field = found->get<double>();
    return true;
}

// "RRGGBB" hexadecimal, opaque.
bool particleParseColor(const std::string& text, ZLVColor& color) {
    // Checked before std::stoul, which throws on text without digits and would accept a sign or a
    // "0x" prefix.
    if (text.size() != 6 || text.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos) {
        return false;
    }
    // "FFD700" splits into 255, 215 and 0, giving 1.0, about 0.843 and 0.0.
    const unsigned long value = std::stoul(text, nullptr, 16);
    color = {static_cast<double>((value >> 16) & 0xFF) / 255.0,
             static_cast<double>((value >> 8) & 0xFF) / 255.0, static_cast<double>(value & 0xFF) / 255.0,
             1.0};
    return true;
}

} // namespace

std::optional<ZLVSceneParticleSystem> ZLVSceneParticleSystem::readFile(const std::string& path) {
    std::ifstream file(path);
    if (!file) {
        ZLV_LOG_WARNING("Particle file cannot be opened: %s", path.c_str());
        return std::nullopt;
    }
    // With exceptions off, malformed text gives a discarded value, which then fails is_object().
    const nlohmann::json json = nlohmann::json::parse(file, nullptr, false);
    ZLVSceneParticleSystem system;
    bool valid = json.is_object() && particleReadNumber(json, "birthRate", system.birthRate) &&
                 particleReadNumber(json, "emissionDuration", system.emissionDuration) &&
                 particleReadNumber(json, "particleLifeSpan", system.particleLifeSpan) &&
                 particleReadNumber(json, "particleVelocity", system.particleVelocity) &&
                 particleReadNumber(json, "particleSize", system.particleSize);
    if (valid && json.contains("particleColor")) {
        valid = json["particleColor"].is_string() &&
                particleParseColor(json["particleColor"].get<std::string>(), system.particleColor);
    }
    if (valid && json.contains("loops")) {
        valid = json["loops"].is_boolean();
        // get<bool> runs only after the type check, since it throws on any other kind.
        system.loops = valid && json["loops"].get<bool>();
    }
    if (!valid) {
        ZLV_LOG_WARNING("Particle file is not a particle system: %s", path.c_str());
        return std::nullopt;
    }
    return system;
}
