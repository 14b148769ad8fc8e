#pragma once

#include <memory>
#include <vector>

#include "engine/content/json/__ZLVJsonBaseConverter.h"

class __ZLVGeofence;

// Reads a geofences document, global or of one site, into geofences in document order: a bare array of
// GeoJSON features or a feature collection object (whose walk stops at "features"; its value may also be
// an object whose member values are the features). A feature the
// geofence refuses is skipped with a warning; the others are kept.
class __ZLVJsonToGeofenceConverter : public __ZLVJsonBaseConverter {
public:
    __ZLVJsonToGeofenceConverter() : __ZLVJsonBaseConverter("Geofences") {}

    bool parseGlobalData(const JsonValue& value) override;
    std::vector<std::shared_ptr<__ZLVGeofence>> getGeofences() const { return _geofences; }

private:
    // Each element of an array, or each member value of an object; throws for any other kind.
    void parseGeofences(const JsonValue& features);

    std::vector<std::shared_ptr<__ZLVGeofence>> _geofences;
};
