/*
 * Creates display beacons through the private constructor, so each is owned by a shared pointer.
 */
#include "api/model/ZLVDisplayBeacon.h"

std::shared_ptr<ZLVDisplayBeacon> ZLVDisplayBeacon::initWithLevel(int32_t level, float x, float y,
                                                                  float accuracy, float distance) {
    return std::shared_ptr<ZLVDisplayBeacon>(new ZLVDisplayBeacon(level, x, y, accuracy, distance));
}
