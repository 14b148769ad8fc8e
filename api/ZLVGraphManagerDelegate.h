#pragma once

#include <memory>

class ZLVSite;

// What an application implements to hear that the navigation graph of a site was replaced by newly
// downloaded content. The graph manager facade holds each delegate weakly: an application keeps its
// delegate alive for as long as it wants to be told. Called on the process-wide queue
// "ZLVGlobalDispatchQueue".
class ZLVGraphManagerDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation { GraphManagerChangedGraphForSite };

    virtual ~ZLVGraphManagerDelegate() = default;

    // Whether this delegate implements `operation`; asked before the site model is made for it. A
    // delegate that implements only some operations answers false for the others. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // Routes of the site may now take other ways. Optional: the default does nothing.
    virtual void onGraphManagerChangedGraphForSite(const std::shared_ptr<ZLVSite>& site) { (void)site; }
};
