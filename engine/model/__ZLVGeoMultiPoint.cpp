#include "engine/model/__ZLVGeoMultiPoint.h"

#include "engine/core/ZLVSerialization.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGeoMultiPointVersionWord = ZLV::versionWord("__ZLVGeoMultiPoint", 1);

constexpr __ZLVGeoPointSequence::Kind kGeoMultiPointKind{"MultiPoint", __ZLVGeometryType::MultiPoint,
                                                         __ZLVSerializedType::GeoMultiPoint,
                                                         kGeoMultiPointVersionWord};

} // namespace

__ZLVGeoMultiPoint::__ZLVGeoMultiPoint() : __ZLVGeoPointSequence(kGeoMultiPointKind) {}

__ZLVGeoMultiPoint::__ZLVGeoMultiPoint(const JsonValue& value)
    : __ZLVGeoPointSequence(kGeoMultiPointKind, value) {}
