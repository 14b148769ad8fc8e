/*
 * Builds a beacon reading, decides whether it is usable and renders it as text. Construction
 * stores even unusable values, so validity is worked out afresh from the stored fields at each
 * call.
 */
#include "engine/input/__ZLVRawBeaconData.h"

#include <sstream>
#include <utility>

#include "engine/core/ZLVTextFormatting.h"

namespace ZLV {

const char* beaconSourceName(__ZLVBeaconSource source) {
    switch (source) {
    case __ZLVBeaconSource::CoreBluetooth:
        return "CoreBluetooth";
    case __ZLVBeaconSource::CoreLocation:
        return "CoreLocation";
    case __ZLVBeaconSource::Android:
        return "Android";
    case __ZLVBeaconSource::Simulation:
        return "Simulation";
    }
    // Reached only by a value matching no case, such as one cast from an integer; the result is
    // therefore never null.
    return "N/A";
}

} // namespace ZLV

__ZLVRawBeaconData::__ZLVRawBeaconData(__ZLVBeaconSource source, uint16_t major, uint16_t minor,
                                       const __ZLVUuid& uuid, int32_t rssi,
                                       AdvertisementData advertisementData, __ZLVTime::TimePoint timestamp)
    : __ZLVRawLocationData(timestamp), _source(source), _major(major), _minor(minor), _uuid(uuid),
      _rssi(rssi), _advertisementData(std::move(advertisementData)) {}

bool __ZLVRawBeaconData::isValid() const {
    // Only the pair 0/0 is refused: major 0 with minor 5 goes on to the next checks.
    if (_major == 0 && _minor == 0) {
        return false;
    }
    if (!_uuid.isValid()) {
        return false;
    }
    // Both bounds are exclusive: -70 passes, while -127, 0 and positive readings fail.
    return _rssi > -127 && _rssi < 0;
}

std::string __ZLVRawBeaconData::toString() const {
    std::ostringstream stream;
    // The macro must be expanded here, because inside a helper it would name that helper.
    ZLV::beginToString(stream, __PRETTY_FUNCTION__);
    ZLV::printField(stream, _major, "_major", true);
    ZLV::printField(stream, _minor, "_minor", true);
    ZLV::printField(stream, _uuid, "_uuid", true);
    ZLV::printField(stream, _rssi, "_rssi", true);
    ZLV::printField(stream, _advertisementData, "_advertisementData", true);
    ZLV::printField(stream, ZLV::beaconSourceName(_source), "source", true);
    ZLV::printField(stream, getTimestamp(), "getTimestamp()", false);
    stream << '}';
    return stream.str();
}
