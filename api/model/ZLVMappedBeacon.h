#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "api/model/ZLVFeature.h"
#include "engine/core/__ZLVUuid.h"

class __ZLVMappedBeacon;

// A radio beacon of the site content: a feature that places one beacon, known by its UUID, major and
// minor, on a level. Every value is read anew from the engine record, which the site content may share.
//
// Two mapped beacons are equal when level, building and site, the coordinate of their place, major,
// minor and UUID text are equal; nothing else equals a mapped beacon. The hash follows that equality.
class ZLVMappedBeacon : public ZLVFeature {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVMappedBeacon> initWithCpp(const std::shared_ptr<__ZLVMappedBeacon>& cpp);

    // From the record's location; ZLV::kUnset when unset.
    int32_t levelIndex() const;
    int32_t buildingId() const;
    int32_t siteId() const;
    // The record's "major" and "minor", cut to the 16 bits a beacon sends.
    uint16_t major() const;
    uint16_t minor() const;
    // The record's "uuid" in the engine's text form (lower-case 8-4-4-4-12).
    std::string uuidString() const;
    // `uuidString` parsed; none when it is no UUID.
    std::optional<__ZLVUuid> uuid() const;

    bool isEqual(const ZLVLocationAware& other) const override;
    size_t hash() const override;
    // "uuid: <uuid>, major: 100, minor 7, site: 1, building: 5, level: 2" ("(null)" without a UUID).
    std::string description() const override;

private:
    explicit ZLVMappedBeacon(const std::shared_ptr<__ZLVMappedBeacon>& cpp);

    const std::shared_ptr<__ZLVMappedBeacon> _cpp;
};

ZLV_MODEL_HASH(ZLVMappedBeacon);
