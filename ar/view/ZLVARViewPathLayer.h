#pragma once

#include <memory>
#include <vector>

#include "ar/view/ZLVARLine.h"
#include "ar/view/ZLVARPathAnimator.h"
#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "ar/view/ZLVARViewGrid.h"
#include "ar/view/ZLVARViewPath.h"
#include "ar/view/ZLVARViewPathSection.h"

class ZLVSceneNode;
class __ZLVRandom;

// One drawable layer of the AR path under the path controller (ZLVARPathController): lays the current
// route out again on every redraw and hands the sections to a fresh animator, a grid animator for a
// grid layer (which carries the objects over by cell from the last drawing), a line animator for a line
// layer. A random layer shows nothing.
//
// The route is cut into straight sections from node to node, skipping the nodes at the first node's
// place, up to the layer's length (the section that reaches it is the last, and may end beyond it) and
// never past the start portal of the route's next portal change. Heights: the layer's height plus the
// offset given (metres). Main thread only.
class ZLVARViewPathLayer {
public:
    // `baseNode`: the parent of everything the layer draws; `random`: its draws (ZLVARGridPathAnimator).
    ZLVARViewPathLayer(std::shared_ptr<const ZLVARPathLayerConfiguration> configuration,
                       std::shared_ptr<ZLVSceneNode> baseNode, std::shared_ptr<__ZLVRandom> random);
    ZLVARViewPathLayer(const ZLVARViewPathLayer&) = delete;
    ZLVARViewPathLayer& operator=(const ZLVARViewPathLayer&) = delete;

    const std::shared_ptr<const ZLVARPathLayerConfiguration>& configuration() const { return _configuration; }
    const std::shared_ptr<ZLVSceneNode>& baseNode() const { return _baseNode; }
    // The grid of the last grid drawing.
    const std::shared_ptr<ZLVARViewGrid>& currentGrid() const { return _currentGrid; }
    // The outline of the last line drawing.
    const std::shared_ptr<ZLVARLine>& currentLine() const { return _currentLine; }
    // The animator of the last drawing.
    const std::shared_ptr<ZLVARPathAnimator>& animator() const { return _animator; }

    // One redraw: the last drawing's sections leave, `path` is laid out again at `height` (metres) and
    // drawn.
    void update(const ZLVARViewPath& path, float height);
    // Takes the drawing out of the scene at once (no animation): sections, objects and outline.
    void clear();
    // The sections of `path` for this layer, in route order.
    std::vector<std::shared_ptr<ZLVARViewPathSection>> makeSections(const ZLVARViewPath& path,
                                                                    float height) const;

private:
    void removeSectionNodes();

    const std::shared_ptr<const ZLVARPathLayerConfiguration> _configuration;
    const std::shared_ptr<ZLVSceneNode> _baseNode;
    std::shared_ptr<ZLVARViewGrid> _currentGrid;
    std::shared_ptr<ZLVARLine> _currentLine;
    std::shared_ptr<ZLVARPathAnimator> _animator;
    const std::shared_ptr<__ZLVRandom> _random;
};
