#pragma once

// Listener of the graph manager: told when a site's graph changes.
class __ZLVGraphManagerListener {
public:
    virtual ~__ZLVGraphManagerListener() = default;
};
