#pragma once

// What an application implements to hear that the engine's index of sites, buildings and levels was
// rebuilt. The site manager facade holds each delegate weakly: an application keeps its delegate alive
// for as long as it wants to be told. Called on the process-wide queue "ZLVGlobalDispatchQueue".
class ZLVSiteManagerDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation { SiteManagerDataChanged };

    virtual ~ZLVSiteManagerDelegate() = default;

    // Whether this delegate implements `operation`; asked before anything is prepared for it. A delegate
    // that implements only some operations answers false for the others. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // Sites, buildings or levels may have changed: a delegate that shows them asks for them again.
    // Optional: the default does nothing.
    virtual void onSiteManagerDataChanged() {}
};
