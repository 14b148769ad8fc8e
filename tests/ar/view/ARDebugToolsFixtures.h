#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ARPathLayerFixtures.h"
#include "ar/view/ZLVARDebugControllerDelegate.h"
#include "ar/view/ZLVARPathConfiguration.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "ar/view/ZLVARViewNode.h"
#include "ar/view/ZLVARViewPath.h"

namespace arfixtures {

// The AR screen as the debug tools reach it: every path handed over, with its nodes as they stood at
// that moment (the walks move nodes the screen holds), and every other call in order.
class RecordingDebugScreen : public ZLVARDebugControllerDelegate {
public:
    struct ShownNode {
        std::shared_ptr<const ZLVARViewNode> node;
        ZLVSceneVector3 position;
    };
    struct Shown {
        std::shared_ptr<const ZLVARViewPath> path;
        std::vector<ShownNode> nodes;

        // Distances ahead (metres): the negated scene z of each node.
        std::vector<float> ahead() const {
            std::vector<float> values;
            for (const auto& each : nodes) {
                values.push_back(-each.position.z);
            }
            return values;
        }
    };

    void useDebugPath(const std::shared_ptr<const ZLVARViewPath>& path) override {
        Shown shown{path, {}};
        if (path) {
            for (const auto& node : path->nodes()) {
                shown.nodes.push_back({node, node->position()});
            }
        }
        paths.push_back(std::move(shown));
        calls.push_back(path ? "path" : "no path");
    }
    void setState(ZLVARViewControllerState state) override {
        states.push_back(state);
        calls.push_back("state");
    }
    void tearDown() override { calls.push_back("tearDown"); }
    void runAppearanceSteps() override { calls.push_back("appear"); }

    std::vector<Shown> paths;
    std::vector<ZLVARViewControllerState> states;
    std::vector<std::string> calls;
};

// The shared path configuration manager is the process's: a test that changes it holds one of these,
// which starts it at debug mode none and gives back the mode, the current configuration and that
// configuration's settings as it found them.
class SharedPathConfigurationScope {
public:
    SharedPathConfigurationScope()
        : _mode(manager().debugPathMode()), _configuration(manager().currentConfiguration()),
          _settings(_configuration->settings()) {
        manager().setDebugPathMode(ZLVARViewDebugPathMode::none);
    }
    ~SharedPathConfigurationScope() {
        manager().setDebugPathMode(_mode);
        manager().setCurrentConfiguration(_configuration);
        _configuration->settings() = _settings;
    }
    SharedPathConfigurationScope(const SharedPathConfigurationScope&) = delete;
    SharedPathConfigurationScope& operator=(const SharedPathConfigurationScope&) = delete;

    static ZLVARPathConfigurationManager& manager() { return ZLVARPathConfigurationManager::shared(); }

private:
    const ZLVARViewDebugPathMode _mode;
    const std::shared_ptr<ZLVARPathConfiguration> _configuration;
    const ZLVARPathConfiguration::Settings _settings;
};

} // namespace arfixtures
