#pragma once

#include <string>
#include <utility>

#include "platform/ui/scene/ZLVSceneGeometry.h"

// A line of text standing in the node's x-y plane from its origin: each character (a UTF-8 code point)
// advances kAdvancePerFontSize times `fontSize` along x, the line is `fontSize` high along y and
// `extrusionDepth` deep along z (scene units). There is no font: the width is what layout needs.
class ZLVSceneText : public ZLVSceneGeometry {
public:
    static constexpr double kAdvancePerFontSize = 0.6;
    static constexpr double kDefaultFontSize = 36.0;

    explicit ZLVSceneText(std::string string, double extrusionDepth = 1.0)
        : string(std::move(string)), extrusionDepth(extrusionDepth) {}

    std::string kindName() const override { return "text"; }
    ZLVSceneBoundingBox boundingBox() const override;
    // Characters in `string`, counting code points.
    size_t characterCount() const;

    std::string string;
    double extrusionDepth;
    double fontSize = kDefaultFontSize;
};
