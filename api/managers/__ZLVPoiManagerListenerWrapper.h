#pragma once

#include <memory>
#include <string>

#include "engine/poi/__ZLVPoiManagerListener.h"

class ZLVPoiManagerDelegate;

// Forwards the POI manager's content changes to an application's delegate, which it holds weakly, with
// the site as the application's site model. The manager's search and lookup announcements are kept from
// the application. Once the application releases the delegate, events are passed over silently.
class __ZLVPoiManagerListenerWrapper : public __ZLVPoiManagerListener {
public:
    explicit __ZLVPoiManagerListenerWrapper(const std::shared_ptr<ZLVPoiManagerDelegate>& listener);

    // The delegate; empty once it is gone. Lets the facade find the wrapper of a delegate it removes.
    std::shared_ptr<ZLVPoiManagerDelegate> getListener() const { return _listener.lock(); }

    // Calls the delegate only when it still exists, implements the operation (asked before the site
    // model is made) and the site model could be made.
    void onPoiManagerChangedPoisForSite(std::shared_ptr<__ZLVSite> site) override;
    // Nothing: searches and lookups are the engine's own business (analytics).
    void onPoiManagerUpdatedSearchedPoi(std::shared_ptr<__ZLVPoiContainer> container, __ZLVUuid fid,
                                        std::string text) override;

private:
    std::weak_ptr<ZLVPoiManagerDelegate> _listener;
};
