#pragma once

// The real phone walks with beacon readings under tests/fixtures/real-walks (see its README): twenty
// walks in the sample site's mall, with every beacon advertisement heard, 50 Hz motion with the phone's
// rotation vector, and the beacon database that places the beacons. Only what an engine may read is
// loaded (never the truth): the scorer beside the walks compares the published positions with it.
// Header-only, so that tests and benchmark programs can both replay the walks.

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVQuaternion.h"
#include "engine/core/__ZLVTime.h"
#include "engine/core/__ZLVUuid.h"
#include "engine/core/__ZLVVector3D.h"
#include "engine/input/__ZLVAttitudeReference.h"
#include "engine/input/__ZLVInertialData.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace real_walks {

// The fixture folder of the repository, when the including program names its fixtures folder.
inline std::string defaultFolder() {
#ifdef ZELVOR_FIXTURES_DIR
    return std::string(ZELVOR_FIXTURES_DIR) + "/real-walks";
#else
    return {};
#endif
}

struct BeaconKey {
    std::string uuid; // upper case, as the files write it
    uint16_t major;
    uint16_t minor;
    auto operator<=>(const BeaconKey&) const = default;
};

// One database beacon: where it is estimated to stand.
struct MappedBeacon {
    __ZLVUuid uuid;
    __ZLVLocation location; // point, level (the floor number), site and building
};

struct Reading {
    int64_t milliseconds; // the trace's clock
    const BeaconKey* key; // into the database; readings of other identities are not kept
    const MappedBeacon* beacon;
    int32_t rssi;
};

struct Walk {
    std::string floorLabel; // "B1", "F1" ... as the scorer names the folders
    std::string trace;
    std::vector<Reading> readings;          // time order
    std::vector<__ZLVInertialData> samples; // time order, the rotation vector as orientation
    int64_t firstMilliseconds = 0;          // the first reading or sample
    int64_t lastMilliseconds = 0;
};

inline std::vector<std::vector<std::string>> readRows(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in) {
        throw std::runtime_error("cannot read " + path.string());
    }
    std::vector<std::vector<std::string>> rows;
    std::string line;
    std::getline(in, line); // header
    while (std::getline(in, line)) {
        if (line.empty()) {
            continue;
        }
        std::vector<std::string> row;
        std::stringstream fields(line);
        std::string field;
        while (std::getline(fields, field, ',')) {
            row.push_back(field);
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

// The rotation vector's frame: x east, y north (magnetic), z up; its accuracy is not recorded.
inline const __ZLVAttitudeReference kEastNorthUp{0.0, ZLV::kUnsetReal};

inline __ZLVTime::TimePoint fromMilliseconds(int64_t milliseconds) {
    return __ZLVTime::TimePoint(__ZLVTime::Duration(milliseconds * 1000));
}

// The database and every walk, in the scorer's order (floor folder, then trace name).
class Fixture {
public:
    // `siteId` and `buildingId` are stamped on the beacons' locations.
    explicit Fixture(const std::string& folder, int32_t siteId, int32_t buildingId) : _folder(folder) {
        for (const auto& row : readRows(_folder / "beacons.csv")) {
            BeaconKey key{row.at(0), static_cast<uint16_t>(std::stoi(row.at(1))),
                          static_cast<uint16_t>(std::stoi(row.at(2)))};
            std::transform(key.uuid.begin(), key.uuid.end(), key.uuid.begin(), ::toupper);
            _beacons.emplace(
                key, MappedBeacon{__ZLVUuid(key.uuid),
                                  __ZLVLocation(__ZLVGeoPoint(std::stod(row.at(4)), std::stod(row.at(5))),
                                                std::stoi(row.at(3)), siteId, buildingId)});
        }
        std::vector<std::filesystem::path> traces;
        for (const auto& floor : std::filesystem::directory_iterator(_folder / "traces")) {
            for (const auto& trace : std::filesystem::directory_iterator(floor.path())) {
                traces.push_back(trace.path());
            }
        }
        std::sort(traces.begin(), traces.end());
        for (const auto& trace : traces) {
            _walks.push_back(loadWalk(trace));
        }
    }

    const std::vector<Walk>& walks() const { return _walks; }
    const std::map<BeaconKey, MappedBeacon>& beacons() const { return _beacons; }
    const std::filesystem::path& folder() const { return _folder; }

private:
    Walk loadWalk(const std::filesystem::path& directory) {
        Walk walk;
        walk.floorLabel = directory.parent_path().filename().string();
        walk.trace = directory.filename().string();
        for (const auto& row : readRows(directory / "beacons.csv")) {
            BeaconKey key{row.at(1), static_cast<uint16_t>(std::stoi(row.at(2))),
                          static_cast<uint16_t>(std::stoi(row.at(3)))};
            std::transform(key.uuid.begin(), key.uuid.end(), key.uuid.begin(), ::toupper);
            const auto found = _beacons.find(key);
            if (found == _beacons.end()) {
                continue;
            }
            walk.readings.push_back(
                {std::stoll(row.at(0)), &found->first, &found->second, std::stoi(row.at(4))});
        }
        std::stable_sort(walk.readings.begin(), walk.readings.end(),
                         [](const Reading& a, const Reading& b) { return a.milliseconds < b.milliseconds; });
        const auto imu = readRows(directory / "imu.csv");
        const auto rotation = readRows(directory / "rotation.csv");
        if (imu.size() != rotation.size()) {
            throw std::runtime_error("imu and rotation rows differ in " + directory.string());
        }
        for (size_t i = 0; i < imu.size(); ++i) {
            const auto& r = imu[i];
            const auto& q = rotation[i];
            auto accelerometer = std::make_shared<const __ZLVVector3D>(std::stod(r.at(1)), std::stod(r.at(2)),
                                                                       std::stod(r.at(3)));
            auto gyroscope = std::make_shared<const __ZLVVector3D>(std::stod(r.at(4)), std::stod(r.at(5)),
                                                                   std::stod(r.at(6)));
            // rotation.csv is (x, y, z, w), device to East-North-Up with north magnetic.
            auto orientation = std::make_shared<const __ZLVQuaternion>(
                std::stod(q.at(4)), std::stod(q.at(1)), std::stod(q.at(2)), std::stod(q.at(3)));
            walk.samples.emplace_back(0, std::move(accelerometer), nullptr, std::move(gyroscope),
                                      std::move(orientation), fromMilliseconds(std::stoll(r.at(0))),
                                      kEastNorthUp);
        }
        const auto timeOf = [](const __ZLVInertialData& sample) {
            return static_cast<int64_t>(sample.getTimestamp().time_since_epoch().count() / 1000);
        };
        walk.firstMilliseconds =
            std::min(walk.readings.empty() ? INT64_MAX : walk.readings.front().milliseconds,
                     walk.samples.empty() ? INT64_MAX : timeOf(walk.samples.front()));
        walk.lastMilliseconds =
            std::max(walk.readings.empty() ? INT64_MIN : walk.readings.back().milliseconds,
                     walk.samples.empty() ? INT64_MIN : timeOf(walk.samples.back()));
        return walk;
    }

    std::filesystem::path _folder;
    std::map<BeaconKey, MappedBeacon> _beacons;
    std::vector<Walk> _walks;
};

} // namespace real_walks
