#pragma once

#include <cstdint>
#include <memory>

class ZLVLevel;

// A level as the map filters by it: the level's index, its building's internal identifier and that
// building's site's internal identifier. Equal when all three are. Made and read on the main thread.
class ZLVMapViewLevel {
public:
    // The three numbers of a feature that stands on no level: kept distinct from the engine's unset
    // -999999 because the map's features and filters have always used this one.
    static constexpr int32_t kNoLevel = -999;

    ZLVMapViewLevel(int32_t levelIndex, int32_t buildingId, int32_t siteId)
        : _levelIndex(levelIndex), _buildingId(buildingId), _siteId(siteId) {}
    // Of a level of the site model; a level whose building (or the building's site) is gone reads
    // kNoLevel for what is missing.
    static ZLVMapViewLevel fromLevel(const ZLVLevel& level);
    // (kNoLevel, kNoLevel, kNoLevel).
    static ZLVMapViewLevel noLevel() { return {kNoLevel, kNoLevel, kNoLevel}; }

    int32_t levelIndex() const { return _levelIndex; }
    int32_t buildingId() const { return _buildingId; }
    int32_t siteId() const { return _siteId; }
    void setSiteId(int32_t siteId) { _siteId = siteId; }

    bool operator==(const ZLVMapViewLevel& other) const = default;

private:
    int32_t _levelIndex;
    int32_t _buildingId;
    int32_t _siteId;
};
