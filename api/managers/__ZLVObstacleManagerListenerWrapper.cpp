/*
 * Relays an obstacle change to the delegate, naming the site concerned but carrying no obstacles.
 */
#include "api/managers/__ZLVObstacleManagerListenerWrapper.h"

#include "api/ZLVObstacleManagerDelegate.h"
#include "api/model/ZLVSite.h"

__ZLVObstacleManagerListenerWrapper::__ZLVObstacleManagerListenerWrapper(
    const std::shared_ptr<ZLVObstacleManagerDelegate>& listener)
    : _listener(listener) {}

void __ZLVObstacleManagerListenerWrapper::onObstacleManagerChangedObstaclesForSite(
    std::shared_ptr<__ZLVSite> site) {
    // The strong pointer is held to the end of the method, so the delegate cannot vanish between
    // answering respondsTo and being called.
    const auto listener = _listener.lock();
    if (!listener || !listener->respondsTo(
                         ZLVObstacleManagerDelegate::Operation::ObstacleManagerChangedObstaclesForSite)) {
        return;
    }
    if (const auto model = ZLVSite::initWithSite(site)) {
        listener->onObstacleManagerChangedObstaclesForSite(model);
    }
}
