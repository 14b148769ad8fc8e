#pragma once

#include <cstdint>
#include <memory>

// One beacon that the positioning engine chose for a position, in the building's local plane, for debug
// displays. Fixed when made and safe to read from any thread; compared by identity.
class ZLVDisplayBeacon {
public:
    static std::shared_ptr<ZLVDisplayBeacon> initWithLevel(int32_t level, float x, float y, float accuracy,
                                                           float distance);

    ZLVDisplayBeacon(const ZLVDisplayBeacon&) = delete;
    ZLVDisplayBeacon& operator=(const ZLVDisplayBeacon&) = delete;

    int32_t level() const { return _level; } // level index
    float x() const { return _x; }           // metres east
    float y() const { return _y; }           // metres north
    float accuracy() const { return _accuracy; }
    float distance() const { return _distance; } // metres

private:
    ZLVDisplayBeacon(int32_t level, float x, float y, float accuracy, float distance)
        : _level(level), _x(x), _y(y), _accuracy(accuracy), _distance(distance) {}

    const int32_t _level;
    const float _x;
    const float _y;
    const float _accuracy;
    const float _distance;
};
