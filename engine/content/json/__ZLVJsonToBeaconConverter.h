#pragma once

#include <memory>
#include <vector>

#include "engine/content/json/__ZLVJsonBaseConverter.h"

class __ZLVMappedBeacon;

// Reads the beacons document (a GeoJSON feature collection, one feature per mapped beacon) into mapped
// beacons in document order. A feature the mapped beacon refuses (no valid "uuid", a bad geometry...)
// is skipped with a warning; the others are kept. Site and building entries of the document are
// accepted and ignored.
class __ZLVJsonToBeaconConverter : public __ZLVJsonBaseConverter {
public:
    __ZLVJsonToBeaconConverter() : __ZLVJsonBaseConverter("Beacons") {}

    bool parseGlobalData(const JsonValue& value) override;
    // Appends one mapped beacon per readable feature; throws when `features` is not an array.
    bool parseBeacons(const JsonValue& features);
    std::vector<std::shared_ptr<__ZLVMappedBeacon>> getBeacons() const { return _beacons; }

private:
    std::vector<std::shared_ptr<__ZLVMappedBeacon>> _beacons;
};
