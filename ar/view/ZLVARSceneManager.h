#pragma once

#include <memory>
#include <string>
#include <unordered_map>

class ZLVScene;
class ZLVSceneNode;

// The prepared 3D scenes of the AR view, read from the folder "art.scnassets" of the view assets
// (ZLVViewAssets, "ZelvorViewAssets.bundle"), each parsed once and kept for the rest of the process, and
// copies of their named nodes.
//
// Scenes are keyed by name alone: a scene read as "scn" answers a later request of the same name as
// "dae". Only scenes that were read are kept, so a missing or broken file is looked for again next time.
// Entries are never removed or replaced.
//
// Scene names and file types come from the library and from configuration; A NAME OR TYPE WITH "/" OR
// ".." IS REFUSED (with a warning), so no configured name reaches outside the scene folder.
//
// Main thread only (the AR screen's construction and timers); the cache has no lock.
class ZLVARSceneManager {
public:
    static constexpr const char* kScenesFolder = "art.scnassets";
    // The scene of the screen's own pieces: the signs, the scanning tint, the score table.
    static constexpr const char* kUserInterfaceScene = "zelvor-ar-ui";

    // The process-wide instance, made on first use and never released.
    static ZLVARSceneManager& shared();

    // An empty cache; the shared instance is the library's, tests make their own.
    ZLVARSceneManager() = default;
    ZLVARSceneManager(const ZLVARSceneManager&) = delete;
    ZLVARSceneManager& operator=(const ZLVARSceneManager&) = delete;

    // The scene `name`.`fileType`, from the cache when it was read before under any type; none when the
    // view assets, the file or a readable scene in it are missing, or the name is refused.
    std::shared_ptr<ZLVScene> loadScene(const std::string& name, const std::string& fileType);
    // A new copy, without parent, of the first node called `nodeName` anywhere in the scene's tree
    // (depth first); it shares geometry and materials with the cached node. None for a missing scene or
    // node.
    std::shared_ptr<ZLVSceneNode> cloneNode(const std::string& nodeName, const std::string& sceneName,
                                            const std::string& fileType);

private:
    std::unordered_map<std::string, std::shared_ptr<ZLVScene>> _scenes;
};
