/*
 * Builds locations from points, identifiers, shared objects or a GeoJSON feature, and compares,
 * prints and stores them. Both JSON constructors run through one parser, which turns the geometry
 * into a single point and takes the identifiers from the properties. The identifiers drive
 * validity, equality and the stored record, while the cached site, building and level come from
 * the object-taking constructor, the setters or the manager. After parsing or reading a record,
 * populateLocation must therefore run before the cached objects can be relied on.
 */
#include "engine/model/__ZLVLocation.h"
#include "engine/core/ZLVUnset.h"

#include <limits>
#include <sstream>

#include "engine/content/ZLVContentRanges.h"
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeoCircle.h"
#include "engine/model/__ZLVGeoPolygon.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kLocationVersionWord = ZLV::versionWord("__ZLVLocation", 2);

// The place of a geometry: a polygon's pole of inaccessibility, else the centre of its enclosing circle.
__ZLVGeoPoint placeOf(const __ZLVGeometry& geometry) {
    if (geometry.getType() == __ZLVGeometryType::Polygon) {
        // The type test above is what makes this unchecked downcast legal. The pole is used
        // because a polygon's circle centre can fall outside it, for instance in the notch of an
        // L-shaped room.
        return __ZLVGeometricAlgorithms::calculatePoleOfInaccessibility(
            static_cast<const __ZLVGeoPolygon&>(geometry));
    }
    return geometry.getEnclosingCircle().getCenter();
}

} // namespace

__ZLVLocation::__ZLVLocation(const __ZLVGeoPoint& geoPoint) : _geoPoint(geoPoint) {}

__ZLVLocation::__ZLVLocation(double latitude, double longitude) : _geoPoint(latitude, longitude) {}

__ZLVLocation::__ZLVLocation(const __ZLVGeoPoint& geoPoint, int32_t levelIndex, int32_t siteId,
                             int32_t buildingId)
    : _geoPoint(geoPoint), _levelIndex(levelIndex), _siteId(siteId), _buildingId(buildingId) {}

// Each identifier is read from its own object, so a site without a building or level gives a
// location that has a site identifier but fails isValid().
__ZLVLocation::__ZLVLocation(const __ZLVGeoPoint& geoPoint, const std::shared_ptr<__ZLVSite>& site,
                             const std::shared_ptr<__ZLVBuilding>& building,
                             const std::shared_ptr<__ZLVLevel>& level)
    : _geoPoint(geoPoint), _levelIndex(level ? level->getIndex() : ZLV::kUnset),
      _siteId(site ? site->getInternalIdentifier() : ZLV::kUnset),
      _buildingId(building ? building->getInternalIdentifier() : ZLV::kUnset), _site(site),
      _building(building), _level(level) {}

// The manager works from the identifiers, so set them first; changing one later leaves the cached
// object as it was until this runs again.
void __ZLVLocation::populateLocation(__ZLVSiteBuildingManager& manager) {
    manager.populateLocation(*this);
}

__ZLVLocation::__ZLVLocation(const JsonValue& value) {
    // Only the point is wanted here, so the geometry is dropped when the constructor returns.
    std::shared_ptr<__ZLVGeometry> geometry;
    parseFeature(value, geometry);
}

__ZLVLocation::__ZLVLocation(const JsonValue& value, std::shared_ptr<__ZLVGeometry>& geometry) {
    parseFeature(value, geometry);
}

void __ZLVLocation::parseFeature(const JsonValue& value, std::shared_ptr<__ZLVGeometry>& lastGeometry) {
    if (value.getTag() != JSON_OBJECT) {
        throw __ZLVJsonDataError("Not a JSON object, cannot parse location");
    }
    // Members are taken in document order and unknown ones are skipped. With two geometries the
    // later one wins, and with none the point keeps its default value.
    for (const JsonEntry* member = value.toNode(); member; member = member->next) {
        if (__ZLVStringHelper::isContentKey(member->key, "geometry")) {
            std::shared_ptr<__ZLVGeometry> geometry = __ZLVGeometry::fromJson(member->value);
            if (!geometry) {
                throw __ZLVJsonDataError("Failed to parse location geometry");
            }
            _geoPoint = placeOf(*geometry);
            // Handed over only after the place is computed, since the move empties the local
            // pointer. A throw from a later member leaves the caller already holding this
            // geometry.
            lastGeometry = std::move(geometry);
        } else if (__ZLVStringHelper::isContentKey(member->key, "properties")) {
            // GeoJSON allows null properties: a feature without them.
            if (member->value.getTag() == JSON_NULL) {
                // Skips just this member: the identifiers keep their values and a geometry further
                // on is still read.
                continue;
            }
            if (member->value.getTag() != JSON_OBJECT) {
                ZLV_LOG_WARNING("Location properties are not a JSON object, cannot parse location");
                throw __ZLVJsonDataError();
            }
            for (const JsonEntry* property = member->value.toNode(); property; property = property->next) {
                if (__ZLVStringHelper::isContentKey(property->key, "sid")) {
                    __ZLVJsonHelper::parseIntInRange(property->value, _siteId, "sid", ZLV::kLowestIdentifier,
                                                     std::numeric_limits<int32_t>::max());
                } else if (__ZLVStringHelper::isContentKey(property->key, "bid")) {
                    __ZLVJsonHelper::parseIntInRange(property->value, _buildingId, "bid",
                                                     ZLV::kLowestIdentifier,
                                                     std::numeric_limits<int32_t>::max());
                } else if (__ZLVStringHelper::isContentKey(property->key, "lvl")) {
                    __ZLVJsonHelper::parseIntInRange(property->value, _levelIndex, "lvl",
                                                     ZLV::kLowestLevelIndex, ZLV::kHighestLevelIndex);
                }
            }
        }
    }
}

bool __ZLVLocation::isValid() const {
    // A point with site 12 and building 3 but no level is geo-valid, yet not valid.
    return isGeoValid() && _levelIndex != ZLV::kUnset && _siteId != ZLV::kUnset && _buildingId != ZLV::kUnset;
}

bool __ZLVLocation::operator==(const __ZLVLocation& other) const {
    return _geoPoint == other._geoPoint && _levelIndex == other._levelIndex && _siteId == other._siteId &&
           _buildingId == other._buildingId;
}

std::string __ZLVLocation::toString() const {
    std::ostringstream stream;
    stream << "{__ZLVLocation: ";
    ZLV::printField(stream, _geoPoint, "_geoPoint", true);
    ZLV::printField(stream, _levelIndex, "_levelIndex", true);
    ZLV::printField(stream, _siteId, "_siteId", true);
    ZLV::printField(stream, _buildingId, "_buildingId", false);
    stream << "}";
    return stream.str();
}

bool __ZLVLocation::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kLocationVersionWord);
    // The chain stops at the first step that fails, leaving later fields untouched. The same order
    // serves reading and writing, so reordering fields changes the stored form. Cached objects are
    // not part of the record.
    return record.begin() && record.field("_geoPoint", _geoPoint) &&
           record.field("_levelIndex", _levelIndex) && record.field("_siteId", _siteId) &&
           record.field("_buildingId", _buildingId) && record.end();
}
