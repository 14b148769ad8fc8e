#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

class ZLVViewController;

// The scenes of the application's storyboards (the platform's storyboard), which the toolkit builds
// in code: each scene is a factory registered under its storyboard's name and its identifier, the
// same names the screens load them by. A factory makes a new, complete controller each time (its
// views and outlets included). Registrations are process-wide and safe from any thread; instantiating
// runs the factory on the caller's thread (the main thread).
class ZLVStoryboard {
public:
    using Factory = std::function<std::shared_ptr<ZLVViewController>()>;

    // Replaces a scene registered under the same names.
    static void registerScene(const std::string& storyboardName, const std::string& identifier,
                              Factory factory);
    static void removeScenes(const std::string& storyboardName);

    // None when no scene is registered under that storyboard's name (the platform's missing
    // storyboard).
    static std::shared_ptr<ZLVStoryboard> storyboardWithName(const std::string& name);

    // Use storyboardWithName; public for std::make_shared.
    explicit ZLVStoryboard(std::string name);

    const std::string& name() const { return _name; }
    // The identifiers of its scenes, sorted.
    std::vector<std::string> sceneIdentifiers() const;
    // A new controller of the scene; none, logged, for an identifier it lacks (the platform stops the
    // program there) or a factory that makes none.
    std::shared_ptr<ZLVViewController>
    instantiateViewControllerWithIdentifier(const std::string& identifier) const;

private:
    static std::mutex& registryMutex();
    // Storyboard name → identifier → factory; guarded by registryMutex().
    static std::map<std::string, std::map<std::string, Factory>>& registry();

    std::string _name;
};
