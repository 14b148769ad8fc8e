/*
 * Covers detected planes with a pattern of small dots. addPlane turns an anchor into a rectangle
 * in x and z, gridPointsInside lists the grid's points within it, and each point not seen before
 * becomes a cylinder node under the base node. The set of known points carries over from plane to
 * plane, so overlapping planes share their dots.
 */
#include "ar/view/ZLVARScanningAnimator.h"

#include <algorithm>
#include <bit>
#include <cstdint>

#include "platform/ui/scene/ZLVSceneCylinder.h"
#include "platform/ui/scene/ZLVSceneNode.h"

size_t ZLVARScanningAnimator::PointHash::operator()(const ZLVSceneVector3& point) const {
    // Adding 0 turns -0 into +0, which compares equal to it.
    const auto bits = [](float value) {
        return static_cast<uint64_t>(std::bit_cast<uint32_t>(value + 0.0F));
    };
    uint64_t hash = bits(point.x);
    hash = hash * 0x9E3779B97F4A7C15ULL ^ bits(point.y);
    hash = hash * 0x9E3779B97F4A7C15ULL ^ bits(point.z);
    // Multiplication carries bits only upward, so the high bits are folded down for tables that
    // pick a bucket from the low ones.
    return static_cast<size_t>(hash ^ (hash >> 29));
}

// The grid is read through the member because the parameter has been moved from; the configuration
// must not be null.
ZLVARScanningAnimator::ZLVARScanningAnimator(std::weak_ptr<ZLVARSceneView> sceneView,
                                             std::shared_ptr<const ZLVARPathLayerConfiguration> configuration)
    : _sceneView(std::move(sceneView)), _baseNode(std::make_shared<ZLVSceneNode>()),
      _configuration(std::move(configuration)), _grid(_configuration->grid()) {}

std::vector<ZLVSceneVector3> ZLVARScanningAnimator::gridPointsInside(const ZLVARViewGrid& grid, float minX,
                                                                     float maxX, float minZ, float maxZ,
                                                                     float y) {
    std::vector<ZLVSceneVector3> points;
    const auto first = grid.cellIndex(minX, minZ);
    const auto last = grid.cellIndex(maxX, maxZ);
    if (!first || !last || last->first < first->first) {
        return points;
    }
    const float xs = static_cast<float>(grid.configuration()->xSpacing()) / 100.0F;
    const float zs = static_cast<float>(grid.configuration()->zSpacing()) / 100.0F;
    const int64_t firstRow = std::min(first->second, last->second);
    const int64_t lastRow = std::max(first->second, last->second);
    for (int64_t column = first->first; column <= last->first; ++column) {
        const float columnX = static_cast<float>(column) * xs;
        const float shift = (column & 1) != 0 ? zs / 2.0F : 0.0F;
        for (int64_t row = firstRow; row <= lastRow; ++row) {
            const float z = static_cast<float>(row) * zs - shift;
            // Each cell gives two points, at one sixth and five sixths of its width, and odd
            // columns sit half a row lower in z. With spacings of 60 and 40, column 1, row 2 gives
            // x 0.7 and 1.1 at z 0.8 - 0.2 = 0.6.
            for (const float x : {columnX + xs / 6.0F, columnX + 5.0F * xs / 6.0F}) {
                // Outer cells can reach past the rectangle; points exactly on its edge are left
                // out too.
                if (minX < x && x < maxX && minZ < z && z < maxZ) {
                    points.push_back({x, y, z});
                }
            }
        }
    }
    return points;
}

void ZLVARScanningAnimator::addPlane(const ZLVARPlaneAnchor& anchor) {
    // The position is the transform's last column (row by row: elements 3, 7 and 11).
    const auto tx = static_cast<float>(anchor.transform[3]);
    const auto tz = static_cast<float>(anchor.transform[11]);
    const auto cx = static_cast<float>(anchor.center[0]);
    const auto cz = static_cast<float>(anchor.center[2]);
    const auto ex = static_cast<float>(anchor.extent[0]);
    const auto ez = static_cast<float>(anchor.extent[2]);
    const float minX = tx + cx - ex / 2.0F;
    const float maxX = tx + cx + ex / 2.0F;
    const float minZ = tz + cz - ez / 2.0F;
    const float maxZ = tz + cz + ez / 2.0F;
    for (const auto& point : gridPointsInside(_grid, minX, maxX, minZ, maxZ, _floorY)) {
        // Points come from whole column and row numbers, so the same grid point gives identical
        // floats for every plane and exact comparison finds the repeat. A different _floorY makes
        // it a new point.
        if (!_keyPointSet.insert(point).second) {
            continue;
        }
        _keyPoints.push_back(point);
        auto cylinder = std::make_shared<ZLVSceneCylinder>(kDotRadius, kDotHeight);
        cylinder->firstMaterial().diffuse = ZLVColor{1.0 / 255.0, 208.0 / 255.0, 208.0 / 255.0, 1.0};
        auto dot = std::make_shared<ZLVSceneNode>();
        dot->setGeometry(std::move(cylinder));
        dot->setPosition(point);
        _keyNodes.push_back(dot);
        _baseNode->addChildNode(dot);
    }
}
