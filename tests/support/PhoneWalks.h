#pragma once

// The real phone walks under tests/fixtures/walks (see its README): motion samples as the platform layer
// would hand them to the engine, the surveyed waypoints, and how a run of the inertial navigator over a
// walk compares with them. Header-only, so that the benchmark programs can read the walks too.

#include "engine/core/ZLVMath.h"
#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/input/__ZLVInertialNavigator.h"

#include <cmath>
#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace phone_walks {

inline const char* const kNames[] = {"B1-b17535", "F1-b5705b", "F2-b57130"};

struct Waypoint {
    __ZLVTime::TimePoint time;
    // Metres east and north of the first waypoint (a local plane: the walks span about 100 m).
    double east;
    double north;
};

struct Walk {
    std::string name;
    // Platform samples with the phone's rotation vector as their orientation (type 0).
    std::vector<__ZLVInertialData> withOrientation;
    // The same samples without an orientation: the navigator estimates the attitude itself.
    std::vector<__ZLVInertialData> withoutOrientation;
    // Surveyed waypoints only (not the interpolated rows).
    std::vector<Waypoint> waypoints;
    // Walked distance along the waypoints (metres), as the survey gives it.
    double walkedMetres = 0.0;
};

inline std::vector<std::vector<double>> readCsv(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::vector<double>> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        std::vector<double> row;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) {
            row.push_back(std::stod(field));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

inline __ZLVTime::TimePoint fromMilliseconds(double milliseconds) {
    return __ZLVTime::TimePoint(__ZLVTime::Duration(static_cast<int64_t>(milliseconds) * 1000));
}

// Empty name when the walk cannot be read.
inline Walk load(const std::string& walksDirectory, const std::string& name) {
    const std::string directory = walksDirectory + "/" + name;
    Walk walk;
    const auto imu = readCsv(directory + "/imu.csv");
    const auto rotation = readCsv(directory + "/rotation.csv");
    const auto truth = readCsv(directory + "/truth.csv");
    if (imu.empty() || imu.size() != rotation.size() || truth.empty()) {
        return walk;
    }
    for (size_t i = 0; i < imu.size(); ++i) {
        const auto& r = imu[i];
        const auto& q = rotation[i];
        const auto time = fromMilliseconds(r[0]);
        auto accelerometer = std::make_shared<const __ZLVVector3D>(r[1], r[2], r[3]);
        auto gyroscope = std::make_shared<const __ZLVVector3D>(r[4], r[5], r[6]);
        auto magnetometer = std::make_shared<const __ZLVVector3D>(r[7], r[8], r[9]);
        // rotation.csv is (x, y, z, w), device to East-North-Up.
        auto orientation = std::make_shared<const __ZLVQuaternion>(q[4], q[1], q[2], q[3]);
        walk.withOrientation.emplace_back(0, accelerometer, magnetometer, gyroscope, orientation, time);
        walk.withoutOrientation.emplace_back(0, accelerometer, magnetometer, gyroscope, nullptr, time);
    }
    const double latitude0 = truth.front()[2];
    const double longitude0 = truth.front()[3];
    const double metresPerDegree = 6371008.8 * ZLV::kPi / 180.0;
    for (const auto& row : truth) {
        if (row[4] != 1.0) {
            continue;
        }
        walk.waypoints.push_back(
            {fromMilliseconds(row[0]),
             (row[3] - longitude0) * metresPerDegree * std::cos(ZLV::toRadians(latitude0)),
             (row[2] - latitude0) * metresPerDegree});
    }
    std::ifstream meta(directory + "/meta.json");
    const std::string text((std::istreambuf_iterator<char>(meta)), std::istreambuf_iterator<char>());
    const auto at = text.find("\"walked_m\":");
    if (at == std::string::npos) {
        return walk;
    }
    walk.walkedMetres = std::stod(text.substr(at + 11));
    walk.name = name;
    return walk;
}

// What one run of the navigator over a walk gives, beside the survey.
struct Run {
    // The step detector's total (metres).
    double stepDistance = 0.0;
    // Length of the navigator's displacement track (metres).
    double trackLength = 0.0;
    // Per surveyed leg of at least 3 m: the leg's bearing and the navigator's mean heading while the
    // walker was on it (radians, from east towards north; the middle of the leg, away from the turns).
    std::vector<double> legBearings;
    std::vector<double> legHeadings;
};

inline Run run(const std::vector<__ZLVInertialData>& samples, const std::vector<Waypoint>& waypoints) {
    Run result;
    __ZLVInertialNavigator navigator(nullptr);
    std::vector<std::pair<__ZLVTime::TimePoint, double>> headings;
    double lastX = 0.0;
    double lastY = 0.0;
    for (const auto& sample : samples) {
        navigator.onSensorDataUpdated(sample);
        result.trackLength += ZLV::distance(lastX, lastY, navigator.getX(), navigator.getY());
        lastX = navigator.getX();
        lastY = navigator.getY();
        if (navigator.isInitialized()) {
            headings.emplace_back(sample.getTimestamp(), navigator.getHeading());
        }
    }
    result.stepDistance = navigator.getDistance();
    for (size_t i = 0; i + 1 < waypoints.size(); ++i) {
        const Waypoint& a = waypoints[i];
        const Waypoint& b = waypoints[i + 1];
        if (ZLV::distance(a.east, a.north, b.east, b.north) < 3.0) {
            continue;
        }
        // The middle 60 % of the leg's time.
        const auto span = b.time - a.time;
        const auto from = a.time + span / 5;
        const auto to = b.time - span / 5;
        double sumSin = 0.0;
        double sumCos = 0.0;
        for (const auto& [time, heading] : headings) {
            if (time >= from && time <= to) {
                sumSin += std::sin(heading);
                sumCos += std::cos(heading);
            }
        }
        if (sumSin == 0.0 && sumCos == 0.0) {
            continue;
        }
        result.legBearings.push_back(std::atan2(b.north - a.north, b.east - a.east));
        result.legHeadings.push_back(std::atan2(sumSin, sumCos));
    }
    return result;
}

// Mean absolute difference (radians) between the navigator's leg headings and the surveyed bearings,
// after removing `offset` (the headings' frame turned against East-North-Up).
inline double meanHeadingError(const Run& run, double offset) {
    double sum = 0.0;
    for (size_t i = 0; i < run.legBearings.size(); ++i) {
        sum += std::fabs(ZLV::angleDifference(run.legBearings[i], run.legHeadings[i] - offset));
    }
    return run.legBearings.empty() ? 0.0 : sum / static_cast<double>(run.legBearings.size());
}

// The constant turn between the headings' frame and East-North-Up that fits best (circular mean of the
// differences): for a run whose attitude came from the estimator, whose heading zero is arbitrary.
inline double bestHeadingOffset(const Run& run) {
    double sumSin = 0.0;
    double sumCos = 0.0;
    for (size_t i = 0; i < run.legBearings.size(); ++i) {
        const double difference = ZLV::angleDifference(run.legBearings[i], run.legHeadings[i]);
        sumSin += std::sin(difference);
        sumCos += std::cos(difference);
    }
    return std::atan2(sumSin, sumCos);
}

} // namespace phone_walks
