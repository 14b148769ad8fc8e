#pragma once

#include <memory>
#include <string>

#include "engine/core/__ZLVUuid.h"

class __ZLVPoiContainer;
class __ZLVSite;

// Listener of the POI manager: told when points of interest change or one was searched. Both callbacks
// have empty default bodies and reach the listener on the queue it registered with.
class __ZLVPoiManagerListener {
public:
    virtual ~__ZLVPoiManagerListener() = default;

    // New content arrived for the site: its points of interest were dropped, and reloaded unless loading
    // is lazy.
    virtual void onPoiManagerChangedPoisForSite(std::shared_ptr<__ZLVSite> site) { (void)site; }
    // A search or an identifier lookup took place. A search gives its result, the nil identifier and the
    // query; a lookup by feature identifier no container, that identifier and "<last>"; a lookup by
    // external identifier no container, the feature identifier found (nil when none) and the external
    // identifier asked for.
    virtual void onPoiManagerUpdatedSearchedPoi(std::shared_ptr<__ZLVPoiContainer> container, __ZLVUuid fid,
                                                std::string text) {
        (void)container;
        (void)fid;
        (void)text;
    }
};
