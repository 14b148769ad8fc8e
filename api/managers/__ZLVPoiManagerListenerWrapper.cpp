/*
 * Relays a change of a site's POIs to the delegate and swallows the search event.
 */
#include "api/managers/__ZLVPoiManagerListenerWrapper.h"

#include "api/ZLVPoiManagerDelegate.h"
#include "api/model/ZLVSite.h"

__ZLVPoiManagerListenerWrapper::__ZLVPoiManagerListenerWrapper(
    const std::shared_ptr<ZLVPoiManagerDelegate>& listener)
    : _listener(listener) {}

void __ZLVPoiManagerListenerWrapper::onPoiManagerChangedPoisForSite(std::shared_ptr<__ZLVSite> site) {
    const auto listener = _listener.lock();
    if (!listener || !listener->respondsTo(ZLVPoiManagerDelegate::Operation::PoiManagerChangedPoisForSite)) {
        return;
    }
    // The test keeps a null site from reaching the delegate; the event is then dropped.
    if (const auto model = ZLVSite::initWithSite(site)) {
        listener->onPoiManagerChangedPoisForSite(model);
    }
}

// The casts to void only mark the parameters as unused; the delegate is not even asked whether it
// responds.
void __ZLVPoiManagerListenerWrapper::onPoiManagerUpdatedSearchedPoi(
    std::shared_ptr<__ZLVPoiContainer> container, __ZLVUuid fid, std::string text) {
    (void)container;
    (void)fid;
    (void)text;
}
