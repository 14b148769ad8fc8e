#pragma once

#include <cstdint>
#include <memory>
#include <string>

class __ZLVSite;

// A building of a site; the site is held weakly (the site owns its buildings).
class __ZLVBuilding {
public:
    __ZLVBuilding(int32_t internalIdentifier, const std::string& externalIdentifier, const std::string& title,
                  const std::shared_ptr<__ZLVSite>& site)
        : _internalIdentifier(internalIdentifier), _externalIdentifier(externalIdentifier), _title(title), _site(site) {}

    // The engine's identifier of the building; -999999 when unset.
    int32_t getInternalIdentifier() const { return _internalIdentifier; }

private:
    int32_t _internalIdentifier;
    std::string _externalIdentifier; // given by the content's owner
    std::string _title;
    std::weak_ptr<__ZLVSite> _site;
};
