/*
 * Puts the engine's graph manager behind the public interface: content queries go straight
 * through, and delegates go through the wrapper set, which registers them with that same manager.
 * initWithCpp rejects an empty manager, so _cpp is never empty here.
 */
#include "api/managers/ZLVGraphManager.h"

#include <utility>

#include "engine/core/__ZLVLogger.h"
#include "engine/routing/__ZLVGraphManager.h"

std::shared_ptr<ZLVGraphManager> ZLVGraphManager::initWithCpp(std::shared_ptr<__ZLVGraphManager> cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVGraphManager>(new ZLVGraphManager(std::move(cpp)));
}

ZLVGraphManager::ZLVGraphManager(std::shared_ptr<__ZLVGraphManager> cpp) : _cpp(std::move(cpp)) {}

void ZLVGraphManager::addListener(const std::shared_ptr<ZLVGraphManagerDelegate>& listener) {
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVGraphManager::removeListener(const std::shared_ptr<ZLVGraphManagerDelegate>& listener) {
    // Also unregisters wrappers whose listeners were released, even when this listener has none.
    _listenerWrappers.remove(*_cpp, listener);
}

bool ZLVGraphManager::hasContentForSite(int32_t siteInternalIdentifier) const {
    return _cpp->hasContentForSite(siteInternalIdentifier);
}
