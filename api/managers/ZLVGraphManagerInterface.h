#pragma once

#include <cstdint>
#include <memory>

class ZLVGraphManagerDelegate;

// What the application and the screens hold of the graph manager facade: listeners and whether routes
// can be worked out on a site.
class ZLVGraphManagerInterface {
public:
    virtual ~ZLVGraphManagerInterface() = default;

    virtual void addListener(const std::shared_ptr<ZLVGraphManagerDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVGraphManagerDelegate>& listener) = 0;
    virtual bool hasContentForSite(int32_t siteInternalIdentifier) const = 0;
};
