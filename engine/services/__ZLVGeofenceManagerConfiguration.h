#pragma once

#include "engine/configuration/__ZLVConfigurationSection.h"

// The section "Geofence": what the geofence records, the geofence checker and manager, the upload of
// geofence events and the building estimator read. Every item is public. Identifiers 0 to 2, 9 and
// 20 are not used.
class __ZLVGeofenceManagerConfiguration : public __ZLVConfigurationSection {
public:
    explicit __ZLVGeofenceManagerConfiguration(bool isMutable);
    // Immutable, with the catalogue defaults overlaid by the items of `value`.
    explicit __ZLVGeofenceManagerConfiguration(const JsonValue& value);
};
