#pragma once

#include <cstdint>
#include <memory>

#include "api/ZLVPositioningTypes.h"

class ZLVCalculatedLocation;
class ZLVLevel;

// What an application implements to hear the positions the engine calculates. The position manager
// facade holds each delegate weakly: an application keeps its delegate alive for as long as it wants to
// be told. Called on the process-wide queue "ZLVGlobalDispatchQueue", one call at a time, in the order
// the engine announced the events; a delegate that draws moves to the main queue itself.
class ZLVPositionManagerDelegate {
public:
    // The operations a delegate may implement, the debug ones (ZLVPositionManagerDebugDelegate) included.
    enum class Operation {
        CalculatedLocation,
        PositioningServiceStateChanged,
        DetectedPositionLevelChange,
        PositionIsFading,
        PositionIsLost,
        CalculatedRawLocation,
        ChosenBeacons,
        CalculatedARLocation,
        CalculatedFusionLocation,
    };

    virtual ~ZLVPositionManagerDelegate() = default;

    // Whether this delegate implements `operation`; asked before anything is built for it, so a delegate
    // that answers false costs no conversion. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // Every operation is optional: the defaults do nothing.
    // A new position, once per position the engine publishes.
    virtual void onPositionManagerCalculatedLocation(const std::shared_ptr<ZLVCalculatedLocation>& location) {
        (void)location;
    }
    virtual void onPositionManagerPositioningServiceStateChangedTo(ZLVPositioningServiceState state) {
        (void)state;
    }
    // The position moved to another level; comes before the first location on it. A level the content
    // does not know has only its index.
    virtual void onPositionManagerDetectedPositionLevelChange(const std::shared_ptr<ZLVLevel>& level) {
        (void)level;
    }
    // No beacon heard for longer than the fading threshold; once until beacons come back.
    virtual void onPositionManagerPositionIsFading() {}
    // No beacon heard for longer than the loss threshold; once until beacons come back.
    virtual void onPositionManagerPositionIsLost() {}
};
