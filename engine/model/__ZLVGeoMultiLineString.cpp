/*
 * Holds several line strings as one geometry and reads, writes and measures them together. JSON
 * input goes through parseCoordinates, which appends one line string per array element. The
 * enclosing circle and the bounding box are computed from the points of all members joined
 * together; the circle is cached, so code that changes the members has to clear it.
 */
#include "engine/model/__ZLVGeoMultiLineString.h"

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonWriters.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGeoMultiLineStringVersionWord = ZLV::versionWord("__ZLVGeoMultiLineString", 1);

// Joins the points in member order and drops the breaks between lines, which do not matter for a
// circle or box around the points.
std::vector<__ZLVGeoPoint> allPoints(const std::vector<__ZLVGeoLineString>& lineStrings) {
    std::vector<__ZLVGeoPoint> points;
    for (const __ZLVGeoLineString& lineString : lineStrings) {
        const std::vector<__ZLVGeoPoint> linePoints = lineString.getPoints();
        points.insert(points.end(), linePoints.begin(), linePoints.end());
    }
    return points;
}

} // namespace

__ZLVGeoMultiLineString::__ZLVGeoMultiLineString(const JsonValue& value) {
    readGeoJson(value, "MultiLineString", "coordinates",
                "Cannot parse multi-line string, possibly wrong coordinates hierarchy",
                [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

void __ZLVGeoMultiLineString::parseCoordinates(const JsonValue& value) {
    // Elements are added to those already present, so a second call extends the geometry; each one
    // is parsed by the line string's JSON constructor.
    forEachElement(value, "Not array, cannot parse coordinates",
                   [this](const JsonValue& element) { _lineStrings.emplace_back(element); });
    _enclosingCircle.clear();
}

bool __ZLVGeoMultiLineString::operator==(const __ZLVGeoMultiLineString& other) const {
    return _lineStrings == other._lineStrings;
}

__ZLVGeoCircle __ZLVGeoMultiLineString::getEnclosingCircle() const {
    // The calculation is handed over as a function for the cache to run when it holds no circle,
    // whereas the bounding box below is computed on each call.
    return _enclosingCircle.get(
        [this] { return __ZLVGeometricAlgorithms::calculateEnclosingCircle(allPoints(_lineStrings)); });
}

std::pair<__ZLVGeoPoint, __ZLVGeoPoint> __ZLVGeoMultiLineString::getBoundingBox() const {
    return __ZLVGeometricAlgorithms::calculateBoundingBox(allPoints(_lineStrings));
}

bool __ZLVGeoMultiLineString::contains(const __ZLVGeoPoint&) const {
    return false;
}

std::string __ZLVGeoMultiLineString::toString() const {
    return compactText(toJson());
}

nlohmann::json __ZLVGeoMultiLineString::toJson() const {
    return {{"type", "MultiLineString"}, {"coordinates", *this}};
}

bool __ZLVGeoMultiLineString::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    // Reading replaces the content, so the old members and their circle go first; writing must
    // leave both alone. If the read then fails, the earlier line strings are already gone.
    if (operation == __ZLVSerializationOperation::Deserialize) {
        _lineStrings.clear();
        _enclosingCircle.clear();
    }
    __ZLVRecordSerializer record(operation, stream, kGeoMultiLineStringVersionWord);
    return record.begin() && record.field("_lineStrings", _lineStrings) && record.end();
}
