#pragma once

#include <memory>

#include "api/ZLVPositioningTypes.h"

class ZLVCalculatedLocation;
class ZLVPositionManagerDelegate;

// What the application holds of the position manager facade: listeners, the current and last valid
// calculated locations, and the positioning service state.
class ZLVPositionManagerInterface {
public:
    virtual ~ZLVPositionManagerInterface() = default;

    virtual void addListener(const std::shared_ptr<ZLVPositionManagerDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVPositionManagerDelegate>& listener) = 0;
    virtual std::shared_ptr<ZLVCalculatedLocation> lastValidCalculatedLocation() const = 0;
    virtual std::shared_ptr<ZLVCalculatedLocation> currentCalculatedLocation() const = 0;
    virtual ZLVPositioningServiceState serviceState() const = 0;
};
