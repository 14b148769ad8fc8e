#include "engine/model/__ZLVGeoLineString.h"

#include "engine/core/ZLVSerialization.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kVersionWord = ZLV::versionWord("__ZLVGeoLineString", 1);
[[maybe_unused]] const bool kRegistered =
    ZLV::registerSerializedType<__ZLVGeoLineString, __ZLVGeometry>(__ZLVSerializedType::GeoLineString);

constexpr __ZLVGeoPointSequence::Kind kKind{"LineString", __ZLVGeometryType::LineString,
                                            __ZLVSerializedType::GeoLineString, kVersionWord};

} // namespace

__ZLVGeoLineString::__ZLVGeoLineString() : __ZLVGeoPointSequence(kKind) {}

__ZLVGeoLineString::__ZLVGeoLineString(const std::vector<__ZLVGeoPoint>& points)
    : __ZLVGeoPointSequence(kKind, points) {}

__ZLVGeoLineString::__ZLVGeoLineString(const JsonValue& value) : __ZLVGeoPointSequence(kKind, value) {}
