#pragma once

#include <cstdint>
#include <memory>
#include <string>

class __ZLVSite;

// One building of a site. Held through shared pointers; it refers to its site only weakly.
class __ZLVBuilding {
public:
    // `internalIdentifier`: the engine's identifier of the building (-999999: unset).
    __ZLVBuilding(int32_t internalIdentifier, std::string externalIdentifier, std::string title,
                  const std::shared_ptr<__ZLVSite>& site);

    int32_t getInternalIdentifier() const { return _internalIdentifier; }

private:
    int32_t _internalIdentifier;
    std::string _externalIdentifier;
    std::string _title;
    std::weak_ptr<__ZLVSite> _site;
};
