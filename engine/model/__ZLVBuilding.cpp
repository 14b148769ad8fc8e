/*
 * Implements the building record: its construction, the box derived from its outline, comparison,
 * and one routine that handles the stored form in the direction given by the operation. Equality
 * and serialization cover the same seven fields, so a new stored field belongs in both.
 */
#include "engine/model/__ZLVBuilding.h"

#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/model/__ZLVGeometricAlgorithms.h"
#include "engine/model/__ZLVLevel.h"

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kBuildingVersionWord = ZLV::versionWord("__ZLVBuilding", 4);

} // namespace

__ZLVBuilding::__ZLVBuilding(int32_t internalIdentifier, const std::string& externalIdentifier,
                             const std::string& title, const std::shared_ptr<__ZLVSite>& site)
    : _internalIdentifier(internalIdentifier), _externalIdentifier(externalIdentifier), _title(title),
      _site(site) {}

// Must be called again after setGeometry, which leaves the previous box in place.
void __ZLVBuilding::calculateBoundingBox() {
    _boundingBox = __ZLVGeometricAlgorithms::calculateBoundingBox(_geometry.getOuter());
}

bool __ZLVBuilding::operator==(const __ZLVBuilding& other) const {
    if (_internalIdentifier != other._internalIdentifier ||
        _externalIdentifier != other._externalIdentifier || _title != other._title ||
        _levels.size() != other._levels.size()) {
        return false;
    }
    // Levels are paired by position, so the same levels in another order compare unequal. The size
    // check above keeps the index valid for both lists.
    for (size_t i = 0; i < _levels.size(); ++i) {
        // Empty entries (a stream may record them) compare equal only to each other.
        if (!ZLV::serializedTypeIsEqual(__ZLVLevel::kSerializedType, _levels[i].get(),
                                        other._levels[i].get())) {
            return false;
        }
    }
    return _geometry == other._geometry && _extraData == other._extraData &&
           _utcTimeOffsetSeconds == other._utcTimeOffsetSeconds;
}

bool __ZLVBuilding::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kBuildingVersionWord);
    // The order of the calls is the stored layout, so moving a field changes the format. The chain
    // stops at the first failure: later fields are not visited and end() is not reached.
    return record.begin() && record.field("_internalIdentifier", _internalIdentifier) &&
           record.field("_externalIdentifier", _externalIdentifier) && record.field("_title", _title) &&
           record.field("_levels", _levels) && record.field("_geometry", _geometry) &&
           record.field("_extraData", _extraData) &&
           record.field("_utcTimeOffsetSeconds", _utcTimeOffsetSeconds) && record.end();
}
