#pragma once

#include <cstdint>
#include <iosfwd>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeoPolygon.h"

class __ZLVLevel;
class __ZLVSite;

// A building of a site, in the content hierarchy site, building, level. The site owns its buildings
// and is held weakly; the building owns its levels. Filled by the content reader or the site-building
// manager (levels, outline, site link, bounding box), then shared read-only.
class __ZLVBuilding {
public:
    // The code a shared pointer to a building is stored with.
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::Building;

    // The empty record that is read into: identifier unset, empty texts, no site.
    __ZLVBuilding() : __ZLVBuilding(ZLV::kUnset, "", "", nullptr) {}
    __ZLVBuilding(int32_t internalIdentifier, const std::string& externalIdentifier, const std::string& title,
                  const std::shared_ptr<__ZLVSite>& site);

    // The engine's identifier of the building; ZLV::kUnset when unset.
    int32_t getInternalIdentifier() const { return _internalIdentifier; }
    std::string getExternalIdentifier() const { return _externalIdentifier; }
    std::string getTitle() const { return _title; }

    // Empty when the site no longer exists or was never set.
    std::shared_ptr<__ZLVSite> getSite() const { return _site.lock(); }
    void setSite(const std::shared_ptr<__ZLVSite>& site) { _site = site; }

    void addLevel(const std::shared_ptr<__ZLVLevel>& level) { _levels.push_back(level); }
    // In the order they were added; the levels themselves are shared.
    std::vector<std::shared_ptr<__ZLVLevel>> getLevels() const { return _levels; }

    __ZLVGeoPolygon getGeometry() const { return _geometry; }
    void setGeometry(const __ZLVGeoPolygon& geometry) { _geometry = geometry; }
    void setExtraData(const std::map<std::string, std::string>& extraData) { _extraData = extraData; }
    void setUtcTimeOffsetSeconds(int32_t seconds) { _utcTimeOffsetSeconds = seconds; }

    // A title and a set identifier.
    bool isValid() const { return !_title.empty() && _internalIdentifier != ZLV::kUnset; }

    // (north-east corner, south-west corner) of the outline; both unset until calculateBoundingBox.
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const { return _boundingBox; }
    // Recomputes the bounding box from the outer ring of the outline.
    void calculateBoundingBox();

    // Identifiers, title, levels (pairwise, by the level equality), outline, extra data and UTC offset
    // equal; the site and the bounding box are not compared.
    bool operator==(const __ZLVBuilding& other) const;

    // Version word ("__ZLVBuilding", 4), then _internalIdentifier, _externalIdentifier, _title, _levels
    // (shared pointers of code 49), the outline's own record, _extraData and _utcTimeOffsetSeconds. The
    // site and the bounding box are not stored: the site-building manager restores them.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    int32_t _internalIdentifier;
    std::string _externalIdentifier; // given by the content's owner
    std::string _title;
    std::map<std::string, std::string> _extraData; // "buildingExtraData"
    std::weak_ptr<__ZLVSite> _site;
    std::vector<std::shared_ptr<__ZLVLevel>> _levels;
    __ZLVGeoPolygon _geometry;                            // outline
    int32_t _utcTimeOffsetSeconds = 0;                    // local time minus UTC
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> _boundingBox; // (north-east, south-west)
};
