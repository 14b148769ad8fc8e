#pragma once

#include <cstdint>
#include <memory>

#include "api/ZLVPositioningTypes.h"

class ZLVDataManagerDelegate;

// What the application and the screens hold of the data manager facade: listeners and the content cycle.
// `loadDataForSite` respects the cache policy.
class ZLVDataManagerInterface {
public:
    // The site identifier of the global content (configuration, beacons, codecs, the list of sites,
    // geofences, feature types): loadDataForSite(kGlobalContentSite) loads it, and its events name a
    // site with this internal identifier and an empty title. The unset identifier.
    static constexpr int32_t kGlobalContentSite = ZLVPositioningTypes::invalidSite();

    virtual ~ZLVDataManagerInterface() = default;

    virtual void addListener(const std::shared_ptr<ZLVDataManagerDelegate>& listener) = 0;
    virtual void removeListener(const std::shared_ptr<ZLVDataManagerDelegate>& listener) = 0;
    void loadDataForSite(int32_t siteInternalIdentifier) { loadDataForSite(siteInternalIdentifier, true); }
    virtual void loadDataForSite(int32_t siteInternalIdentifier, bool shouldRespectCachePolicy) = 0;
    virtual void waitUntilDone() = 0;
    virtual bool isRunning() = 0;
    virtual bool isContentReadyForSite(int32_t siteInternalIdentifier) const = 0;
};
