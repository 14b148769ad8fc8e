/*
 * Wraps an engine building record and builds the views of its site, levels, box and outline afresh
 * on every call. Two calls therefore return different objects, which callers must compare with
 * isEqual and not by pointer. Equality and hash both go through site(), so they depend on whether
 * the engine still holds the site.
 */
#include "api/model/ZLVBuilding.h"

#include <functional>
#include <utility>

#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVGeoPolygon.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVModelText.h"
#include "api/model/ZLVSite.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVLevel.h"
#include "engine/model/__ZLVSite.h"

std::shared_ptr<ZLVBuilding> ZLVBuilding::initWithBuilding(const std::shared_ptr<__ZLVBuilding>& building) {
    if (!building) {
        return nullptr;
    }
    // The private constructor is called only here, after the null check, which is why the getters
    // can dereference _building without testing it.
    return std::shared_ptr<ZLVBuilding>(new ZLVBuilding(building));
}

ZLVBuilding::ZLVBuilding(std::shared_ptr<__ZLVBuilding> building) : _building(std::move(building)) {}

int32_t ZLVBuilding::internalIdentifier() const {
    return _building->getInternalIdentifier();
}

std::string ZLVBuilding::externalIdentifier() const {
    return _building->getExternalIdentifier();
}

std::string ZLVBuilding::title() const {
    return _building->getTitle();
}

std::shared_ptr<ZLVSite> ZLVBuilding::site() const {
    return ZLVSite::initWithSite(_building->getSite());
}

std::vector<std::shared_ptr<ZLVLevel>> ZLVBuilding::levels() const {
    std::vector<std::shared_ptr<ZLVLevel>> levels;
    for (const auto& level : _building->getLevels()) {
        // Empty level records are left out, so a position in the result can differ from the
        // position in the record.
        if (auto model = ZLVLevel::initWithLevel(level)) {
            levels.push_back(std::move(model));
        }
    }
    return levels;
}

std::shared_ptr<ZLVBoundingBox> ZLVBuilding::boundingBox() const {
    const auto [northEast, southWest] = _building->getBoundingBox();
    return ZLVBoundingBox::initWithNorthEast(ZLVCoordinate::fromGeoPoint(northEast),
                                             ZLVCoordinate::fromGeoPoint(southWest));
}

std::shared_ptr<ZLVGeoPolygon> ZLVBuilding::geometry() const {
    return ZLVGeoPolygon::initWithGeoPolygon(std::make_shared<__ZLVGeoPolygon>(_building->getGeometry()));
}

// The identity test has to come first: without a site the last test fails even for one and the
// same view.
bool ZLVBuilding::isEqual(const ZLVBuilding& other) const {
    if (this == &other) {
        return true;
    }
    if (internalIdentifier() != other.internalIdentifier()) {
        return false;
    }
    const auto mySite = site();
    const auto otherSite = other.site();
    return mySite && otherSite && mySite->isEqual(*otherSite);
}

size_t ZLVBuilding::hash() const {
    // Equal buildings have equal identifiers and sites of equal identifiers. A building without a site
    // equals only itself, so any value serves it.
    const auto mySite = site();
    // The site's hash is shifted so that it does not simply cancel an equal identifier hash:
    // hashes 5 and 5 give 5 ^ 10 = 15, not 0.
    return std::hash<int32_t>()(internalIdentifier()) ^ (mySite ? mySite->hash() << 1 : 0);
}

std::string ZLVBuilding::description() const {
    return ZLVModelText::format("Building Title: %s | Identifer: %d", title().c_str(), internalIdentifier());
}
