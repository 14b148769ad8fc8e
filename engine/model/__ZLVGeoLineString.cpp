#include "engine/model/__ZLVGeoLineString.h"

#include "engine/core/ZLVSerialization.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGeoLineStringVersionWord = ZLV::versionWord("__ZLVGeoLineString", 1);

constexpr __ZLVGeoPointSequence::Kind kGeoLineStringKind{"LineString", __ZLVGeometryType::LineString,
                                                         __ZLVSerializedType::GeoLineString,
                                                         kGeoLineStringVersionWord};

} // namespace

__ZLVGeoLineString::__ZLVGeoLineString() : __ZLVGeoPointSequence(kGeoLineStringKind) {}

__ZLVGeoLineString::__ZLVGeoLineString(const std::vector<__ZLVGeoPoint>& points)
    : __ZLVGeoPointSequence(kGeoLineStringKind, points) {}

__ZLVGeoLineString::__ZLVGeoLineString(const JsonValue& value)
    : __ZLVGeoPointSequence(kGeoLineStringKind, value) {}
