#pragma once

#include <memory>
#include <vector>

#include "api/managers/__ZLVPositionManagerListenerWrapper.h"
#include "engine/positioning/__ZLVPositionManagerDebugListener.h"

class ZLVPositionManagerDebugDelegate;

// The wrapper of a debug delegate: the five ordinary events as the plain wrapper gives them, and the raw
// location, the chosen beacons and the augmented-reality and fusion locations, each converted only when
// the delegate implements it. The raw position itself and the fusion state are not passed on.
//
// Being a __ZLVPositionManagerDebugListener is what makes the engine send it the debug events; the facade
// registers it through its plain-wrapper base, and every ordinary event goes through that base's code.
class __ZLVPositionManagerDebugListenerWrapper : public __ZLVPositionManagerListenerWrapper,
                                                 public __ZLVPositionManagerDebugListener {
public:
    explicit __ZLVPositionManagerDebugListenerWrapper(
        const std::shared_ptr<ZLVPositionManagerDebugDelegate>& listener);

    void onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) override;
    void onPositionManagerPositioningServiceStateChanged(__ZLVPositioningServiceState state) override;
    void onPositionManagerDetectedPositionLevelChange(std::shared_ptr<__ZLVLevel> level) override;
    void onPositionManagerPositionIsFading() override;
    void onPositionManagerPositionIsLost() override;

    void onPositionManagerCalculatedRawLocation(const __ZLVCalculatedLocation& location) override;
    void onPositionManagerChosenBeacons(const std::vector<__ZLVInternalBeaconData>& beacons) override;
    void onPositionManagerCalculatedARLocation(const __ZLVCalculatedLocation& location) override;
    void onPositionManagerCalculatedFusionLocation(const __ZLVCalculatedLocation& location) override;

private:
    std::weak_ptr<ZLVPositionManagerDebugDelegate> _debugListener;
};
