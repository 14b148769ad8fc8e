/*
 * Builds beacon readings whose fields are const and therefore must all be set in the constructor's
 * initializer list. The location pointer and both text maps are taken by value and moved from
 * factory to constructor to field, so a caller that moves them in causes no copy.
 */
#include "api/model/ZLVBeaconData.h"

#include <utility>

#include "api/model/ZLVLocation.h"

ZLVBeaconData::ZLVBeaconData(uint64_t source, std::shared_ptr<ZLVLocation> location, uint16_t major,
                             uint16_t minor, std::optional<__ZLVUuid> uuid, bool isEnabled, int32_t rssi,
                             Texts extraCodecInfo, Texts advertisementData)
    : _source(source), _location(std::move(location)), _major(major), _minor(minor), _uuid(uuid),
      _isEnabled(isEnabled), _rssi(rssi), _extraCodecInfo(std::move(extraCodecInfo)),
      _advertisementData(std::move(advertisementData)) {}

std::shared_ptr<ZLVBeaconData>
ZLVBeaconData::initWithSource(uint64_t source, std::shared_ptr<ZLVLocation> location, uint16_t major,
                              uint16_t minor, std::optional<__ZLVUuid> uuid, bool isEnabled, int32_t rssi,
                              Texts extraCodecInfo, Texts advertisementData) {
    // The constructor is private, which std::make_shared could not reach. Major and minor share a
    // type, so swapping them here would compile unnoticed.
    return std::shared_ptr<ZLVBeaconData>(new ZLVBeaconData(source, std::move(location), major, minor, uuid,
                                                            isEnabled, rssi, std::move(extraCodecInfo),
                                                            std::move(advertisementData)));
}
