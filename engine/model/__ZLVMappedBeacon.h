#pragma once

#include <cstdint>
#include <iosfwd>

#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVFeature.h"

// A content feature that places one radio beacon on the map. Its beacon data live in the feature's
// properties and are looked up anew by each getter: "uuid", "major", "minor" and "isEnabled".
class __ZLVMappedBeacon : public __ZLVFeature {
public:
    // The empty record that is read into.
    __ZLVMappedBeacon() = default;
    // Reads the feature (throws __ZLVJsonDataError as it does); an absent or null "isEnabled" becomes
    // true. A "uuid" that is not an identifier only logs a warning: the beacon is kept. A "major" or
    // "minor" number outside 0..65535, or a "txPower" outside -128..127 (one signed byte, dBm), refuses
    // the beacon with __ZLVJsonRangeError.
    explicit __ZLVMappedBeacon(const JsonValue& value);

    // The "uuid" property's identifier; nil when it holds none.
    __ZLVUuid getUuid() const;
    // The integer payload of "major" / "minor", cut to 32 bits; ZLV::kUnset when missing.
    int32_t getMajor() const;
    int32_t getMinor() const;
    // "isEnabled" holds 1 (true or the number 1); false when missing.
    bool isEnabled() const;

    // Version word ("__ZLVMappedBeacon", 5), then the whole feature record.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream) override;
    __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::MappedBeacon; }
};
