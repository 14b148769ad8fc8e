#include "ui/kit/ZLVDebugFacades.h"

#include "api/Zelvor.h"
#include "api/ZelvorDebug.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVGeofenceManager.h"
#include "api/managers/ZLVPathManager.h"
#include "api/managers/ZLVPoiManager.h"
#include "api/managers/ZLVSiteManager.h"

ZLVDebugFacades ZLVDebugFacades::ofEntryObject() {
    const auto entry = Zelvor::shared();
    ZLVDebugFacades facades;
    facades.configurationManager = entry->configurationManager();
    facades.debug = entry->zelvorDebug();
    if (entry->state() != ZelvorStateOff) {
        facades.siteManager = entry->siteManager();
        facades.geofenceManager = entry->geofenceManager();
        facades.poiManager = entry->poiManager();
        facades.pathManager = entry->pathManager();
    }
    return facades;
}
