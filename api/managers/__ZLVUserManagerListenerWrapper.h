#pragma once

#include <memory>
#include <string>

#include "engine/backend/__ZLVUserManagerListener.h"

class ZLVUserConverter;
class ZLVUserManagerDelegate;

// Forwards the user manager's events to an application's delegate. Holds the delegate and the session
// converter weakly: once either is gone, events are passed over silently, as are the events of an
// operation the delegate does not implement (nothing is converted for them). Runs on whichever queue it was
// registered with; keeps no state of its own besides the two references.
class __ZLVUserManagerListenerWrapper : public __ZLVUserManagerListener {
public:
    __ZLVUserManagerListenerWrapper(const std::shared_ptr<ZLVUserManagerDelegate>& listener,
                                    const std::shared_ptr<ZLVUserConverter>& converter);

    // The wrapped delegate; empty once it is gone.
    std::shared_ptr<ZLVUserManagerDelegate> getListener() const { return _listener.lock(); }

    // A session that converts to nothing (an empty one) is not reported.
    void onUserManagerSessionUpdated(std::shared_ptr<__ZLVUserSession> session) override;
    void onUserManagerPreferredLanguageUpdated(const std::string& language) override;

private:
    std::weak_ptr<ZLVUserManagerDelegate> _listener;
    std::weak_ptr<ZLVUserConverter> _converter;
};
