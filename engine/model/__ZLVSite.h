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

class __ZLVBuilding;

// The root of a venue's content: a site with its identifiers, title, extra data, outline and the
// buildings on it (held strongly; each building refers back weakly, a link the site-building manager
// sets). The bounding box and the centre are derived from the buildings' outlines; the centre is the
// reference point of the routing code's local plane. Filled by the content reader or the site-building
// manager, then shared read-only.
class __ZLVSite {
public:
    // The code a shared pointer to a site is stored with.
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::Site;

    // The empty record that is read into: identifier unset, empty texts.
    __ZLVSite() : __ZLVSite(ZLV::kUnset, "", "") {}
    __ZLVSite(int32_t internalIdentifier, const std::string& externalIdentifier, const std::string& title);

    // The backend's identifier of the site; ZLV::kUnset when unset.
    int32_t getInternalIdentifier() const { return _internalIdentifier; }
    std::string getExternalIdentifier() const { return _externalIdentifier; }
    std::string getTitle() const { return _title; }

    // Appends without checking for duplicates and without linking the building back.
    void addBuilding(const std::shared_ptr<__ZLVBuilding>& building) { _buildings.push_back(building); }
    std::vector<std::shared_ptr<__ZLVBuilding>> getBuildings() const { return _buildings; }
    void setGeometry(const __ZLVGeoPolygon& geometry) { _geometry = geometry; }
    void setExtraData(const std::map<std::string, std::string>& extraData) { _extraData = extraData; }

    // A title and a set identifier; the external identifier plays no part.
    bool isValid() const { return !_title.empty() && _internalIdentifier != ZLV::kUnset; }

    // (north-east corner, south-west corner); unset until calculateBoundingBox.
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> getBoundingBox() const { return _boundingBox; }
    __ZLVGeoPoint getCenter() const { return _center; }
    // The box around the outer rings of every building's outline, and its centre. The site's own
    // outline plays no part; without any valid outline point both stay unset.
    void calculateBoundingBox();

    // Identifiers, title, buildings (pairwise in order, by the building equality), outline and extra data
    // equal; the bounding box and the centre are not compared.
    bool operator==(const __ZLVSite& other) const;

    // Version word ("__ZLVSite", 4), then _internalIdentifier, _externalIdentifier, _title, _buildings
    // (shared pointers of code 48, appended to those held), the outline's own record and _extraData.
    // The bounding box and the centre are not stored.
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

    // "GLOBAL" for ZLV::kUnset (content that belongs to no site), else "siteId = " and the decimal digits.
    static std::string siteIdToString(int32_t siteId);

private:
    int32_t _internalIdentifier;
    std::string _externalIdentifier; // by which applications may look the site up
    std::string _title;
    std::map<std::string, std::string> _extraData; // "siteExtraData"
    std::vector<std::shared_ptr<__ZLVBuilding>> _buildings;
    __ZLVGeoPolygon _geometry;                            // outline, as the content gives it
    std::pair<__ZLVGeoPoint, __ZLVGeoPoint> _boundingBox; // (north-east, south-west)
    __ZLVGeoPoint _center;
};
