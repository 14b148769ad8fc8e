#pragma once

// A person walking the sample mall's corridors (the links of one level's graph) at 1.3 m/s with a phone
// held flat, its screen up and its top pointing where the person walks; or following a route between two
// places (RouteWalks.h), by stairs and lifts across levels. Produces what the phone would hear and feel:
// 1 Hz beacon ranging with log-distance path loss (the engine's own signal-strength distance, inverted),
// log-normal shadowing, an attenuation per wall crossed and per floor between, 50 Hz device-motion
// samples as the platform delivers them (a step-shaped vertical acceleration, the rotation rate, and the
// device attitude in a frame whose z axis is vertical and whose x axis is arbitrary: a random yaw offset,
// fixed for the walk), and 1 Hz altimeter samples (relative altitude and pressure).
//
// Heights: the mall's levels are kLevelHeight apart in the order of their indices (the mall has no level
// 0: B1 lies one flight below F1). The ranging counts floors between phone and beacon by level index, as
// it always has, so that a seed's readings stay what they were; during a level change the walker's index
// moves from the one level to the other as the height does.
//
// The platform's rotation rate and attitude come out of its own sensor fusion, which estimates and
// removes the gyroscope's bias; what is left is a small residual bias, under which the attitude's yaw
// drifts slowly (drawn in +-kResidualGyroscopeBiasRange, about 0.1 degrees a second at most; over the
// three real walks of tests/fixtures/walks the phone's rotation rate about the vertical, integrated,
// parts from the phone's absolute yaw by 0.0006 to 0.0018 rad/s). An uncalibrated gyroscope's bias may
// be ten times that; `Sensors` can leave the attitude out, as a device without it would, and then the
// engine integrates the rotation rate itself.
//
// Everything random comes from one seed. Header-only but for the mall's reading (WalkSimulator.cpp), so
// that tests, benchmarks and the sample program can all walk the mall; the mall's content comes from a
// folder (see SampleMall.h).

#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVBarometerData.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVPolygonHelper.h"
#include "tools/walk-simulator/SampleMall.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace walk_simulator {

constexpr double kWalkingSpeed = 1.3;                 // m/s
constexpr double kStepFrequency = 1.8;                // steps per second (0.72 m steps)
constexpr double kShadowingSigma = 4.0;               // dB
constexpr double kWallAttenuation = 4.0;              // dB per obstacle edge crossed
constexpr double kFloorAttenuation = 15.0;            // dB per floor between phone and beacon
constexpr double kLevelHeight = 4.5;                  // m
constexpr double kHearingThreshold = -95.0;           // dBm: weaker readings are not heard
constexpr int kPowerLevel = 4;                        // the mall's beacons and the engine's default
constexpr double kInertialPeriod = 0.02;              // s (50 Hz)
constexpr double kGravity = 9.80665;                  // m/s^2
constexpr double kStepAmplitude = 2.5;                // m/s^2, vertical
constexpr double kAccelerometerNoise = 0.05;          // m/s^2 per axis
constexpr double kGyroscopeNoise = 0.01;              // rad/s per axis
constexpr double kResidualGyroscopeBiasRange = 0.002; // rad/s, about the vertical, after the platform's
                                                      // calibration
constexpr double kRawGyroscopeBiasRange = 0.02;       // rad/s, an uncalibrated gyroscope's
constexpr double kAttitudeNoise = 0.005;              // rad, of the attitude's yaw
constexpr double kMaximumTurnRate = 2.5;              // rad/s: how fast the walker turns at a corner
// Stairs: building codes keep a riser between 15 and 19 cm; stair climbing and descending go at about
// 90 steps a minute, against about 110 on the flat.
constexpr double kStairRise = 0.17;         // m per step
constexpr double kStairStepFrequency = 1.5; // steps per second
// Lifts: a low-rise passenger lift's rated speed and its acceleration (below the 1.0-1.5 m/s^2 that
// passengers find comfortable); the wait is half a typical 30 s interval between a mall lift's visits
// to a floor, the mean wait of a walker who arrives at a random moment.
constexpr double kLiftSpeed = 1.0;        // m/s
constexpr double kLiftAcceleration = 0.8; // m/s^2, starting and braking
constexpr double kLiftWait = 15.0;        // s at the door before the cabin starts
// Altimeter: the platform's relative altitude about once a second (a phone's pressure sensor, read
// through the platform's altimeter); it varies by about a decimetre at rest and drifts with the weather
// and the air handling (a pressure change of 1 hPa an hour moves it by about 8 m an hour).
constexpr double kBarometerPeriod = 1.0;       // s
constexpr double kBarometerNoise = 0.1;        // m
constexpr double kBarometerDriftRange = 0.002; // m/s: the drift is drawn in +-this for the walk
// The walk's lowest level lies at sea level in the standard atmosphere (pressure from height).
constexpr double kSeaLevelPressure = 101.325; // kPa

struct Reading {
    const sample_mall::Beacon* beacon; // one of the Mall's: a walk lives no longer than its Mall
    int32_t rssi;
};

// The readings heard during second `second` of the walk (stamped at its end).
struct Ranging {
    int second;
    std::vector<Reading> readings;
};

struct InertialSample {
    double seconds; // since the walk began
    double ax, ay, az;
    double gx, gy, gz;
    bool hasAttitude;      // false when the walk's sensors deliver none
    double qw, qx, qy, qz; // device to reference frame (z up, x arbitrary)

    // The sample as the platform hands it to the engine, stamped `timestamp`.
    __ZLVInertialData toInertialData(__ZLVTime::TimePoint timestamp) const {
        return __ZLVInertialData(
            0, std::make_shared<const __ZLVVector3D>(ax, ay, az), nullptr,
            std::make_shared<const __ZLVVector3D>(gx, gy, gz),
            hasAttitude ? std::make_shared<const __ZLVQuaternion>(qw, qx, qy, qz) : nullptr, timestamp);
    }
};

// What the phone's motion sensors deliver.
struct Sensors {
    bool platformAttitude = true;                   // the platform's attitude comes with every sample
    double biasRange = kResidualGyroscopeBiasRange; // rad/s: the bias about the vertical is drawn in +-this
};

// One altimeter sample as the platform reports it.
struct BarometerSample {
    double seconds;          // since the walk began
    double relativeAltitude; // m since the walk began, as measured (noise and drift included)
    double pressure;         // kPa, from the measured altitude by the standard atmosphere

    __ZLVBarometerData toBarometerData(__ZLVTime::TimePoint timestamp) const {
        return __ZLVBarometerData(0, timestamp, relativeAltitude, pressure);
    }
};

enum class PortalKind { Stairs, Lift };

// One ride or climb between levels, at a route's pair of portal nodes.
struct LevelChange {
    PortalKind kind;
    int32_t fromLevel;
    int32_t toLevel;
    double timeIn;    // s: the walker reaches the portal node on fromLevel
    double departure; // s: the height starts to change (after the wait at a lift's door; timeIn on stairs)
    double timeOut;   // s: the walker stands at the portal node on toLevel
    double rise;      // m: the height change, negative going down
};

// How the walker moves between two moments: the distance along the path goes linearly from
// `startDistance` to `endDistance`, with steps at `stepFrequency` (none when 0).
struct WalkStage {
    double start;         // s
    double end;           // s
    double startDistance; // m along the path
    double endDistance;   // m along the path
    double stepFrequency; // steps per second
    double startPhase;    // rad: the step cycle's phase at `start`
};

struct Walk {
    int32_t level = 0; // where the walk starts
    double seconds = 0.0;
    std::vector<__ZLVPoint> path; // corridor or route nodes in the mall's planar frame
    // In time order; none for a walk on one level. Between two changes the walker walks at kWalkingSpeed.
    std::vector<LevelChange> levelChanges;
    // The timetable of a route walk, in time order; empty for a corridor walk, which walks the path at
    // kWalkingSpeed from the start.
    std::vector<WalkStage> stages;
    std::vector<InertialSample> inertial;
    std::vector<Ranging> ranging;
    std::vector<BarometerSample> barometer;

    // Metres walked along the path `t` seconds after the start.
    double distanceAt(double t) const {
        if (stages.empty()) {
            return std::max(0.0, t) * kWalkingSpeed;
        }
        for (const WalkStage& stage : stages) {
            if (t < stage.end) {
                if (t <= stage.start || stage.end <= stage.start) {
                    return stage.startDistance;
                }
                return stage.startDistance + (t - stage.start) / (stage.end - stage.start) *
                                                 (stage.endDistance - stage.startDistance);
            }
        }
        return stages.back().endDistance;
    }

    // The walker's true point `t` seconds after the start.
    __ZLVPoint positionAt(double t) const { return pointAtDistance(distanceAt(t)); }

    // The level the walker is on `t` seconds after the start: a level change's from-level until the walker
    // stands at its portal node on the to-level.
    int32_t levelAt(double t) const {
        int32_t result = level;
        for (const LevelChange& change : levelChanges) {
            if (t < change.timeOut) {
                break;
            }
            result = change.toLevel;
        }
        return result;
    }

    // Metres above where the walk started, `t` seconds after the start.
    double heightAt(double t) const {
        double height = 0.0;
        for (const LevelChange& change : levelChanges) {
            if (t >= change.timeOut) {
                height += change.rise;
                continue;
            }
            if (t > change.departure) {
                height += change.rise * climbedShare(change, t);
            }
            break;
        }
        return height;
    }

    // The walker's vertical acceleration (m/s^2, up) `t` seconds after the start, apart from the steps:
    // a lift's starting and braking.
    double liftAccelerationAt(double t) const {
        for (const LevelChange& change : levelChanges) {
            if (change.kind != PortalKind::Lift || t <= change.departure || t >= change.timeOut) {
                continue;
            }
            const double direction = change.rise < 0.0 ? -1.0 : 1.0;
            const double ramp = liftRampSeconds(std::abs(change.rise));
            if (t - change.departure < ramp) {
                return direction * kLiftAcceleration;
            }
            if (change.timeOut - t < ramp) {
                return -direction * kLiftAcceleration;
            }
        }
        return 0.0;
    }

    // The level index the ranging counts floors from: between two levels during a change, moving as the
    // height does.
    double levelIndexAt(double t) const {
        for (const LevelChange& change : levelChanges) {
            if (t < change.timeOut) {
                if (t <= change.departure) {
                    break;
                }
                return change.fromLevel + climbedShare(change, t) * (change.toLevel - change.fromLevel);
            }
        }
        return levelAt(t);
    }

    // The stage the walker is in `t` seconds after the start (the last one after the end); null for a
    // corridor walk.
    const WalkStage* stageAt(double t) const {
        for (const WalkStage& stage : stages) {
            if (t < stage.end) {
                return &stage;
            }
        }
        return stages.empty() ? nullptr : &stages.back();
    }

    // How long a lift takes to reach its full speed, or half the ride when it never does (s), over `rise`
    // metres.
    static double liftRampSeconds(double rise) {
        return std::min(kLiftSpeed / kLiftAcceleration, std::sqrt(rise / kLiftAcceleration));
    }
    // A lift's ride over `rise` metres (s): speeding up, at full speed, braking.
    static double liftRideSeconds(double rise) {
        const double ramp = liftRampSeconds(rise);
        const double rampHeight = kLiftAcceleration * ramp * ramp; // both ramps together
        return 2.0 * ramp + std::max(0.0, rise - rampHeight) / kLiftSpeed;
    }

    // The point `distance` metres along the path.
    __ZLVPoint pointAtDistance(double distance) const {
        double remaining = distance;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const double length = path[i].distanceTo(path[i + 1]);
            if (remaining <= length && length > 0.0) {
                const double f = remaining / length;
                return __ZLVPoint(path[i].getX() + f * (path[i + 1].getX() - path[i].getX()),
                                  path[i].getY() + f * (path[i + 1].getY() - path[i].getY()));
            }
            remaining -= length;
        }
        return path.back();
    }

    // Direction of travel at `t` (radians from east towards north); standing still, where the walker goes
    // next.
    double bearingAt(double t) const {
        double remaining = distanceAt(t);
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            const double length = path[i].distanceTo(path[i + 1]);
            if (remaining < length) {
                return std::atan2(path[i + 1].getY() - path[i].getY(), path[i + 1].getX() - path[i].getX());
            }
            remaining -= length;
        }
        const size_t n = path.size();
        return std::atan2(path[n - 1].getY() - path[n - 2].getY(), path[n - 1].getX() - path[n - 2].getX());
    }

private:
    // The share of a change's rise climbed at `t`, in [0, 1]: steadily on stairs; in a lift, speeding up,
    // at full speed, braking.
    static double climbedShare(const LevelChange& change, double t) {
        const double total = change.timeOut - change.departure;
        const double elapsed = std::clamp(t - change.departure, 0.0, total);
        if (total <= 0.0) {
            return 1.0;
        }
        if (change.kind == PortalKind::Stairs) {
            return elapsed / total;
        }
        const double rise = std::abs(change.rise);
        if (rise <= 0.0) {
            return 1.0;
        }
        const double ramp = liftRampSeconds(rise);
        const double speed = kLiftAcceleration * ramp;
        double climbed = 0.0;
        if (elapsed < ramp) {
            climbed = 0.5 * kLiftAcceleration * elapsed * elapsed;
        } else if (elapsed <= total - ramp) {
            climbed = 0.5 * kLiftAcceleration * ramp * ramp + speed * (elapsed - ramp);
        } else {
            const double left = total - elapsed;
            climbed = rise - 0.5 * kLiftAcceleration * left * left;
        }
        return std::clamp(climbed / rise, 0.0, 1.0);
    }
};

// One node of a route as the walker follows it: a point in the mall's planar frame on a level; a portal
// node says whether it is stairs or a lift.
struct RouteNode {
    __ZLVPoint point;
    int32_t level;
    bool portal = false;
    PortalKind kind = PortalKind::Stairs;
};

// The mall as the simulator sees it, read once from the content folder `folder`: beacons, per-level
// corridor graphs and wall trees, all in the planar frame around `reference` (throws when a file cannot
// be read).
class Mall {
public:
    explicit Mall(const std::string& folder = sample_mall::defaultContentFolder());

    const __ZLVGeoPoint& reference() const { return _reference; }
    const std::vector<sample_mall::Beacon>& beacons() const { return _beacons; }
    const __ZLVPoint& beaconPoint(size_t index) const { return _beaconPoints[index]; }
    // Levels with corridors, ascending.
    std::vector<int32_t> levels() const {
        std::vector<int32_t> result;
        for (const auto& [level, nodes] : _levels) {
            result.push_back(level);
        }
        return result;
    }

    // Obstacle edges crossed on the straight line between two points of a level.
    size_t wallsCrossed(int32_t level, const __ZLVPoint& a, const __ZLVPoint& b) const {
        const auto tree = _trees.find(level);
        if (tree == _trees.end() || !tree->second) {
            return 0;
        }
        return tree->second->getIntersections(__ZLVLine(a, b), true).size();
    }

    // A walk of `seconds` on `level` (any level with corridors when `level` is ZLV::kUnset).
    Walk walk(uint32_t seed, double seconds, int32_t level = ZLV::kUnset, const Sensors& sensors = {}) const {
        std::mt19937 random(seed);
        Walk walk;
        walk.seconds = seconds;
        if (level == ZLV::kUnset) {
            const auto all = levels();
            level = all[std::uniform_int_distribution<size_t>(0, all.size() - 1)(random)];
        }
        walk.level = level;
        const auto& nodes = _levels.at(level);

        // A random corridor walk that does not turn back unless the corridor ends.
        size_t current = nodes[std::uniform_int_distribution<size_t>(0, nodes.size() - 1)(random)];
        size_t previous = current;
        walk.path.push_back(_nodes[current].point);
        double length = 0.0;
        while (length < seconds * kWalkingSpeed + 1.0) {
            std::vector<size_t> choices;
            for (const size_t next : _nodes[current].neighbours) {
                if (next != previous) {
                    choices.push_back(next);
                }
            }
            if (choices.empty()) {
                choices = _nodes[current].neighbours;
            }
            const size_t next = choices[std::uniform_int_distribution<size_t>(0, choices.size() - 1)(random)];
            length += _nodes[current].point.distanceTo(_nodes[next].point);
            walk.path.push_back(_nodes[next].point);
            previous = current;
            current = next;
        }
        simulate(walk, seed, random, sensors);
        return walk;
    }

    // The walk along `route` (at least two nodes, the first where the walk starts): walking at
    // kWalkingSpeed on each level; between two consecutive nodes on different levels a flight of stairs
    // (steps at kStairStepFrequency, kStairRise each, while the walker moves from the one node to the
    // other) or a lift (kLiftWait at the door, then the ride, standing still). The walk ends at the last
    // node.
    Walk routeWalk(uint32_t seed, const std::vector<RouteNode>& route, const Sensors& sensors = {}) const {
        Walk walk;
        walk.level = route.front().level;
        double t = 0.0;
        double distance = 0.0;
        double phase = 0.0;
        const auto addStage = [&](double seconds, double metres, double stepFrequency) {
            walk.stages.push_back({t, t + seconds, distance, distance + metres, stepFrequency, phase});
            t += seconds;
            distance += metres;
            phase = std::fmod(phase + 2.0 * ZLV::kPi * stepFrequency * seconds, 2.0 * ZLV::kPi);
        };
        walk.path.push_back(route.front().point);
        for (size_t i = 0; i + 1 < route.size(); ++i) {
            const RouteNode& from = route[i];
            const RouteNode& to = route[i + 1];
            const double metres = from.point.distanceTo(to.point);
            walk.path.push_back(to.point);
            if (from.level == to.level) {
                if (metres > 0.0) {
                    addStage(metres / kWalkingSpeed, metres, kStepFrequency);
                }
                continue;
            }
            const double rise = levelHeight(to.level) - levelHeight(from.level);
            const PortalKind kind = from.portal ? from.kind : to.kind;
            LevelChange change{kind, from.level, to.level, t, t, t, rise};
            if (kind == PortalKind::Lift) {
                addStage(kLiftWait, 0.0, 0.0);
                change.departure = t;
                addStage(Walk::liftRideSeconds(std::abs(rise)), metres, 0.0);
            } else {
                const double steps = std::max(1.0, std::round(std::abs(rise) / kStairRise));
                addStage(steps / kStairStepFrequency, metres, kStairStepFrequency);
            }
            change.timeOut = t;
            walk.levelChanges.push_back(change);
        }
        walk.seconds = t;
        std::mt19937 random(seed);
        simulate(walk, seed, random, sensors);
        return walk;
    }

    // Metres from the mall's lowest level with corridors up to `level`'s floor: kLevelHeight for each
    // level with corridors in between, in index order.
    double levelHeight(int32_t level) const {
        double height = 0.0;
        for (const auto& [index, nodes] : _levels) {
            if (index >= level) {
                break;
            }
            height += kLevelHeight;
        }
        return height;
    }

private:
    // What the phone feels, hears and measures along `walk`'s path and timetable. `random` carries on from
    // the path's draws; the attitude and the altimeter draw from generators of their own, seeded from
    // `seed`, so that the motion and the ranging do not depend on them.
    void simulate(Walk& walk, uint32_t seed, std::mt19937& random, const Sensors& sensors) const {
        const double seconds = walk.seconds;
        // Inertial samples: the phone turns towards the direction of travel at a bounded rate.
        std::normal_distribution<double> accelerometerNoise(0.0, kAccelerometerNoise);
        std::normal_distribution<double> gyroscopeNoise(0.0, kGyroscopeNoise);
        const double bias =
            (sensors.biasRange > 0
                 ? std::uniform_real_distribution<double>(-sensors.biasRange, sensors.biasRange)(random)
                 : 0.0);
        // The attitude draws from a generator of its own, so that the walk and its ranging do not depend
        // on whether an attitude is delivered.
        std::mt19937 attitudeRandom(seed ^ 0x5bd1e995u);
        std::normal_distribution<double> attitudeNoise(0.0, kAttitudeNoise);
        const double yawOffset = std::uniform_real_distribution<double>(-ZLV::kPi, ZLV::kPi)(attitudeRandom);
        double heading = walk.bearingAt(0.0);
        double yaw = heading + yawOffset; // where the attitude says the phone's top points
        for (double t = 0.0; t <= seconds; t += kInertialPeriod) {
            const double wanted = ZLV::angleDifference(heading, walk.bearingAt(t + kInertialPeriod));
            const double limit = kMaximumTurnRate * kInertialPeriod;
            const double turn = std::clamp(wanted, -limit, limit);
            heading += turn;
            yaw += turn + bias * kInertialPeriod;
            const Motion motion = motionAt(walk, t);
            InertialSample sample{t,
                                  accelerometerNoise(random),
                                  motion.sway * std::cos(motion.phase) + accelerometerNoise(random),
                                  kGravity + motion.vertical + accelerometerNoise(random),
                                  gyroscopeNoise(random),
                                  gyroscopeNoise(random),
                                  turn / kInertialPeriod + bias + gyroscopeNoise(random),
                                  sensors.platformAttitude,
                                  1.0,
                                  0.0,
                                  0.0,
                                  0.0};
            // A phone lying flat whose top (its y axis) points at `yaw`: a turn about the vertical by
            // yaw - pi/2.
            const double half = 0.5 * (yaw + attitudeNoise(attitudeRandom) - 0.5 * ZLV::kPi);
            sample.qw = std::cos(half);
            sample.qz = std::sin(half);
            walk.inertial.push_back(sample);
        }

        // Ranging once a second, from where the walker is at the end of that second.
        std::normal_distribution<double> shadowing(0.0, kShadowingSigma);
        const double b = 1.0 / (std::log10(ZLV::rssiToDistance(-60, kPowerLevel)) -
                                std::log10(ZLV::rssiToDistance(-59, kPowerLevel)));
        const double a = 60.0 - b * std::log10(ZLV::rssiToDistance(-60, kPowerLevel));
        for (int second = 1; second <= static_cast<int>(seconds); ++second) {
            const __ZLVPoint here = walk.positionAt(second);
            const double levelIndex = walk.levelIndexAt(second);
            const int32_t level = walk.levelAt(second);
            Ranging ranging{second, {}};
            for (size_t i = 0; i < _beacons.size(); ++i) {
                const double floors = std::abs(_beacons[i].location.getLevelIndex() - levelIndex);
                if (floors > 1.0) {
                    continue;
                }
                const double flat = here.distanceTo(_beaconPoints[i]);
                const double distance = std::max(0.5, std::hypot(flat, floors * kLevelHeight));
                double loss = a + b * std::log10(distance) + floors * kFloorAttenuation + shadowing(random);
                if (floors == 0.0) {
                    loss +=
                        kWallAttenuation * static_cast<double>(wallsCrossed(level, here, _beaconPoints[i]));
                }
                if (-loss >= kHearingThreshold) {
                    ranging.readings.push_back({&_beacons[i], static_cast<int32_t>(std::lround(-loss))});
                }
            }
            walk.ranging.push_back(std::move(ranging));
        }

        // The altimeter, from a generator of its own: the relative altitude, and the pressure at the
        // altitude it shows.
        std::mt19937 barometerRandom(seed ^ 0x27d4eb2fu);
        std::normal_distribution<double> barometerNoise(0.0, kBarometerNoise);
        const double drift = std::uniform_real_distribution<double>(-kBarometerDriftRange,
                                                                    kBarometerDriftRange)(barometerRandom);
        const double startAltitude = levelHeight(walk.level);
        for (int k = 1; k * kBarometerPeriod <= seconds; ++k) {
            const double t = k * kBarometerPeriod;
            const double altitude = walk.heightAt(t) + drift * t + barometerNoise(barometerRandom);
            walk.barometer.push_back({t, altitude, standardPressure(startAltitude + altitude)});
        }
    }

    // The step cycle and the vertical acceleration `t` seconds into `walk`.
    struct Motion {
        double phase;    // rad
        double sway;     // m/s^2: the amplitude sideways, along the phone's y axis, with cos(phase)
        double vertical; // m/s^2, up: the steps' and a lift's, gravity apart
    };
    static Motion motionAt(const Walk& walk, double t) {
        const WalkStage* stage = walk.stageAt(t);
        if (!stage) {
            const double phase = 2.0 * ZLV::kPi * kStepFrequency * t;
            return {phase, 0.5, kStepAmplitude * std::sin(phase)};
        }
        const double phase = stage->startPhase + 2.0 * ZLV::kPi * stage->stepFrequency * (t - stage->start);
        if (stage->stepFrequency == 0.0) {
            return {phase, 0.0, walk.liftAccelerationAt(t)};
        }
        double vertical = kStepAmplitude * std::sin(phase);
        for (const LevelChange& change : walk.levelChanges) {
            if (change.kind == PortalKind::Stairs && t >= change.timeIn && t < change.timeOut) {
                // Each step lifts (or lowers) the body by kStairRise over one cycle: on top of the
                // landing's bounce, 2 pi f^2 rise cos(phase), whose mean is nought.
                const double climb = 2.0 * ZLV::kPi * kStairStepFrequency * kStairStepFrequency * kStairRise;
                vertical += (change.rise < 0.0 ? -climb : climb) * std::cos(phase);
            }
        }
        return {phase, 0.5, vertical};
    }

    // Air pressure (kPa) `altitude` metres above sea level, by the standard atmosphere.
    static double standardPressure(double altitude) {
        return kSeaLevelPressure * std::pow(1.0 - 2.25577e-5 * altitude, 5.25588);
    }

    struct Node {
        __ZLVPoint point;
        int32_t level;
        std::vector<size_t> neighbours;
    };

    __ZLVGeoPoint _reference;
    std::vector<sample_mall::Beacon> _beacons;
    std::vector<__ZLVPoint> _beaconPoints;
    std::unordered_map<int, std::shared_ptr<__ZLVBspTree>> _trees;
    std::vector<Node> _nodes;
    std::map<int32_t, std::vector<size_t>> _levels;
};

// The reference estimate: a plain weighted centroid of one second's readings (weight 1/d^2 with the
// engine's signal-strength distance), on the level of the strongest reading.
struct CentroidEstimate {
    bool valid = false;
    __ZLVPoint point;
    int32_t level = 0;
};

inline CentroidEstimate weightedCentroid(const Mall& mall, const Ranging& ranging) {
    CentroidEstimate estimate;
    double total = 0.0, x = 0.0, y = 0.0;
    int32_t strongest = -1000;
    for (const Reading& reading : ranging.readings) {
        const double d = ZLV::rssiToDistance(reading.rssi, kPowerLevel);
        const double w = 1.0 / (d * d);
        const size_t index = static_cast<size_t>(reading.beacon - mall.beacons().data());
        total += w;
        x += w * mall.beaconPoint(index).getX();
        y += w * mall.beaconPoint(index).getY();
        if (reading.rssi > strongest) {
            strongest = reading.rssi;
            estimate.level = reading.beacon->location.getLevelIndex();
        }
    }
    if (total > 0.0) {
        estimate.valid = true;
        estimate.point = __ZLVPoint(x / total, y / total);
    }
    return estimate;
}

// Mean, median and 90th percentile of errors (zeros for none).
struct ErrorFigures {
    double mean = 0.0;
    double median = 0.0;
    double p90 = 0.0;
};

inline ErrorFigures errorFigures(std::vector<double> errors) {
    ErrorFigures figures;
    if (errors.empty()) {
        return figures;
    }
    std::sort(errors.begin(), errors.end());
    double sum = 0.0;
    for (const double e : errors) {
        sum += e;
    }
    figures.mean = sum / static_cast<double>(errors.size());
    const auto at = [&](double q) {
        const double position = q * static_cast<double>(errors.size() - 1);
        const size_t low = static_cast<size_t>(std::floor(position));
        const size_t high = std::min(errors.size() - 1, low + 1);
        return errors[low] + (position - static_cast<double>(low)) * (errors[high] - errors[low]);
    };
    figures.median = at(0.5);
    figures.p90 = at(0.9);
    return figures;
}

} // namespace walk_simulator
