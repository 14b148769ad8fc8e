/*
 * The constructor does all the work: it places and turns the section's node, lays the rows along
 * its minus z axis and adds the debug shapes. Rows and shapes are children of that node, so their
 * offsets are local and follow its heading. The route length before the section sets where its
 * first row falls, which keeps the row spacing running on across corners.
 */
#include "ar/view/ZLVARViewPathSection.h"

#include <cmath>
#include <numbers>
#include <utility>

#include "ar/view/ZLVARViewPathDebugShape.h"

ZLVARViewPathSection::ZLVARViewPathSection(std::shared_ptr<const ZLVARPathLayerConfiguration> configuration,
                                           const ZLVSceneVector3& start, const ZLVSceneVector3& end,
                                           float pathLengthPosition)
    : _node(std::make_shared<ZLVSceneNode>()), _startPosition(start), _endPosition(end),
      _configuration(std::move(configuration)), _pathLengthPosition(pathLengthPosition) {
    // The heading turns minus z toward the end: the arctangent of dx / dz (single precision), plus a
    // half turn unless the section runs toward minus z.
    const float arcTangent = std::atan((end.x - start.x) / (end.z - start.z));
    // The arctangent cannot tell opposite directions apart: (dx, dz) of (1, -1) and (-1, 1) both
    // give -pi/4, and the half turn separates them. A dz of 0 gives a quarter turn through an
    // infinite quotient, but dx and dz must not both be 0.
    const bool ahead = end.z - start.z < 0.0F;
    const float heading = ahead ? arcTangent : arcTangent + std::numbers::pi_v<float>;
    _node->setPosition(start);
    _node->setEulerAngles({0.0F, heading, 0.0F});
    if (_configuration->structureType() != ZLVARPathStructureType::line) {
        // The rows carry the heading in double precision after the arctangent.
        makeItems(ahead ? static_cast<double>(arcTangent)
                        : static_cast<double>(arcTangent) + std::numbers::pi);
    }
    addDebugShapes();
}

void ZLVARViewPathSection::makeItems(double angle) {
    const auto& layer = *_configuration;
    float covered = length();
    if (layer.type() == ZLVARPathType::background) {
        // The width is in centimetres, so dividing by 200 gives half of it in metres: 120 becomes
        // 0.6.
        covered += static_cast<float>(layer.width()) / 200.0F;
    }
    const int32_t rowSpacing = layer.grid()->zSpacing();
    const auto centimetres = static_cast<int32_t>(_pathLengthPosition * 100.0F);
    // Starting at 2.5 m with a spacing of 100 cm, 250 % 100 leaves 50, so the first row is at
    // -0.5, which is 3 m along the route. Starting at exactly 3 m it is a full spacing away, at
    // -1. The spacing must not be 0.
    float offset = -static_cast<float>(rowSpacing - centimetres % rowSpacing) / 100.0F;
    const auto layerLength = static_cast<float>(layer.length());
    // A section that ends before its first row gets none.
    while (covered >= std::fabs(offset)) {
        auto item =
            std::make_shared<ZLVARViewPathSectionItem>(angle, _configuration, _pathLengthPosition - offset);
        item->setPosition({0.0F, 0.0F, offset});
        if (layer.structureType() == ZLVARPathStructureType::grid) {
            item->makeGridPositions();
        }
        item->addDebugItemMarker();
        _sectionItems.push_back(item);
        _node->addChildNode(item);
        // Tested after the row is added, so the row that reaches the layer's length is kept.
        if (item->pathLengthPosition() >= layerLength) {
            break;
        }
        offset -= static_cast<float>(rowSpacing) / 100.0F;
    }
}

void ZLVARViewPathSection::addDebugShapes() {
    using Shape = ZLVARViewPathDebugShape;
    const ZLVARPathType type = _configuration->type();
    if (Shape::isDrawn(Shape::Kind::sectionLine, type)) {
        if (_lineNode) {
            _lineNode->removeFromParentNode();
        }
        const float sectionLength = length();
        _lineNode = Shape::make(Shape::Kind::sectionLine, sectionLength);
        // Moved half its length ahead, the line runs from start to end: 3 m long, it is centred at
        // -1.5.
        _lineNode->setPosition({0.0F, 0.0F, -sectionLength / 2.0F});
        _node->addChildNode(_lineNode);
    }
    if (Shape::isDrawn(Shape::Kind::sectionTile, type)) {
        auto tile = Shape::make(Shape::Kind::sectionTile);
        tile->setPosition({0.5F, 0.0F, 0.0F});
        _node->addChildNode(tile);
    }
}
