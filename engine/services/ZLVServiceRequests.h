#pragma once

class __ZLVNonVersionedRequests;

namespace ZLV {

// The data manager's request set for the reports of the service managers; null without a data manager
// or while the data manager does not lend one, so that a manager then only skips its upload. The data
// manager's complete type must be visible where this is instantiated.
template <typename DataManager> const __ZLVNonVersionedRequests* serviceRequestsOf(DataManager* dataManager) {
    if constexpr (requires { dataManager->getNonVersionedRequests(); }) {
        return dataManager != nullptr ? &dataManager->getNonVersionedRequests() : nullptr;
    } else {
        return nullptr;
    }
}

} // namespace ZLV
