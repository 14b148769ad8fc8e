#pragma once

// Listener type of the maintenance manager, which advertises nothing.
class __ZLVMaintenanceManagerListener {
public:
    virtual ~__ZLVMaintenanceManagerListener() = default;
};
