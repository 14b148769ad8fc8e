#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>

#include "engine/core/__ZLVUuid.h"
#include "engine/input/__ZLVBeaconSource.h"
#include "engine/input/__ZLVRawLocationData.h"

// One sighting of a radio beacon exactly as the platform reported it. A plain copyable value: nothing
// is checked on construction; isValid says whether the reading can be used.
class __ZLVRawBeaconData : public __ZLVRawLocationData {
public:
    // Advertisement entries of the sighting, by advertisement key; empty when the platform gave none.
    using AdvertisementData = std::unordered_map<std::string, std::string>;

    // `rssi` in dBm; `timestamp` on the system clock.
    __ZLVRawBeaconData(__ZLVBeaconSource source, uint16_t major, uint16_t minor, const __ZLVUuid& uuid,
                       int32_t rssi, AdvertisementData advertisementData, __ZLVTime::TimePoint timestamp);

    __ZLVBeaconSource getSource() const { return _source; }
    uint16_t getMajor() const { return _major; }
    uint16_t getMinor() const { return _minor; }
    __ZLVUuid getUuid() const { return _uuid; }
    int32_t getRssi() const { return _rssi; }
    AdvertisementData getAdvertisementData() const { return _advertisementData; }

    // Major and minor not both 0, the UUID not nil, and the RSSI from -126 to -1 dBm.
    bool isValid() const;
    // {__ZLVRawBeaconData: major=1, minor=2, uuid=..., rssi=-70, advertisementData={...},
    //  source=CoreLocation, getTimestamp()=<local time, "%c">}
    std::string toString() const;

private:
    __ZLVBeaconSource _source;
    uint16_t _major;
    uint16_t _minor;
    __ZLVUuid _uuid; // nil when unknown
    int32_t _rssi;   // dBm
    AdvertisementData _advertisementData;
};
