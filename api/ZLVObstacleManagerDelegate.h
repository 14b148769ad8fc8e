#pragma once

#include <memory>

class ZLVSite;

// What an application implements to hear that the obstacles of a site were replaced by newly downloaded
// content. The obstacle manager facade holds each delegate weakly: an application keeps its delegate
// alive for as long as it wants to be told. Called on the process-wide queue "ZLVGlobalDispatchQueue".
class ZLVObstacleManagerDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation { ObstacleManagerChangedObstaclesForSite };

    virtual ~ZLVObstacleManagerDelegate() = default;

    // Whether this delegate implements `operation`; asked before the site model is made for it. A
    // delegate that implements only some operations answers false for the others. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // Obstacles handed out before keep the old content: a delegate that shows them asks again.
    // Optional: the default does nothing.
    virtual void onObstacleManagerChangedObstaclesForSite(const std::shared_ptr<ZLVSite>& site) {
        (void)site;
    }
};
