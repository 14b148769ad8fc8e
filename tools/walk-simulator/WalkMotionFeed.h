#pragma once

// A walk's motion samples as the device's motion service would sense them: the feed of the platform's
// motion-manager stand-in (ZLVMotionManager::setDeviceMotionFeed), so that a walk's samples take the
// platform road (motion wrapper, public sensor data supplier) instead of WalkMotion's direct one; and its
// altimeter samples as the feed of the altimeter stand-in (ZLVAltimeter::setAltitudeFeed).
//
// The feed is timed: each sample is due at its own time since the walk began. The platform splits the
// measured acceleration into gravity and the user's own; the engine only reads their sum, so the whole
// of it is given as gravity, in g: -a / 9.80665, which the public supplier turns back into a.
// The platform always delivers an attitude: a walk whose sensors deliver none has no place on this road.

#include "platform/motion/ZLVAltitudeData.h"
#include "platform/motion/ZLVDeviceMotion.h"
#include "platform/motion/ZLVMotionFeed.h"
#include "tools/walk-simulator/WalkSimulator.h"

#include <memory>

namespace walk_simulator {

inline ZLVMotionFeed<ZLVDeviceMotion> motionFeedOf(const Walk& walk) {
    constexpr double kFeedStandardGravity = 9.80665; // m/s^2 per g
    ZLVMotionFeed<ZLVDeviceMotion> feed;
    feed.timed = true;
    feed.entries.reserve(walk.inertial.size());
    for (const InertialSample& sample : walk.inertial) {
        auto motion = std::make_shared<ZLVDeviceMotion>();
        motion->attitude.quaternion = {sample.qx, sample.qy, sample.qz, sample.qw};
        motion->gravity = {-sample.ax / kFeedStandardGravity, -sample.ay / kFeedStandardGravity,
                           -sample.az / kFeedStandardGravity};
        motion->rotationRate = {sample.gx, sample.gy, sample.gz};
        motion->timestamp = sample.seconds;
        feed.entries.push_back({sample.seconds, std::move(motion), nullptr});
    }
    return feed;
}

// Each altimeter sample due at its own time since the walk began, as measured (relative altitude in
// metres, pressure in kPa).
inline ZLVMotionFeed<ZLVAltitudeData> altitudeFeedOf(const Walk& walk) {
    ZLVMotionFeed<ZLVAltitudeData> feed;
    feed.timed = true;
    feed.entries.reserve(walk.barometer.size());
    for (const BarometerSample& sample : walk.barometer) {
        auto data = std::make_shared<ZLVAltitudeData>();
        data->relativeAltitude = sample.relativeAltitude;
        data->pressure = sample.pressure;
        data->timestamp = sample.seconds;
        feed.entries.push_back({sample.seconds, std::move(data), nullptr});
    }
    return feed;
}

} // namespace walk_simulator
