#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "ar/view/ZLVARLine.h"
#include "ar/view/ZLVARPathAnimator.h"

// One drawing of a line layer: the sections, and a new outline of the route (ZLVARLine) in place of the
// previous drawing's, so the outline shows after every redraw. Main thread only.
class ZLVARLinePathAnimator : public ZLVARPathAnimator {
public:
    // `previousLine`: the layer's outline of its last drawing (none at first).
    ZLVARLinePathAnimator(std::vector<std::shared_ptr<ZLVARViewPathSection>> sections,
                          std::shared_ptr<ZLVSceneNode> node,
                          std::shared_ptr<const ZLVARPathLayerConfiguration> configuration,
                          std::shared_ptr<ZLVARLine> previousLine)
        : ZLVARPathAnimator(std::move(sections), std::move(node), std::move(configuration)),
          _previousLine(std::move(previousLine)) {}

    void draw() override;

    // The outline of this drawing; none before draw().
    const std::shared_ptr<ZLVARLine>& currentLine() const { return _currentLine; }
    const std::shared_ptr<ZLVARLine>& previousLine() const { return _previousLine; }

private:
    std::shared_ptr<ZLVARLine> _currentLine;
    const std::shared_ptr<ZLVARLine> _previousLine;
};
