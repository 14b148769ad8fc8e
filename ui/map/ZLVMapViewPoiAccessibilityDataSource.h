#pragma once

#include <memory>

class ZLVLevel;

// What the map view asks for its accessibility elements: the level it displays, whose site, building
// and level numbers label the map's element. The map view controller adopts it. Main thread only.
class ZLVMapViewPoiAccessibilityDataSource {
public:
    virtual ~ZLVMapViewPoiAccessibilityDataSource() = default;

    // None while no level is displayed.
    virtual std::shared_ptr<ZLVLevel> level() const = 0;
};
