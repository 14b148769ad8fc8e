#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/model/ZLVModelHash.h"

class __ZLVBuilding;
class ZLVBoundingBox;
class ZLVGeoPolygon;
class ZLVLevel;
class ZLVSite;

// The application's immutable view of one building of a site, read from the engine record on every
// call. Two views are equal when they show buildings of the same internal identifier on equal sites: a
// building whose site the engine has dropped is equal only to itself. The hash follows that equality.
class ZLVBuilding {
public:
    // A view of `building`; empty for an empty record.
    static std::shared_ptr<ZLVBuilding> initWithBuilding(const std::shared_ptr<__ZLVBuilding>& building);

    // The engine record, for handing the building back to the engine (never empty).
    std::shared_ptr<__ZLVBuilding> cppBuilding() const { return _building; }
    int32_t internalIdentifier() const;
    std::string externalIdentifier() const;
    std::string title() const;
    // The site the engine still holds; empty once it has dropped it (a content reload, for example).
    std::shared_ptr<ZLVSite> site() const;
    // The record's levels in its order.
    std::vector<std::shared_ptr<ZLVLevel>> levels() const;
    std::shared_ptr<ZLVBoundingBox> boundingBox() const;
    // The outline, over a copy of the record's.
    std::shared_ptr<ZLVGeoPolygon> geometry() const;

    bool isEqual(const ZLVBuilding& other) const;
    size_t hash() const;
    // "Building Title: <title> | Identifer: <internal identifier>".
    std::string description() const;

private:
    explicit ZLVBuilding(std::shared_ptr<__ZLVBuilding> building);

    const std::shared_ptr<__ZLVBuilding> _building;
};

inline bool operator==(const ZLVBuilding& first, const ZLVBuilding& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVBuilding);
