#pragma once

#include <memory>

#include "ar/view/ZLVARCameraToPathDirection.h"
#include "ar/view/ZLVARViewPath.h"

class ZLVARSceneView;
class ZLVView;

// The two thin bars at the left and right edge of the AR view that tell the user to turn towards the
// path: the left bar while the path's userToPathDirection (radians, positive to the left) is above
// pi/3, the right bar while it is below -pi/3, neither in between. Both comparisons are strict: exactly
// plus or minus pi/3 is aligned.
//
// The bars change only when the class changes, so an update of the class already shown changes
// nothing; the class survives a stop. A direction that is not a finite number, or is the engine's unset
// value (-999999: no heading yet, or a path of fewer than two nodes), is no class: both bars are hidden
// and the class becomes unknown, so the next known direction shows its bar again.
//
// The owner (the AR view controller) writes each new path and switches the controller on while the
// path is displayed. The scene view is held weakly; the bars are its subviews, 10 points wide, pinned
// to its top, bottom and own edge. Main thread only.
class ZLVARCameraDirectionController {
public:
    // The threshold, in degrees (pi/3 radians in the comparisons).
    static constexpr double kAngleDelta = 60.0;
    static constexpr double kBarWidth = 10.0;          // points
    static constexpr const char* kBarColor = "0ED8D8"; // shown at alpha 0.5

    explicit ZLVARCameraDirectionController(const std::shared_ptr<ZLVARSceneView>& arSceneView);
    ZLVARCameraDirectionController(const ZLVARCameraDirectionController&) = delete;
    ZLVARCameraDirectionController& operator=(const ZLVARCameraDirectionController&) = delete;

    const std::shared_ptr<const ZLVARViewPath>& path() const { return _path; }
    // Stores the path and, while running, updates the bars.
    void setPath(std::shared_ptr<const ZLVARViewPath> path);
    bool isRunning() const { return _isRunning; }
    // True while stopped updates the bars; false hides both. The class is kept either way.
    void setIsRunning(bool isRunning);
    ZLVARCameraToPathDirection currentHorizontalDirection() const { return _currentHorizontalDirection; }
    double angleDelta() const { return _angleDelta; }

    const std::shared_ptr<ZLVView>& cameraDirectionIndicatorViewRight() const {
        return _cameraDirectionIndicatorViewRight;
    }
    const std::shared_ptr<ZLVView>& cameraDirectionIndicatorViewLeft() const {
        return _cameraDirectionIndicatorViewLeft;
    }

private:
    void setUpBars();
    void update();
    void hideBars();

    std::shared_ptr<const ZLVARViewPath> _path;
    ZLVARCameraToPathDirection _currentHorizontalDirection = ZLVARCameraToPathDirection::unknown;
    bool _isRunning = false;
    const double _angleDelta = kAngleDelta;
    std::weak_ptr<ZLVARSceneView> _arSceneView;
    const std::shared_ptr<ZLVView> _cameraDirectionIndicatorViewRight;
    const std::shared_ptr<ZLVView> _cameraDirectionIndicatorViewLeft;
};
