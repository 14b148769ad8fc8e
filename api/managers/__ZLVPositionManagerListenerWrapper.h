#pragma once

#include <memory>

#include "engine/positioning/__ZLVPositionManagerListener.h"

class ZLVPositionManagerDelegate;

// Tells an application's position delegate what the engine's position manager announces, as public
// objects. Holds the delegate weakly: once it is released, or for an operation it does not implement,
// the event is passed over without converting anything. No debug event reaches this wrapper: the engine
// sends those only to the debug wrapper (__ZLVPositionManagerDebugListenerWrapper).
class __ZLVPositionManagerListenerWrapper : public __ZLVPositionManagerListener {
public:
    explicit __ZLVPositionManagerListenerWrapper(const std::shared_ptr<ZLVPositionManagerDelegate>& listener);

    // The wrapper a delegate needs: the debug one for a ZLVPositionManagerDebugDelegate, else this one.
    static std::shared_ptr<__ZLVPositionManagerListenerWrapper>
    make(const std::shared_ptr<ZLVPositionManagerDelegate>& listener);

    // The delegate; empty once it is gone. Lets the facade find the wrapper of a delegate it removes.
    std::shared_ptr<ZLVPositionManagerDelegate> getListener() const { return _listener.lock(); }

    void onPositionManagerCalculatedLocation(const __ZLVCalculatedLocation& location) override;
    void onPositionManagerPositioningServiceStateChanged(__ZLVPositioningServiceState state) override;
    void onPositionManagerDetectedPositionLevelChange(std::shared_ptr<__ZLVLevel> level) override;
    void onPositionManagerPositionIsFading() override;
    void onPositionManagerPositionIsLost() override;

private:
    std::weak_ptr<ZLVPositionManagerDelegate> _listener;
};
