#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/model/ZLVModelHash.h"

class __ZLVSite;
class ZLVBoundingBox;
class ZLVBuilding;

// The application's immutable view of one site: it holds the engine's site record and answers from it
// on every call; related records come back as new views each time. Two views are equal when they show
// the site of the same internal identifier, whatever records they hold; the hash follows that equality.
class ZLVSite {
public:
    // A view of `site`; empty for an empty record.
    static std::shared_ptr<ZLVSite> initWithSite(const std::shared_ptr<__ZLVSite>& site);

    // The engine record, for handing the site back to the engine (never empty).
    std::shared_ptr<__ZLVSite> cppSite() const { return _site; }
    int32_t internalIdentifier() const;
    std::string externalIdentifier() const;
    std::string title() const;
    // The record's buildings in its order; empty for a site without any.
    std::vector<std::shared_ptr<ZLVBuilding>> buildings() const;
    // The engine's box over the outlines of all buildings (unset corners before the engine worked it out).
    std::shared_ptr<ZLVBoundingBox> boundingBox() const;

    // The same object, or a view of a site with the same internal identifier.
    bool isEqual(const ZLVSite& other) const;
    size_t hash() const;
    // "Title: <title> | Identifer: <internal identifier>".
    std::string description() const;

private:
    explicit ZLVSite(std::shared_ptr<__ZLVSite> site);

    const std::shared_ptr<__ZLVSite> _site;
};

inline bool operator==(const ZLVSite& first, const ZLVSite& second) {
    return first.isEqual(second);
}
ZLV_MODEL_HASH(ZLVSite);
