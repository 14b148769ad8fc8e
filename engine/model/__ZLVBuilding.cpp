#include "engine/model/__ZLVBuilding.h"

#include <utility>

__ZLVBuilding::__ZLVBuilding(int32_t internalIdentifier, std::string externalIdentifier, std::string title,
                             const std::shared_ptr<__ZLVSite>& site)
    : _internalIdentifier(internalIdentifier), _externalIdentifier(std::move(externalIdentifier)),
      _title(std::move(title)), _site(site) {}
