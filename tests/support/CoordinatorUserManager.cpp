/*
 * Replaces the user manager's connectivity answer and request object with ones that use a given
 * network coordinator.
 */
#include "support/CoordinatorUserManager.h"

#include "engine/backend/__ZLVNetworkCoordinator.h"

// _coordinator is declared first and takes a copy; only after that may _requests take the argument
// by move.
CoordinatorUserManager::CoordinatorUserManager(std::shared_ptr<__ZLVNetworkCoordinator> coordinator,
                                               std::shared_ptr<__ZLVDataStorage> dataStorage)
    : __ZLVUserManager(nullptr, std::move(dataStorage), nullptr), _coordinator(coordinator),
      _requests(std::move(coordinator)) {}

bool CoordinatorUserManager::hasInternet() const {
    return _coordinator && _coordinator->hasInternet();
}

const __ZLVNonVersionedRequests* CoordinatorUserManager::getNonVersionedRequests() const {
    return &_requests;
}
