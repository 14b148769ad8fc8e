/*
 * Relays a graph change to the delegate, naming the site concerned but carrying no graph data.
 */
#include "api/managers/__ZLVGraphManagerListenerWrapper.h"

#include "api/ZLVGraphManagerDelegate.h"
#include "api/model/ZLVSite.h"

__ZLVGraphManagerListenerWrapper::__ZLVGraphManagerListenerWrapper(
    const std::shared_ptr<ZLVGraphManagerDelegate>& listener)
    : _listener(listener) {}

void __ZLVGraphManagerListenerWrapper::onGraphManagerChangedGraphForSite(std::shared_ptr<__ZLVSite> site) {
    // Holding the strong pointer for the whole method keeps the delegate alive through the query,
    // the conversion and the call.
    const auto listener = _listener.lock();
    if (!listener ||
        !listener->respondsTo(ZLVGraphManagerDelegate::Operation::GraphManagerChangedGraphForSite)) {
        return;
    }
    if (const auto model = ZLVSite::initWithSite(site)) {
        listener->onGraphManagerChangedGraphForSite(model);
    }
}
