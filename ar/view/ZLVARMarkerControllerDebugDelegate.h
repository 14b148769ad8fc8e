#pragma once

#include <string>

class ZLVARMarkerController;

// The debug tools' view of the sign controllers: every check's outcome as a line of text ("YES(9m)",
// "Add", "No Portals"...), on the main thread. The tools tell the controllers apart by their class.
class ZLVARMarkerControllerDebugDelegate {
public:
    virtual ~ZLVARMarkerControllerDebugDelegate() = default;

    virtual void markerControllerDidReport(ZLVARMarkerController& controller, const std::string& line) = 0;
};
