#pragma once

#include <memory>

class ZLVBuilding;
class ZLVLevel;

// What the library adds to a building for its screens: the level the map shows first.
class ZLVBuildingZelvor {
public:
    // The building's first level of index 0; without one its first level; none without levels.
    static std::shared_ptr<ZLVLevel> defaultLevel(const ZLVBuilding& building);
};
