/*
 * Keeps one process-wide table of scene factories, by storyboard name and then identifier, and
 * runs them on request. A storyboard object holds only its name and looks the table up at each
 * call, so scenes registered or removed after it was made count at once. The methods that use the
 * table hold one mutex meanwhile.
 */
#include "platform/ui/resources/ZLVStoryboard.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/controllers/ZLVViewController.h"

#include <utility>

std::mutex& ZLVStoryboard::registryMutex() {
    static std::mutex mutex;
    return mutex;
}

// Made on first use, so a registration during static initialisation finds it ready. Callers must
// hold registryMutex() for as long as they use the reference.
std::map<std::string, std::map<std::string, ZLVStoryboard::Factory>>& ZLVStoryboard::registry() {
    static std::map<std::string, std::map<std::string, Factory>> scenes;
    return scenes;
}

void ZLVStoryboard::registerScene(const std::string& storyboardName, const std::string& identifier,
                                  Factory factory) {
    std::lock_guard lock(registryMutex());
    registry()[storyboardName][identifier] = std::move(factory);
}

void ZLVStoryboard::removeScenes(const std::string& storyboardName) {
    std::lock_guard lock(registryMutex());
    registry().erase(storyboardName);
}

std::shared_ptr<ZLVStoryboard> ZLVStoryboard::storyboardWithName(const std::string& name) {
    std::lock_guard lock(registryMutex());
    const auto at = registry().find(name);
    if (at == registry().end() || at->second.empty()) {
        return nullptr;
    }
    return std::make_shared<ZLVStoryboard>(name);
}

ZLVStoryboard::ZLVStoryboard(std::string name) : _name(std::move(name)) {}

std::vector<std::string> ZLVStoryboard::sceneIdentifiers() const {
    std::lock_guard lock(registryMutex());
    std::vector<std::string> identifiers;
    const auto at = registry().find(_name);
    if (at != registry().end()) {
        for (const auto& [identifier, factory] : at->second) {
            identifiers.push_back(identifier);
        }
    }
    return identifiers;
}

std::shared_ptr<ZLVViewController>
ZLVStoryboard::instantiateViewControllerWithIdentifier(const std::string& identifier) const {
    Factory factory;
    {
        std::lock_guard lock(registryMutex());
        const auto storyboard = registry().find(_name);
        if (storyboard != registry().end()) {
            const auto scene = storyboard->second.find(identifier);
            if (scene != storyboard->second.end()) {
                // Copied, so the factory survives its scene being replaced or removed while it
                // runs. The mutex is not recursive: calling the factory under it would deadlock as
                // soon as it asked for another scene.
                factory = scene->second;
            }
        }
    }
    // The factory runs outside the lock: it may build scenes of its own.
    auto controller = factory ? factory() : nullptr;
    if (!controller) {
        ZLV_LOG_ERROR("Storyboard %s has no scene %s", _name.c_str(), identifier.c_str());
    }
    return controller;
}
