#pragma once

#include <iosfwd>
#include <string>
#include <unordered_map>

#include "engine/input/__ZLVBeaconCodecInterface.h"

// The lookup codec: beacons known by their recorded place rather than by a position encoded in their
// identifiers. The codecs document names it ("lookup"); the reader makes it empty, and the beacon codec
// manager builds the one in use over the stored mapped beacons.
class __ZLVJsonBeaconCodec : public __ZLVBeaconCodecInterface {
public:
    // No storage, an empty table.
    __ZLVJsonBeaconCodec() = default;

    // An empty table knows no payload: the empty map.
    std::unordered_map<std::string, __ZLVValue> decode(const std::string& payload) const override;
    // "[Json Beacon Codec - # of beacons = 0]"
    std::string toString() const override;
    // Always: an empty lookup codec is still the one the document asked for.
    bool isValid() const override { return true; }
    // Version word ("__ZLVJsonBeaconCodec", 1) and the interface's part; the table is not stored.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::JsonBeaconCodec; }
    // Any two lookup codecs are equal: the table follows the stored mapped beacons, not the codec.
    bool operator==(const __ZLVJsonBeaconCodec& /*other*/) const { return true; }
};
