#pragma once

#include <cstdint>
#include <string>

// A site of the content: the place that holds buildings.
class __ZLVSite {
public:
    __ZLVSite(int32_t internalIdentifier, const std::string& externalIdentifier, const std::string& title)
        : _internalIdentifier(internalIdentifier), _externalIdentifier(externalIdentifier), _title(title) {}

    // The engine's identifier of the site; -999999 when unset.
    int32_t getInternalIdentifier() const { return _internalIdentifier; }

private:
    int32_t _internalIdentifier;
    std::string _externalIdentifier; // given by the content's owner
    std::string _title;
};
