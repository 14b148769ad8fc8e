#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <unordered_set>
#include <vector>

#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "ar/view/ZLVARViewGrid.h"
#include "platform/ar/ZLVARPlaneAnchor.h"
#include "platform/ui/scene/ZLVSceneVector3.h"

class ZLVARSceneView;
class ZLVSceneNode;

// The floor scan's visuals of one scan: under `baseNode`, the faint floor grid the scanner lays out and a
// small dot on every grid point that a detected plane covers. Points are those of the scan layer's grid
// (ZLVARViewGrid over its grid configuration; AR space, metres): in each cell two points, a sixth and five
// sixths of the column across, at the cell's row border z = row * zs (less zs / 2 in odd columns).
//
// A POINT GETS ONE DOT, EVER: a plane seen again adds dots only on points it newly covers, and the points
// are kept in a hash set (exact coordinates), so an update costs the points it covers, not the dots made
// so far. Dots stand at `floorY` as it is when they are made.
//
// Main thread only (the scanner moves the scene view's plane callbacks there first).
class ZLVARScanningAnimator {
public:
    static constexpr float kDotRadius = 0.04F; // metres
    static constexpr float kDotHeight = 0.01F; // metres
    static constexpr float kInitialFloorY = -1.5F;

    // `configuration`: the scan layer; MUST NOT BE EMPTY (a built layer always has its grid).
    ZLVARScanningAnimator(std::weak_ptr<ZLVARSceneView> sceneView,
                          std::shared_ptr<const ZLVARPathLayerConfiguration> configuration);
    ZLVARScanningAnimator(const ZLVARScanningAnimator&) = delete;
    ZLVARScanningAnimator& operator=(const ZLVARScanningAnimator&) = delete;

    const std::weak_ptr<ZLVARSceneView>& sceneView() const { return _sceneView; }
    const std::shared_ptr<ZLVSceneNode>& baseNode() const { return _baseNode; }
    const std::shared_ptr<const ZLVARPathLayerConfiguration>& configuration() const { return _configuration; }
    const ZLVARViewGrid& grid() const { return _grid; }
    // World height of the dots and the floor grid (metres).
    float floorY() const { return _floorY; }
    void setFloorY(float floorY) { _floorY = floorY; }
    const std::vector<std::shared_ptr<ZLVSceneNode>>& keyNodes() const { return _keyNodes; }
    // The dots' positions, in the order they were made.
    const std::vector<ZLVSceneVector3>& keyPoints() const { return _keyPoints; }

    // Adds a dot on every grid point strictly inside the plane's extent (taken as axis-aligned around its
    // position plus centre, the plane's rotation ignored) that has none yet.
    void addPlane(const ZLVARPlaneAnchor& anchor);

    // The grid points strictly inside the box minX < x < maxX, minZ < z < maxZ (metres) at height `y`,
    // column by column, row by row, the nearer x of a cell first. Empty when the box is out of the grid's
    // index range.
    static std::vector<ZLVSceneVector3> gridPointsInside(const ZLVARViewGrid& grid, float minX, float maxX,
                                                         float minZ, float maxZ, float y);

private:
    struct PointHash {
        size_t operator()(const ZLVSceneVector3& point) const;
    };

    const std::weak_ptr<ZLVARSceneView> _sceneView;
    const std::shared_ptr<ZLVSceneNode> _baseNode;
    const std::shared_ptr<const ZLVARPathLayerConfiguration> _configuration;
    const ZLVARViewGrid _grid;
    float _floorY = kInitialFloorY;
    std::vector<std::shared_ptr<ZLVSceneNode>> _keyNodes;
    std::vector<ZLVSceneVector3> _keyPoints;
    std::unordered_set<ZLVSceneVector3, PointHash> _keyPointSet; // the same points, for the lookup
};
