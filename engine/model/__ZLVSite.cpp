#include "engine/model/__ZLVSite.h"

#include <utility>

__ZLVSite::__ZLVSite(int32_t internalIdentifier, std::string externalIdentifier, std::string title)
    : _internalIdentifier(internalIdentifier), _externalIdentifier(std::move(externalIdentifier)),
      _title(std::move(title)) {}

void __ZLVSite::addBuilding(const std::shared_ptr<__ZLVBuilding>& building) {
    _buildings.push_back(building);
}
