#pragma once

#include <memory>

#include "engine/services/__ZLVAppStateManagerListener.h"

class ZLVAppStateManagerDelegate;

// Forwards the app-state manager's state changes to a public delegate, which it holds weakly, as the
// public state (ZLVAppStateConverter). The performance mode that travels with each change is the
// engine's own business and is not passed on. Once the delegate is gone, changes are passed over.
class __ZLVAppStateManagerListenerWrapper : public __ZLVAppStateManagerListener {
public:
    explicit __ZLVAppStateManagerListenerWrapper(const std::shared_ptr<ZLVAppStateManagerDelegate>& listener);

    // The delegate; empty once it is gone.
    std::shared_ptr<ZLVAppStateManagerDelegate> getListener() const { return _listener.lock(); }

    void onAppStateManagerChangedState(__ZLVAppState appState, __ZLVPerformanceMode performanceMode) override;

private:
    std::weak_ptr<ZLVAppStateManagerDelegate> _listener;
};
