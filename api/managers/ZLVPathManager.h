#pragma once

#include <memory>

#include "api/managers/ZLVPathManagerInterface.h"

class __ZLVPathManager;

// The application's door to the engine's path manager: guidance sessions, one-off routes to the nearest
// of several destinations, distance estimates and the portals routes may use. It holds the engine
// manager for its whole life and never starts or stops it; it keeps no state of its own and no
// delegates. ZLVPathManagerInterface says which operations block; any thread may call.
class ZLVPathManager : public ZLVPathManagerInterface {
public:
    // A facade over `cpp`; empty for an empty manager.
    static std::shared_ptr<ZLVPathManager> initWithCpp(std::shared_ptr<__ZLVPathManager> cpp);

    std::shared_ptr<ZLVPathSession>
    startPathSessionWithDestinations(const LocationList& destinations) override;
    void setCurrentMode(ZLVPathfindingMode mode) override;
    std::shared_ptr<ZLVPath> calculatePathToNearestLocationInArray(const LocationList& destinations) override;
    std::shared_ptr<ZLVPath> calculatePathFromLocation(const std::shared_ptr<ZLVLocationAware>& source,
                                                       const LocationList& destinations) override;
    float approximateDistanceFrom(const std::shared_ptr<ZLVLocation>& from,
                                  const std::shared_ptr<ZLVLocation>& to) const override;

    // The path manager tells of nothing: both only log the error "Method needs implementation".
    void addListener(const std::shared_ptr<void>& listener);
    void removeListener(const std::shared_ptr<void>& listener);

    ZLVPathManager(const ZLVPathManager&) = delete;
    ZLVPathManager& operator=(const ZLVPathManager&) = delete;

private:
    explicit ZLVPathManager(std::shared_ptr<__ZLVPathManager> cpp);

    const std::shared_ptr<__ZLVPathManager> _cpp;
};
