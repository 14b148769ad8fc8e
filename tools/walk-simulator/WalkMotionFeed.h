#pragma once

// A walk's motion samples as the device's motion service would sense them: the feed of the platform's
// motion-manager stand-in (ZLVMotionManager::setDeviceMotionFeed), so that a walk's samples take the
// platform road (motion wrapper, public sensor data supplier) instead of WalkMotion's direct one.
//
// The feed is timed: each sample is due at its own time since the walk began. The platform splits the
// measured acceleration into gravity and the user's own; the engine only reads their sum, so the whole
// of it is given as gravity, in g: -a / 9.80665, which the public supplier turns back into a.
// The platform always delivers an attitude: a walk whose sensors deliver none has no place on this road.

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

} // namespace walk_simulator
