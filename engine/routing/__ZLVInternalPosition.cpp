/*
 * Hands the conversion between geographic locations and local metres to the conversion helper and
 * prints a position as text.
 */
#include "engine/routing/__ZLVInternalPosition.h"

#include <sstream>

#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVConversionHelper.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVLocation.h"

__ZLVInternalPosition __ZLVInternalPosition::fromLocation(const __ZLVLocation& location,
                                                          const __ZLVGeoPoint& reference) {
    return __ZLVConversionHelper::toInternalLocation(location, reference);
}

// The position does not store its reference, so the caller must pass the one the position was made
// with; another reference gives a location shifted by the offset between the two.
__ZLVLocation __ZLVInternalPosition::toLocation(const __ZLVGeoPoint& reference) const {
    return __ZLVConversionHelper::toExternalLocation(*this, reference);
}

std::string __ZLVInternalPosition::toString() const {
    std::ostringstream stream;
    ZLV::beginToString(stream, __PRETTY_FUNCTION__);
    ZLV::printField(stream, _point, "_point", true);
    ZLV::printField(stream, _levelIndex, "_levelIndex", true);
    ZLV::printField(stream, _siteId, "_siteId", true);
    ZLV::printField(stream, _buildingId, "_buildingId", false);
    stream << '}';
    return stream.str();
}
