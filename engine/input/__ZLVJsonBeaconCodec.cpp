/*
 * Answers beacon payloads from a table of places copied out of the data storage. The constructor
 * fills the table, decode looks payloads up in it, and serialization neither writes nor restores
 * it. The value names given by decode are the ones the location data supplier reads, so the two
 * must change together.
 */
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
    // Each beacon is read, entered and dropped in turn, so the records never all lie in memory at once.
    size_t withoutIdentifiers = 0;
    // The three unset arguments put no limit on site, building or level.
    _storage->forEachMappedBeacon(
        ZLV::kUnset, ZLV::kUnset, ZLV::kUnset, [&](std::shared_ptr<__ZLVMappedBeacon> beacon) {
            const int32_t major = beacon->getMajor();
            const int32_t minor = beacon->getMinor();
            if (major == ZLV::kUnset || minor == ZLV::kUnset) {
                ++withoutIdentifiers;
                // Ends the callback for this beacon; the walk goes on with the next.
                return;
            }
            const __ZLVLocation location = beacon->getLocation();
            // The key comes from the same function the supplier applies to a raw reading, which is
            // what lets the two match. With duplicate keys the later beacon replaces the earlier
            // entry.
            _beacons.insert_or_assign(ZLV::makeBeaconKey(major, minor, beacon->getUuid()),
                                      Entry{location.getLat(), location.getLon(), location.getLevelIndex(),
                                            location.getSiteId(), location.getBuildingId(),
                                            beacon->isEnabled()});
        });
    if (withoutIdentifiers > 0) {
        ZLV_LOG_WARNING("%zu mapped beacons without major or minor left out of the lookup codec",
                        withoutIdentifiers);
    }
}

std::unordered_map<std::string, __ZLVValue> __ZLVJsonBeaconCodec::decode(const std::string& payload) const {
    const auto found = _beacons.find(payload);
    if (found == _beacons.end()) {
        // An empty map tells the caller that the beacon is unknown; the supplier then logs it and
        // builds a reading with unset values.
        return {};
    }
    const Entry& beacon = found->second;
    // There is no "x" or "y": the place is given directly in degrees. A site left unset here can
    // still be filled in by the supplier from the building.
    return {
        {"level", __ZLVValue(beacon.level)},       {"venue", __ZLVValue(beacon.site)},
        {"facility", __ZLVValue(beacon.building)}, {"lat", __ZLVValue(beacon.lat)},
        {"lon", __ZLVValue(beacon.lon)},           {"isEnabled", __ZLVValue(beacon.enabled)},
    };
}

std::string __ZLVJsonBeaconCodec::toString() const {
    return "[Json Beacon Codec - # of beacons = " + std::to_string(_beacons.size()) + "]";
}

bool __ZLVJsonBeaconCodec::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kJsonBeaconCodecVersionWord);
    // If the record cannot be opened, the interface's part is not touched.
    if (!record.begin()) {
        return false;
    }
    // A damaged interface word shows only as its warning.
    __ZLVBeaconCodecInterface::serialization(operation, stream);
    return record.end();
}
