#pragma once

#include <cstdint>
#include <memory>

#include "api/permissions/ZLVLocationAuthorizationHelperListener.h"
#include "api/permissions/ZLVPermission.h"

class ZLVLocationAuthorizationHelper;

// One of the two location authorisation permissions, "when in use" or "always"; both hold the
// helper's status (ZLVLocationManager::AuthorizationStatus), read from it at creation and updated by each
// of its notifications. A request asks the helper's location manager for its own kind.
class ZLVLocationAuthorizationPermission : public ZLVPermission<int32_t>,
                                           public ZLVLocationAuthorizationHelperListener {
public:
    static std::shared_ptr<ZLVLocationAuthorizationPermission>
    create(std::weak_ptr<ZLVPermissionManager> permissionManager,
           std::shared_ptr<ZLVLocationAuthorizationHelper> helper, bool forWhenInUse);

    bool forWhenInUse() const { return _forWhenInUse; }

    void request() override;
    void locationAuthorizationHelperDidUpdateStatus(ZLVLocationAuthorizationHelper& helper,
                                                    int32_t status) override;

private:
    ZLVLocationAuthorizationPermission(std::weak_ptr<ZLVPermissionManager> permissionManager,
                                       std::shared_ptr<ZLVLocationAuthorizationHelper> helper,
                                       bool forWhenInUse);

    const std::weak_ptr<ZLVLocationAuthorizationHelper> _helper;
    const bool _forWhenInUse;
};
