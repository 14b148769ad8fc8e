#pragma once

// A person walking the sample mall's corridors (the links of one level's graph) at 1.3 m/s with a phone
// held flat, its screen up and its top pointing where the person walks. Produces what the phone would
// hear and feel: 1 Hz beacon ranging with log-distance path loss (the engine's own signal-strength
// distance, inverted), log-normal shadowing, an attenuation per wall crossed and per floor between, and
// 50 Hz device-motion samples as the platform delivers them: a step-shaped vertical acceleration, the
// rotation rate, and the device attitude in a frame whose z axis is vertical and whose x axis is
// arbitrary (a random yaw offset, fixed for the walk).
//
// The platform's rotation rate and attitude come out of its own sensor fusion, which estimates and
// removes the gyroscope's bias; what is left is a small residual bias, under which the attitude's yaw
// drifts slowly (drawn in +-kResidualGyroscopeBiasRange, about 0.1 degrees a second at most; over the
// three real walks of tests/fixtures/walks the phone's rotation rate about the vertical, integrated,
// parts from the phone's absolute yaw by 0.0006 to 0.0018 rad/s). An uncalibrated gyroscope's bias may
// be ten times that; `Sensors` can leave the attitude out, as a device without it would, and then the
// engine integrates the rotation rate itself.
//
// Everything random comes from one seed. Header-only, so that tests, benchmarks and the sample program
// can all walk the mall; the mall's content comes from a folder (see SampleMall.h).

#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/model/__ZLVBspTree.h"
#include "engine/model/__ZLVLine.h"
#include "engine/model/__ZLVPoint.h"
#include "engine/model/__ZLVPolygonHelper.h"
#include "tools/walk-simulator/SampleMall.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>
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

struct Walk {
    int32_t level = 0;
    double seconds = 0.0;
    std::vector<__ZLVPoint> path; // corridor nodes in the mall's planar frame
    std::vector<InertialSample> inertial;
    std::vector<Ranging> ranging;

    // The walker's true point `t` seconds after the start.
    __ZLVPoint positionAt(double t) const {
        double remaining = std::max(0.0, t) * kWalkingSpeed;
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

    // Direction of travel at `t` (radians from east towards north).
    double bearingAt(double t) const {
        double remaining = std::max(0.0, t) * kWalkingSpeed;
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
};

// The mall as the simulator sees it, read once from the content folder `folder`: beacons, per-level
// corridor graphs and wall trees, all in the planar frame around `reference` (throws when a file cannot
// be read).
class Mall {
public:
    explicit Mall(const std::string& folder = sample_mall::defaultContentFolder())
        : _reference(sample_mall::reference(folder)), _beacons(sample_mall::beacons(folder)) {
        for (const auto& beacon : _beacons) {
            _beaconPoints.push_back(
                __ZLVConversionHelper::toInternalCoordinates(beacon.location.getGeoPoint(), _reference));
        }
        _trees = __ZLVPolygonHelper::createBspTrees(sample_mall::obstacles(folder), _reference);

        const nlohmann::json graph = sample_mall::readContent("1/graphs.json", folder);
        std::unordered_map<std::string, size_t> byId;
        for (const auto& feature : graph["features"]) {
            const auto& p = feature["properties"];
            const auto& c = feature["geometry"]["coordinates"];
            byId[p["fid"].get<std::string>()] = _nodes.size();
            _nodes.push_back({__ZLVConversionHelper::toInternalCoordinates(
                                  __ZLVGeoPoint(c[1].get<double>(), c[0].get<double>()), _reference),
                              p["lvl"].get<int32_t>(),
                              {}});
        }
        size_t index = 0;
        for (const auto& feature : graph["features"]) {
            for (const auto& neighbour : feature["properties"]["neighbors"]) {
                const auto found = byId.find(neighbour["fid"].get<std::string>());
                // Links to another level are stairs and lifts, not corridors.
                if (found != byId.end() && _nodes[found->second].level == _nodes[index].level &&
                    found->second != index) {
                    _nodes[index].neighbours.push_back(found->second);
                }
            }
            ++index;
        }
        for (size_t i = 0; i < _nodes.size(); ++i) {
            if (!_nodes[i].neighbours.empty()) {
                _levels[_nodes[i].level].push_back(i);
            }
        }
    }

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
            const double phase = 2.0 * ZLV::kPi * kStepFrequency * t;
            InertialSample sample{t,
                                  accelerometerNoise(random),
                                  0.5 * std::cos(phase) + accelerometerNoise(random),
                                  kGravity + kStepAmplitude * std::sin(phase) + accelerometerNoise(random),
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
            Ranging ranging{second, {}};
            for (size_t i = 0; i < _beacons.size(); ++i) {
                const int32_t floors = std::abs(_beacons[i].location.getLevelIndex() - level);
                if (floors > 1) {
                    continue;
                }
                const double flat = here.distanceTo(_beaconPoints[i]);
                const double distance = std::max(0.5, std::hypot(flat, floors * kLevelHeight));
                double loss = a + b * std::log10(distance) + floors * kFloorAttenuation + shadowing(random);
                if (floors == 0) {
                    loss +=
                        kWallAttenuation * static_cast<double>(wallsCrossed(level, here, _beaconPoints[i]));
                }
                if (-loss >= kHearingThreshold) {
                    ranging.readings.push_back({&_beacons[i], static_cast<int32_t>(std::lround(-loss))});
                }
            }
            walk.ranging.push_back(std::move(ranging));
        }
        return walk;
    }

private:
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
