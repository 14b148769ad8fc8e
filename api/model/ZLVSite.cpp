#include "api/model/ZLVSite.h"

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
