#pragma once

#include <string>

// Receives the portal change controller's one diagnostic line per check (the debug overlay), on the
// main thread.
class ZLVARPortalChangeDebugDelegate {
public:
    virtual ~ZLVARPortalChangeDebugDelegate() = default;

    // A line such as "No PC", "PC D:15 BD:8" or "PC Cancelled D:26 > 25".
    virtual void portalChangeControllerDidReport(const std::string& text) = 0;
};
