#pragma once

#include <memory>

#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "engine/backend/__ZLVUserManager.h"

class __ZLVNetworkCoordinator;

// The engine's user manager whose connectivity answer and login exchange come straight from a network
// coordinator, as the data manager lends them: lets a test run the whole login against the loopback
// backend without a data manager. Everything else is the real manager's.
class CoordinatorUserManager : public __ZLVUserManager {
public:
    CoordinatorUserManager(std::shared_ptr<__ZLVNetworkCoordinator> coordinator,
                           std::shared_ptr<__ZLVDataStorage> dataStorage);

protected:
    bool hasInternet() const override;
    const __ZLVNonVersionedRequests* getNonVersionedRequests() const override;

private:
    std::shared_ptr<__ZLVNetworkCoordinator> _coordinator;
    __ZLVNonVersionedRequests _requests;
};
