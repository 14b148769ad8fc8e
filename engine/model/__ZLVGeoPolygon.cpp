/*
 * Builds, stores and queries a polygon with holes. Constructors and parsing pass the rings through
 * fixOrientations(), so the queries get closed rings of known direction, apart from rings that are
 * too short; a deserialized polygon keeps its rings as stored. Containment works on the rings
 * directly, while the test with a tolerance uses an enlarged outer ring that is cached per
 * tolerance under a mutex. Replacing the rings must therefore go together with clearing both
 * caches.
 */
#include "engine/model/__ZLVGeoPolygon.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonWriters.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"
#include "engine/model/__ZLVPolygonHelper.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kGeoPolygonVersionWord = ZLV::versionWord("__ZLVGeoPolygon", 1);

// Appends a copy of the first point unless the last one already equals it exactly.
void close(std::vector<__ZLVGeoPoint>& ring) {
    // The ring must not be empty, since front() and back() need an element; the callers pass at
    // least three points. The comparison is exact, unlike the point's operator==, so ends that
    // differ by 1e-11 degrees still get a closing point.
    const __ZLVGeoPoint& first = ring.front();
    const __ZLVGeoPoint& last = ring.back();
    if (last.getLat() != first.getLat() || last.getLon() != first.getLon()) {
        ring.push_back(first);
    }
}

// Orientation in the east-north plane about the ring's own first point (no reference given).
bool isCounterClockwise(const std::vector<__ZLVGeoPoint>& ring) {
    return __ZLVPolygonHelper::isCounterClockwise(ring, __ZLVGeoPoint());
}

} // namespace

__ZLVGeoPolygon::__ZLVGeoPolygon(const std::vector<__ZLVGeoPoint>& outer) : __ZLVGeoPolygon(outer, {}) {}

__ZLVGeoPolygon::__ZLVGeoPolygon(const std::vector<__ZLVGeoPoint>& outer,
                                 const std::vector<std::vector<__ZLVGeoPoint>>& inners)
    : _outerPolygon(outer), _innerPolygons(inners) {
    // The rings may be reversed and extended here, so getOuter() can return another order and one
    // point more than the caller passed in.
    fixOrientations();
}

__ZLVGeoPolygon::__ZLVGeoPolygon(const JsonValue& value) {
    readGeoJson(value, "Polygon", "coordinates", "Cannot parse polygon, possibly wrong coordinates hierarchy",
                [this](const JsonValue& coordinates) { parseCoordinates(coordinates); });
}

__ZLVGeoPolygon::__ZLVGeoPolygon(const __ZLVGeoPolygon& other)
    : __ZLVGeometry(other), _outerPolygon(other._outerPolygon), _innerPolygons(other._innerPolygons),
      _enclosingCircle(other._enclosingCircle) {
    // Written by hand because a mutex cannot be copied: each polygon has its own. The lock is on
    // the source, whose const queries may be adding entries from another thread. Declaring the
    // copy operations also suppresses the implicit moves, so moving a polygon copies it.
    std::lock_guard lock(other._enlargedMutex);
    _enlargedOuters = other._enlargedOuters;
}

__ZLVGeoPolygon& __ZLVGeoPolygon::operator=(const __ZLVGeoPolygon& other) {
    if (this != &other) {
        _outerPolygon = other._outerPolygon;
        _innerPolygons = other._innerPolygons;
        _enclosingCircle = other._enclosingCircle;
        // Takes both mutexes together without deadlock, even if another thread assigns in the
        // opposite direction. The test against self-assignment is needed here too: one mutex would
        // otherwise be locked twice.
        std::scoped_lock lock(_enlargedMutex, other._enlargedMutex);
        _enlargedOuters = other._enlargedOuters;
    }
    return *this;
}

void __ZLVGeoPolygon::parseCoordinates(const JsonValue& value) {
    constexpr const char* kNotArray = "Not array, cannot parse polygon coordinates";
    // Everything is read into this local first, so a throw part way leaves the polygon and its
    // caches untouched. On success the new rings replace the old ones; they are not appended.
    std::vector<std::vector<__ZLVGeoPoint>> rings;
    forEachElement(value, kNotArray, [&rings](const JsonValue& ringValue) {
        std::vector<__ZLVGeoPoint>& ring = rings.emplace_back();
        if (ringValue.getTag() == JSON_ARRAY) {
            // The JSON list has no stored length, so it is walked once to count and reserve. A
            // value that is not an array skips this and is refused by forEachElement below.
            size_t vertices = 0;
            for (const JsonEntry* element = ringValue.toNode(); element; element = element->next) {
                ++vertices;
            }
            ring.reserve(vertices);
        }
        forEachElement(ringValue, kNotArray, [&ring](const JsonValue& vertex) {
            const __ZLVGeoPoint& point = ring.emplace_back(vertex);
            // A vertex out of range (or with a coordinate missing) would become the sentinel far away in
            // every projection and distort all tests against the outline: refuse the polygon instead.
            if (!point.isValid()) {
                ZLV_LOG_WARNING("Polygon vertex %s has invalid geo-coordinates, cannot parse polygon",
                                point.toString().c_str());
                throw __ZLVJsonDataError();
            }
        });
    });
    if (rings.empty()) {
        ZLV_LOG_WARNING("Polygon does not have any points");
        // The rings held before the call stay in place.
        return;
    }
    _outerPolygon = std::move(rings.front());
    // With a single ring the range is empty, which also removes the holes of an earlier parse.
    _innerPolygons.assign(std::make_move_iterator(rings.begin() + 1), std::make_move_iterator(rings.end()));
    clearCaches();
    fixOrientations();
}

void __ZLVGeoPolygon::fixOrientations() {
    if (_outerPolygon.size() >= 3) {
        if (!isCounterClockwise(_outerPolygon)) {
            // Reversing comes before closing and suits both forms: clockwise A, B, C becomes C, B,
            // A and then C, B, A, C, while a ring that is already closed stays closed when
            // reversed.
            std::reverse(_outerPolygon.begin(), _outerPolygon.end());
        }
        close(_outerPolygon);
    } else {
        ZLV_LOG_WARNING("The outer contour shouldn't have less than 3 corners!");
    }
    for (std::vector<__ZLVGeoPoint>& inner : _innerPolygons) {
        if (inner.size() >= 3) {
            // A zero-area hole counts as counter-clockwise and is reversed too.
            if (isCounterClockwise(inner)) {
                std::reverse(inner.begin(), inner.end());
            }
            close(inner);
        } else {
            ZLV_LOG_WARNING("An inner contour shouldn't have less than 3 corners!");
        }
    }
}

__ZLVGeoPoint __ZLVGeoPolygon::getPoleOfInaccessibility() const {
    return __ZLVGeometricAlgorithms::calculatePoleOfInaccessibility(*this);
}

bool __ZLVGeoPolygon::operator==(const __ZLVGeoPolygon& other) const {
    // The starting vertex matters: the same outline begun at another corner is unequal. Points are
    // compared with their own tolerance.
    return _outerPolygon == other._outerPolygon && _innerPolygons == other._innerPolygons;
}

__ZLVGeoCircle __ZLVGeoPolygon::getEnclosingCircle() const {
    return _enclosingCircle.get(
        [this] { return __ZLVGeometricAlgorithms::calculateEnclosingCircle(_outerPolygon); });
}

std::pair<__ZLVGeoPoint, __ZLVGeoPoint> __ZLVGeoPolygon::getBoundingBox() const {
    return __ZLVGeometricAlgorithms::calculateBoundingBox(_outerPolygon);
}

bool __ZLVGeoPolygon::contains(const __ZLVGeoPoint& point) const {
    if (!__ZLVGeometricAlgorithms::isPointInPolygon(point, _outerPolygon)) {
        return false;
    }
    // Reached only for points inside the outer ring. A hole of fewer than three points excludes
    // nothing, because isPointInPolygon() returns false for it.
    return std::none_of(_innerPolygons.begin(), _innerPolygons.end(),
                        [&point](const std::vector<__ZLVGeoPoint>& hole) {
                            return __ZLVGeometricAlgorithms::isPointInPolygon(point, hole);
                        });
}

bool __ZLVGeoPolygon::containsWithTolerance(const __ZLVGeoPoint& point, double tolerance) const {
    if (std::isnan(tolerance)) {
        // NaN equals no key, so each call would add a ring to the cache: work it out without keeping it.
        return __ZLVGeometricAlgorithms::isPointInPolygon(
            point, __ZLVGeometricAlgorithms::scalePolygon(_outerPolygon, tolerance));
    }
    return enlargedOuter(tolerance).contains(point);
}

const __ZLVPlanarRing& __ZLVGeoPolygon::enlargedOuter(double tolerance) const {
    // Held while the ring is computed, so threads asking for the same new tolerance make it once
    // and the others wait. The returned reference survives later insertions, since unordered_map
    // does not move its elements, but not clearCaches() or an assignment to this polygon.
    std::lock_guard lock(_enlargedMutex);
    auto found = _enlargedOuters.find(tolerance);
    if (found == _enlargedOuters.end()) {
        found =
            _enlargedOuters
                .emplace(tolerance,
                         __ZLVPlanarRing(__ZLVGeometricAlgorithms::scalePolygon(_outerPolygon, tolerance)))
                .first;
    }
    return found->second;
}

void __ZLVGeoPolygon::clearCaches() {
    _enclosingCircle.clear();
    std::lock_guard lock(_enlargedMutex);
    _enlargedOuters.clear();
}

std::string __ZLVGeoPolygon::toString() const {
    return compactText(toJson());
}

nlohmann::json __ZLVGeoPolygon::toJson() const {
    return {{"type", "Polygon"}, {"coordinates", *this}};
}

bool __ZLVGeoPolygon::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    // The rings come back as they were stored (no re-orienting), with empty caches.
    if (operation == __ZLVSerializationOperation::Deserialize) {
        _outerPolygon.clear();
        _innerPolygons.clear();
        clearCaches();
    }
    __ZLVRecordSerializer record(operation, stream, kGeoPolygonVersionWord);
    return record.begin() && record.field("_outerPolygon", _outerPolygon) &&
           record.field("_innerPolygons", _innerPolygons) && record.end();
}
