#pragma once

#include <cstddef>
#include <iosfwd>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/input/__ZLVBeaconCodecInterface.h"

class __ZLVDataStorage;
class __ZLVMappedBeacon;

// The lookup codec: knows beacons by their recorded place rather than by values encoded in their
// identifiers. It holds every mapped beacon stored in the data storage, keyed by its 20-byte beacon
// payload (ZLVBeaconPayload.h), and decodes a payload by looking the whole of it up: "level", "venue"
// (site), "facility" (building), "lat", "lon" (degrees) and "isEnabled" of the beacon found, or nothing.
//
// The table is built once, in the constructor, from the beacons stored at that moment (a later beacon
// reaches it only through a new codec, which the beacon codec manager builds on every reload), and only
// read afterwards, so one codec may decode on several threads at once. Beacons with the same identifiers
// keep the one the storage returned last. A beacon without a major or a minor is left out: its payload
// would stand for the unset number's low 16 bits, a real identifier of some other beacon.
//
// Its stored form is the version word alone: a lookup codec read back from storage has no table until
// the beacon codec manager replaces it with one built over the data storage.
class __ZLVJsonBeaconCodec : public __ZLVBeaconCodecInterface {
public:
    // No storage, an empty table (the codecs reader and the stored-form factory make these).
    __ZLVJsonBeaconCodec() = default;
    // Builds the table from every stored mapped beacon (site, building and level unset).
    explicit __ZLVJsonBeaconCodec(std::shared_ptr<__ZLVDataStorage> storage);

    // The six values of the beacon whose payload is `payload`; empty when no beacon has it.
    std::unordered_map<std::string, __ZLVValue> decode(const std::string& payload) const override;
    // "[Json Beacon Codec - # of beacons = <n>]"
    std::string toString() const override;
    // Always: a beacon it does not know is not an error.
    bool isValid() const override { return true; }
    // Version word ("__ZLVJsonBeaconCodec", 1) and the interface's part (its result not consulted).
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::JsonBeaconCodec; }

    size_t getBeaconCount() const { return _beacons.size(); }

    // Any two lookup codecs are equal: the tables are not compared.
    bool operator==(const __ZLVJsonBeaconCodec&) const { return true; }

private:
    // What decode answers of one beacon, taken from it when the table is built: the beacon records
    // themselves (features with their geometry and properties) are not kept.
    struct Entry {
        double lat = 0; // degrees
        double lon = 0; // degrees
        int32_t level = 0;
        int32_t site = 0;
        int32_t building = 0;
        bool enabled = false;
    };

    std::shared_ptr<__ZLVDataStorage> _storage;
    // Payload -> the beacon's entry.
    std::unordered_map<std::string, Entry> _beacons;
};
