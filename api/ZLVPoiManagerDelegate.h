#pragma once

#include <memory>

class ZLVSite;

// What an application implements to hear that the points of interest of a site were replaced by new
// content. The POI manager facade holds each delegate weakly: an application keeps its delegate alive for
// as long as it wants to be told. Called on the process-wide queue "ZLVGlobalDispatchQueue"; searches and
// lookups are never announced here.
class ZLVPoiManagerDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation { PoiManagerChangedPoisForSite };

    virtual ~ZLVPoiManagerDelegate() = default;

    // Whether this delegate implements `operation`; asked before the site model is made for it. A
    // delegate that implements only some operations answers false for the others. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // A new query now answers from the new content. Optional: the default does nothing.
    virtual void onPoiManagerChangedPoisForSite(const std::shared_ptr<ZLVSite>& site) { (void)site; }
};
