/*
 * Turns the engine's data-changed event into the delegate's own call; locking the weak reference
 * first keeps the delegate alive until that call has returned.
 */
#include "api/managers/__ZLVSiteBuildingManagerListenerWrapper.h"

#include "api/ZLVSiteManagerDelegate.h"

__ZLVSiteBuildingManagerListenerWrapper::__ZLVSiteBuildingManagerListenerWrapper(
    const std::shared_ptr<ZLVSiteManagerDelegate>& listener)
    : _listener(listener) {}

void __ZLVSiteBuildingManagerListenerWrapper::onSiteBuildingManagerDataChanged() {
    const auto listener = _listener.lock();
    if (listener && listener->respondsTo(ZLVSiteManagerDelegate::Operation::SiteManagerDataChanged)) {
        listener->onSiteManagerDataChanged();
    }
}
