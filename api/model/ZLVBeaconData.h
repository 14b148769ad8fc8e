#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/__ZLVUuid.h"

class ZLVLocation;

// One beacon reading as the location data supplier decoded it: the location the beacon codec gave it
// and the raw radio values. Fixed when made and safe to read from any thread; compared by identity.
class ZLVBeaconData {
public:
    using Texts = std::unordered_map<std::string, std::string>;

    // Stores the values as given; the location is shared, not copied.
    static std::shared_ptr<ZLVBeaconData>
    initWithSource(uint64_t source, std::shared_ptr<ZLVLocation> location, uint16_t major, uint16_t minor,
                   std::optional<__ZLVUuid> uuid, bool isEnabled, int32_t rssi, Texts extraCodecInfo,
                   Texts advertisementData);

    ZLVBeaconData(const ZLVBeaconData&) = delete;
    ZLVBeaconData& operator=(const ZLVBeaconData&) = delete;

    // 1 for a ranging result of location services, 0 for any other input.
    uint64_t source() const { return _source; }
    const std::shared_ptr<ZLVLocation>& location() const { return _location; }
    uint16_t major() const { return _major; }
    uint16_t minor() const { return _minor; }
    const std::optional<__ZLVUuid>& uuid() const { return _uuid; }
    bool isEnabled() const { return _isEnabled; }
    int32_t rssi() const { return _rssi; } // dBm
    // The codec's decoded fields by name; a field that is not a text has an empty text.
    const Texts& extraCodecInfo() const { return _extraCodecInfo; }
    const Texts& advertisementData() const { return _advertisementData; }

private:
    ZLVBeaconData(uint64_t source, std::shared_ptr<ZLVLocation> location, uint16_t major, uint16_t minor,
                  std::optional<__ZLVUuid> uuid, bool isEnabled, int32_t rssi, Texts extraCodecInfo,
                  Texts advertisementData);

    const uint64_t _source;
    const std::shared_ptr<ZLVLocation> _location;
    const uint16_t _major;
    const uint16_t _minor;
    const std::optional<__ZLVUuid> _uuid;
    const bool _isEnabled;
    const int32_t _rssi;
    const Texts _extraCodecInfo;
    const Texts _advertisementData;
};
