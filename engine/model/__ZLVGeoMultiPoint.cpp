#include "engine/model/__ZLVGeoMultiPoint.h"

#include "engine/core/ZLVSerialization.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kVersionWord = ZLV::versionWord("__ZLVGeoMultiPoint", 1);
[[maybe_unused]] const bool kRegistered =
    ZLV::registerSerializedType<__ZLVGeoMultiPoint, __ZLVGeometry>(__ZLVSerializedType::GeoMultiPoint);

constexpr __ZLVGeoPointSequence::Kind kKind{"MultiPoint", __ZLVGeometryType::MultiPoint,
                                            __ZLVSerializedType::GeoMultiPoint, kVersionWord};

} // namespace

__ZLVGeoMultiPoint::__ZLVGeoMultiPoint() : __ZLVGeoPointSequence(kKind) {}

__ZLVGeoMultiPoint::__ZLVGeoMultiPoint(const JsonValue& value) : __ZLVGeoPointSequence(kKind, value) {}
