#include "api/model/ZLVSite.h"

#include <functional>
#include <utility>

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

std::string ZLVSite::title() const {
    return _site->getTitle();
}

bool ZLVSite::isEqual(const ZLVSite& other) const {
    return this == &other || internalIdentifier() == other.internalIdentifier();
}

size_t ZLVSite::hash() const {
    return std::hash<int32_t>()(internalIdentifier());
}

std::string ZLVSite::description() const {
    return "Title: " + title() + " | Identifer: " + std::to_string(internalIdentifier());
}
