#pragma once

// A position facade that answers `current` for both the last valid and the current location and keeps
// no listeners: for screens and handlers that only read where the user is.

#include <memory>

#include "api/managers/ZLVPositionManagerInterface.h"
#include "api/model/ZLVCalculatedLocation.h"

class FixedPositionManager : public ZLVPositionManagerInterface {
public:
    void addListener(const std::shared_ptr<ZLVPositionManagerDelegate>&) override {}
    void removeListener(const std::shared_ptr<ZLVPositionManagerDelegate>&) override {}
    std::shared_ptr<ZLVCalculatedLocation> lastValidCalculatedLocation() const override { return current; }
    std::shared_ptr<ZLVCalculatedLocation> currentCalculatedLocation() const override { return current; }
    ZLVPositioningServiceState serviceState() const override { return {}; }

    std::shared_ptr<ZLVCalculatedLocation> current;
};
