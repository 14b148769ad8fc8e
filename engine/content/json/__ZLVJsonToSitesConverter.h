#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "engine/content/json/__ZLVJsonBaseConverter.h"

class __ZLVBuilding;
class __ZLVSite;

// Reads the sites document into the site hierarchy: sites holding buildings holding levels. The base
// reads the identifiers and titles; this reader adds outlines, extra data, UTC offsets and levels.
//
// The document must hold a site list (a bare array, or a "sites" member); anything else, the empty
// object among them, fails: it would replace the stored sites by none. A site without a title fails the
// document (unless its buildings are read). A bad building (an unreadable level list, outline or extra
// data, no title, no valid site to belong to) is dropped with a warning and never fails the document; a
// level without an index, or with one outside ZLV::kLowestLevelIndex..kHighestLevelIndex, is dropped
// alone. A site listed twice keeps the later one.
class __ZLVJsonToSitesConverter : public __ZLVJsonBaseConverter {
public:
    __ZLVJsonToSitesConverter() : __ZLVJsonBaseConverter("Sites") {}

    // An array here is a site list none of whose entries names its site (or an empty one).
    bool parseGlobalData(const JsonValue& value) override;
    bool parseSiteData(const JsonValue& site, int32_t siteId) override;
    bool parseBuildingData(const JsonValue& data, int32_t siteId, int32_t buildingId) override;
    // Throw when `levels` is not an array or a level is not an object.
    bool parseLevels(const JsonValue& levels, const std::shared_ptr<__ZLVBuilding>& building);
    bool parseLevel(const JsonValue& level, const std::shared_ptr<__ZLVBuilding>& building);
    // False when the document held no site list.
    bool finishParsing() override;

    // In ascending site identifier.
    std::vector<std::shared_ptr<__ZLVSite>> getSites() const;

private:
    std::map<int32_t, std::shared_ptr<__ZLVSite>> _sites;
};
