#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "ar/view/ZLVARViewPathSection.h"
#include "platform/ui/scene/ZLVSceneNode.h"

// Puts one drawing of an AR path layer into the scene: the layer's new sections under the layer's base
// node. Each redraw of a layer makes a fresh animator (ZLVARViewPathLayer::update); the grid and line
// animators add the layer's objects or outline. Main thread only.
class ZLVARPathAnimator {
public:
    ZLVARPathAnimator(std::vector<std::shared_ptr<ZLVARViewPathSection>> sections,
                      std::shared_ptr<ZLVSceneNode> node,
                      std::shared_ptr<const ZLVARPathLayerConfiguration> configuration)
        : _sections(std::move(sections)), _node(std::move(node)), _configuration(std::move(configuration)) {}
    virtual ~ZLVARPathAnimator() = default;
    ZLVARPathAnimator(const ZLVARPathAnimator&) = delete;
    ZLVARPathAnimator& operator=(const ZLVARPathAnimator&) = delete;

    // Adds each section's node, in order, under the base node.
    virtual void draw();

    const std::vector<std::shared_ptr<ZLVARViewPathSection>>& sections() const { return _sections; }
    const std::shared_ptr<ZLVSceneNode>& node() const { return _node; }
    const std::shared_ptr<const ZLVARPathLayerConfiguration>& configuration() const { return _configuration; }

private:
    const std::vector<std::shared_ptr<ZLVARViewPathSection>> _sections;
    const std::shared_ptr<ZLVSceneNode> _node;
    const std::shared_ptr<const ZLVARPathLayerConfiguration> _configuration;
};
