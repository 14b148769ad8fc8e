/*
 * Holds a site's identity, buildings, geometry and extra data, compares sites and reads or writes
 * them as a versioned record. The bounding box and centre are derived from the buildings and
 * neither stored nor compared, so calculateBoundingBox has to be called again after a read or a
 * change of buildings.
 */
#include "engine/model/__ZLVSite.h"
#include "engine/core/ZLVUnset.h"

#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kSiteVersionWord = ZLV::versionWord("__ZLVSite", 4);

} // namespace

__ZLVSite::__ZLVSite(int32_t internalIdentifier, const std::string& externalIdentifier,
                     const std::string& title)
    : _internalIdentifier(internalIdentifier), _externalIdentifier(externalIdentifier), _title(title) {}

// Uses only the outer rings of the buildings, not the site's own geometry; empty entries are
// skipped.
void __ZLVSite::calculateBoundingBox() {
    std::vector<__ZLVGeoPoint> points;
    for (const std::shared_ptr<__ZLVBuilding>& building : _buildings) {
        if (building) {
            // Held in a local so that both iterators below come from the same vector.
            const std::vector<__ZLVGeoPoint> outer = building->getGeometry().getOuter();
            points.insert(points.end(), outer.begin(), outer.end());
        }
    }
    _boundingBox = __ZLVGeometricAlgorithms::calculateBoundingBox(points);
    _center = __ZLVGeometricAlgorithms::calculateBoundingBoxCenter(_boundingBox);
}

bool __ZLVSite::operator==(const __ZLVSite& other) const {
    if (_internalIdentifier != other._internalIdentifier ||
        _externalIdentifier != other._externalIdentifier || _title != other._title ||
        _buildings.size() != other._buildings.size()) {
        return false;
    }
    // Buildings are compared by position, so the same buildings in another order make the sites
    // unequal.
    for (size_t i = 0; i < _buildings.size(); ++i) {
        // Empty entries (a stream may record them) compare equal only to each other.
        if (!ZLV::serializedTypeIsEqual(__ZLVBuilding::kSerializedType, _buildings[i].get(),
                                        other._buildings[i].get())) {
            return false;
        }
    }
    return _geometry == other._geometry && _extraData == other._extraData;
}

bool __ZLVSite::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kSiteVersionWord);
    // The order of the fields is the stored layout. The chain stops at the first failure, so a
    // failed read can leave earlier fields replaced and later ones untouched.
    return record.begin() && record.field("_internalIdentifier", _internalIdentifier) &&
           record.field("_externalIdentifier", _externalIdentifier) && record.field("_title", _title) &&
           record.field("_buildings", _buildings) && record.field("_geometry", _geometry) &&
           record.field("_extraData", _extraData) && record.end();
}

std::string __ZLVSite::siteIdToString(int32_t siteId) {
    // The unset identifier stands for no particular site; 7 gives "siteId = 7".
    return siteId == ZLV::kUnset ? "GLOBAL" : "siteId = " + std::to_string(siteId);
}
