#include "api/model/ZLVSite.h"

#include <functional>
#include <utility>

#include "api/model/ZLVBoundingBox.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVModelText.h"
#include "engine/model/__ZLVBuilding.h"
#include "engine/model/__ZLVSite.h"

std::shared_ptr<ZLVSite> ZLVSite::initWithSite(const std::shared_ptr<__ZLVSite>& site) {
    if (!site) {
        return nullptr;
    }
    return std::shared_ptr<ZLVSite>(new ZLVSite(site));
}

ZLVSite::ZLVSite(std::shared_ptr<__ZLVSite> site) : _site(std::move(site)) {}

int32_t ZLVSite::internalIdentifier() const {
    return _site->getInternalIdentifier();
}

std::string ZLVSite::externalIdentifier() const {
    return _site->getExternalIdentifier();
}

std::string ZLVSite::title() const {
    return _site->getTitle();
}

std::vector<std::shared_ptr<ZLVBuilding>> ZLVSite::buildings() const {
    std::vector<std::shared_ptr<ZLVBuilding>> buildings;
    for (const auto& building : _site->getBuildings()) {
        if (auto model = ZLVBuilding::initWithBuilding(building)) {
            buildings.push_back(std::move(model));
        }
    }
    return buildings;
}

std::shared_ptr<ZLVBoundingBox> ZLVSite::boundingBox() const {
    const auto [northEast, southWest] = _site->getBoundingBox();
    return ZLVBoundingBox::initWithNorthEast(ZLVCoordinate::fromGeoPoint(northEast),
                                             ZLVCoordinate::fromGeoPoint(southWest));
}

bool ZLVSite::isEqual(const ZLVSite& other) const {
    return this == &other || internalIdentifier() == other.internalIdentifier();
}

size_t ZLVSite::hash() const {
    return std::hash<int32_t>()(internalIdentifier());
}

std::string ZLVSite::description() const {
    return ZLVModelText::format("Title: %s | Identifer: %d", title().c_str(), internalIdentifier());
}
