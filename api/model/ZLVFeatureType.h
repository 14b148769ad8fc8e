#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "api/model/ZLVModelHash.h"

class __ZLVFeatureType;

// The class numbers of feature types, as content names them ("none", "poi", ... "sniffer", compared
// without regard to case). A class text outside these reads as ZLV::kUnset.
enum class ZLVFeatureTypeClass : int32_t {
    None = 0,
    Poi = 1,
    Geofence = 2,
    Graph = 3,
    Beacon = 4,
    Portal = 5,
    Kiosk = 6,
    Custom = 7,
    Sniffer = 8,
};

// The application's immutable view of one feature type: the code that features of the kind carry and
// the kind's class. Read from the engine record, which the engine shares, on every call. Two views are
// equal when their type codes are; the hash follows that equality.
class ZLVFeatureType {
public:
    // A view of `featureType`; empty for an empty record.
    static std::shared_ptr<ZLVFeatureType>
    initWithFeatureType(const std::shared_ptr<__ZLVFeatureType>& featureType);

    // The engine record (never empty).
    std::shared_ptr<__ZLVFeatureType> cppFeatureType() const { return _featureType; }
    std::string typeCode() const;
    // The record's class number when it lies in 0 to 8 (ZLVFeatureTypeClass), else ZLV::kUnset.
    int32_t getClass() const;

    bool isEqual(const ZLVFeatureType& other) const;
    size_t hash() const;
    // "ZLVFeatureType typeCode<type code>".
    std::string description() const;

private:
    explicit ZLVFeatureType(std::shared_ptr<__ZLVFeatureType> featureType);

    const std::shared_ptr<__ZLVFeatureType> _featureType;
};

inline bool operator==(const ZLVFeatureType& first, const ZLVFeatureType& second) {
    return first.isEqual(second);
}

ZLV_MODEL_HASH(ZLVFeatureType);
