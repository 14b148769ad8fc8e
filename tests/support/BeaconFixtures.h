#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/__ZLVUuid.h"

class __ZLVDataStorage;
class __ZLVMappedBeacon;

// Mapped beacons as the beacons content lists them, and an enciphered cache database that holds them.
namespace beacon_fixtures {

inline const __ZLVUuid kSiteUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e");

struct MappedBeaconSpec {
    uint16_t major = 1;
    uint16_t minor = 1;
    __ZLVUuid uuid = kSiteUuid;
    double latitude = 46.05; // degrees
    double longitude = 14.5; // degrees
    int32_t site = 12;
    int32_t building = 3;
    int32_t level = 1;
    // The "isEnabled" member as written into the properties ("" leaves it out).
    std::string isEnabled = "true";
};

// A point feature read through the mapped beacon's JSON constructor.
std::shared_ptr<__ZLVMappedBeacon> mappedBeacon(const MappedBeaconSpec& spec);

// A data storage opened on `path` with a fixed test key.
std::shared_ptr<__ZLVDataStorage> openStorage(const std::string& path);

} // namespace beacon_fixtures
