#pragma once

#include <memory>
#include <string>
#include <vector>

#include "api/model/ZLVGeometry.h"

class __ZLVGeometryCollection;

// The view of one engine geometry collection. It contains what one of its members contains.
class ZLVGeometryCollection : public ZLVGeometry {
public:
    // Empty for an empty record.
    static std::shared_ptr<ZLVGeometryCollection>
    initWithGeometryCollection(const std::shared_ptr<__ZLVGeometryCollection>& collection);
    static std::shared_ptr<ZLVGeometryCollection> geometryWithGeoJson(const std::string& text) {
        return geometryOfClass<ZLVGeometryCollection>(text);
    }

    // Plain ZLVGeometry views of the members, shared with the record, in order; `type` tells each
    // member's kind. Members the reader could not read (an unsupported kind) are left out.
    std::vector<std::shared_ptr<ZLVGeometry>> geometries() const;

private:
    explicit ZLVGeometryCollection(const std::shared_ptr<__ZLVGeometryCollection>& collection);

    const std::shared_ptr<__ZLVGeometryCollection> _geometryCollection;
};

ZLV_MODEL_HASH(ZLVGeometryCollection);
