#include "engine/input/__ZLVJsonBeaconCodec.h"

#include <string>
#include <utility>

#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/input/ZLVBeaconPayload.h"
#include "engine/model/__ZLVMappedBeacon.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kJsonBeaconCodecVersionWord = ZLV::versionWord("__ZLVJsonBeaconCodec", 1);
} // namespace

__ZLVJsonBeaconCodec::__ZLVJsonBeaconCodec(std::shared_ptr<__ZLVDataStorage> storage)
    : _storage(std::move(storage)) {
    if (!_storage) {
        return;
    }
    auto beacons = _storage->getMappedBeacons(ZLV::kUnset, ZLV::kUnset, ZLV::kUnset);
    _beacons.reserve(beacons.size());
    size_t withoutIdentifiers = 0;
    for (auto& beacon : beacons) {
        if (!beacon) {
            continue;
        }
        const int32_t major = beacon->getMajor();
        const int32_t minor = beacon->getMinor();
        if (major == ZLV::kUnset || minor == ZLV::kUnset) {
            ++withoutIdentifiers;
            continue;
        }
        _beacons.insert_or_assign(ZLV::makeBeaconKey(major, minor, beacon->getUuid()), std::move(beacon));
    }
    if (withoutIdentifiers > 0) {
        ZLV_LOG_WARNING("%zu mapped beacons without major or minor left out of the lookup codec",
                        withoutIdentifiers);
    }
}

std::unordered_map<std::string, __ZLVValue> __ZLVJsonBeaconCodec::decode(const std::string& payload) const {
    const auto found = _beacons.find(payload);
    if (found == _beacons.end()) {
        return {};
    }
    const __ZLVMappedBeacon& beacon = *found->second;
    const __ZLVLocation location = beacon.getLocation();
    return {
        {"level", __ZLVValue(location.getLevelIndex())},
        {"venue", __ZLVValue(location.getSiteId())},
        {"facility", __ZLVValue(location.getBuildingId())},
        {"lat", __ZLVValue(location.getLat())},
        {"lon", __ZLVValue(location.getLon())},
        {"isEnabled", __ZLVValue(beacon.isEnabled())},
    };
}

std::string __ZLVJsonBeaconCodec::toString() const {
    return "[Json Beacon Codec - # of beacons = " + std::to_string(_beacons.size()) + "]";
}

bool __ZLVJsonBeaconCodec::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kJsonBeaconCodecVersionWord);
    if (!record.begin()) {
        return false;
    }
    // A damaged interface word shows only as its warning.
    __ZLVBeaconCodecInterface::serialization(operation, stream);
    return record.end();
}
