/*
 * Serves parsed scenes and copies of their nodes: a node request first loads its scene through the
 * cache, then clones the match, so each miss on the way ends in a null result.
 */
#include "ar/view/ZLVARSceneManager.h"

#include "engine/core/__ZLVLogger.h"
#include "platform/ui/scene/ZLVScene.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

// A plain file name part: not empty, no folder separator, no way up.
bool isPlainScenePart(const std::string& part) {
    // The search for ".." matches anywhere in the part, so "a..b" is refused too, while "a.b"
    // passes.
    return !part.empty() && part.find('/') == std::string::npos && part.find("..") == std::string::npos;
}

} // namespace

ZLVARSceneManager& ZLVARSceneManager::shared() {
    static auto* const instance = new ZLVARSceneManager();
    return *instance;
}

std::shared_ptr<ZLVScene> ZLVARSceneManager::loadScene(const std::string& name, const std::string& fileType) {
    // A hit returns before the name check, which is enough for the name: only names that passed
    // the check are ever stored.
    if (const auto cached = _scenes.find(name); cached != _scenes.end()) {
        return cached->second;
    }
    if (!isPlainScenePart(name) || !isPlainScenePart(fileType)) {
        ZLV_LOG_WARNING("Refusing scene <%s> of type <%s>: not a plain file name", name.c_str(),
                        fileType.c_str());
        return nullptr;
    }
    const auto path = ZLVViewAssets::pathForResource(name, fileType, kScenesFolder);
    if (!path) {
        return nullptr;
    }
    auto scene = ZLVScene::readFile(*path);
    if (scene) {
        _scenes.emplace(name, scene);
    }
    return scene;
}

std::shared_ptr<ZLVSceneNode> ZLVARSceneManager::cloneNode(const std::string& nodeName,
                                                           const std::string& sceneName,
                                                           const std::string& fileType) {
    const auto scene = loadScene(sceneName, fileType);
    if (!scene) {
        return nullptr;
    }
    const auto node = scene->getRootNode()->childNodeWithName(nodeName, true);
    // Handing out the cached node itself would let one caller's changes to it show up in every
    // later clone.
    return node ? node->clone() : nullptr;
}
