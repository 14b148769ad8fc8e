#pragma once

#include <memory>

class ZLVConfigurationManagerInterface;
class ZLVGeofenceManagerInterface;
class ZLVPathManagerInterface;
class ZLVPoiManagerInterface;
class ZLVSiteManagerInterface;
class ZelvorDebug;

// What the debug tools (the joystick and its content lists) reach of the library: the configuration
// facade, the debug object and the content facades. Each may be absent, and every step that needs one
// is skipped then. The tools take the entry object's, read when they need them; a test hands in its
// own.
struct ZLVDebugFacades {
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager;
    std::shared_ptr<ZelvorDebug> debug;
    std::shared_ptr<ZLVSiteManagerInterface> siteManager;
    std::shared_ptr<ZLVGeofenceManagerInterface> geofenceManager;
    std::shared_ptr<ZLVPoiManagerInterface> poiManager;
    std::shared_ptr<ZLVPathManagerInterface> pathManager;

    // The entry object's now: the configuration facade and the debug object in every state, the content
    // facades only while the library is not Off (so that no "has not started" warning is written).
    static ZLVDebugFacades ofEntryObject();
};
