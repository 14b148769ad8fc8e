/*
 * Each redraw removes the old section nodes, cuts the route into new sections and hands them to a
 * new animator together with the grid or line kept from the last drawing. After draw() the layer
 * stores the animator's grid or line for the next redraw, so that state outlives the sections.
 * clear() breaks this chain, and the next update() starts from nothing.
 */
#include "ar/view/ZLVARViewPathLayer.h"

#include <utility>

#include "ar/view/ZLVARGridPathAnimator.h"
#include "ar/view/ZLVARLinePathAnimator.h"
#include "ar/view/ZLVARObject.h"
#include "engine/core/__ZLVRandom.h"
#include "platform/ui/scene/ZLVSceneNode.h"

ZLVARViewPathLayer::ZLVARViewPathLayer(std::shared_ptr<const ZLVARPathLayerConfiguration> configuration,
                                       std::shared_ptr<ZLVSceneNode> baseNode,
                                       std::shared_ptr<__ZLVRandom> random)
    : _configuration(std::move(configuration)), _baseNode(std::move(baseNode)), _random(std::move(random)) {}

std::vector<std::shared_ptr<ZLVARViewPathSection>> ZLVARViewPathLayer::makeSections(const ZLVARViewPath& path,
                                                                                    float height) const {
    std::vector<std::shared_ptr<ZLVARViewPathSection>> sections;
    const auto change = path.nextPortalChange();
    const auto nodes = path.nodes();
    if (nodes.empty()) {
        return sections;
    }
    const auto& first = *nodes.front();
    // This one height replaces the nodes' own y, so section lengths are measured along the floor.
    const float y = static_cast<float>(_configuration->height()) + height;
    const auto layerLength = static_cast<float>(_configuration->length());
    std::shared_ptr<const ZLVARViewNode> previous;
    float laidOut = 0.0F;
    for (const auto& node : nodes) {
        // A skipped node still becomes `previous`, so the next section starts from it.
        if (previous && !first.isSameLocation(*node)) {
            const ZLVSceneVector3 start{previous->position().x, y, previous->position().z};
            const ZLVSceneVector3 end{node->position().x, y, node->position().z};
            const float length = (end - start).length();
            // Two nodes can differ in level yet share x and z. A section between them would have
            // no direction, and its heading would be 0 / 0.
            if (length > 0.0F) {
                sections.push_back(
                    std::make_shared<ZLVARViewPathSection>(_configuration, start, end, laidOut));
                laidOut += length;
            }
        }
        previous = node;
        // With a layer length of 5 m and pieces of 3 m and 4 m, the second starts at 3, brings the
        // total to 7 and is the last. A layer length of 0 stops at the first node, with no
        // sections.
        if (layerLength <= laidOut) {
            break;
        }
        // Tested after the section is added, so the piece leading up to the portal is kept. A
        // route that starts at that portal gets no sections.
        if (change && node->isSameLocation(*change->startPortal())) {
            break;
        }
    }
    return sections;
}

// The old sections are reached only through the animator, so this must run before `_animator` is
// replaced or reset.
void ZLVARViewPathLayer::removeSectionNodes() {
    if (_animator) {
        for (const auto& section : _animator->sections()) {
            section->node()->removeFromParentNode();
        }
    }
}

void ZLVARViewPathLayer::update(const ZLVARViewPath& path, float height) {
    removeSectionNodes();
    auto sections = makeSections(path, height);
    switch (_configuration->structureType()) {
    case ZLVARPathStructureType::grid: {
        auto animator = std::make_shared<ZLVARGridPathAnimator>(std::move(sections), _baseNode,
                                                                _configuration, _currentGrid, _random);
        animator->draw();
        // Read back only after draw(), so the next redraw receives the grid as this drawing left
        // it.
        _currentGrid = animator->currentGrid();
        _animator = std::move(animator);
        break;
    }
    case ZLVARPathStructureType::line: {
        auto animator = std::make_shared<ZLVARLinePathAnimator>(std::move(sections), _baseNode,
                                                                _configuration, _currentLine);
        animator->draw();
        _currentLine = animator->currentLine();
        _animator = std::move(animator);
        break;
    }
    case ZLVARPathStructureType::random:
        _animator = nullptr;
        break;
    }
}

void ZLVARViewPathLayer::clear() {
    removeSectionNodes();
    _animator = nullptr;
    if (_currentGrid) {
        for (const auto& [cell, object] : _currentGrid->grid()) {
            object->removeFromParentNode();
        }
        _currentGrid = nullptr;
    }
    if (_currentLine) {
        _currentLine->removeFromParentNode();
        _currentLine = nullptr;
    }
}
