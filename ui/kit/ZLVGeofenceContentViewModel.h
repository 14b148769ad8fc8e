#pragma once

#include "ui/kit/ZLVContentViewModel.h"
#include "ui/kit/ZLVDebugFacades.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

class ZLVGeofence;
class ZLVSite;

// The debug list of the geofences a site can trigger: every global geofence, then the site's level
// geofences, each as two rows, Enter then Exit. A tap hands the geofence and the direction to the
// joystick, which simulates the crossing; the list stays open for further crossings. Main thread only;
// made in a shared pointer.
class ZLVGeofenceContentViewModel : public ZLVContentViewModel,
                                    public std::enable_shared_from_this<ZLVGeofenceContentViewModel> {
public:
    using GeofenceTapHandler =
        std::function<void(const std::shared_ptr<ZLVGeofence>& geofence, bool isEntry)>;

    static std::shared_ptr<ZLVGeofenceContentViewModel> initWithSite(std::shared_ptr<ZLVSite> site);
    static std::shared_ptr<ZLVGeofenceContentViewModel> initWithSite(std::shared_ptr<ZLVSite> site,
                                                                     ZLVDebugFacades facades);
    // Use initWithSite; public for std::make_shared.
    ZLVGeofenceContentViewModel(std::shared_ptr<ZLVSite> site, ZLVDebugFacades facades);

    const std::shared_ptr<ZLVSite>& site() const { return _site; }
    const GeofenceTapHandler& globalGeofenceTapHandler() const { return _globalGeofenceTapHandler; }
    void setGlobalGeofenceTapHandler(GeofenceTapHandler handler) {
        _globalGeofenceTapHandler = std::move(handler);
    }
    const GeofenceTapHandler& levelGeofenceTapHandler() const { return _levelGeofenceTapHandler; }
    void setLevelGeofenceTapHandler(GeofenceTapHandler handler) {
        _levelGeofenceTapHandler = std::move(handler);
    }
    // Read from the geofence facade on first use and kept; empty without one.
    const std::vector<std::shared_ptr<ZLVGeofence>>& globalGeofences();
    const std::vector<std::shared_ptr<ZLVGeofence>>& levelGeofences();

    std::string title() const override { return "Geofences"; }
    const std::vector<ZLVContentItem>& items() override;
    std::string tableAccessibilityIdentifier() const override { return "geofence-table"; }
    ItemTapHandler itemTapHandler() override;

private:
    void tap(size_t row);

    const std::shared_ptr<ZLVSite> _site;
    const ZLVDebugFacades _facades;
    std::optional<std::vector<std::shared_ptr<ZLVGeofence>>> _globalGeofences;
    std::optional<std::vector<std::shared_ptr<ZLVGeofence>>> _levelGeofences;
    std::optional<std::vector<ZLVContentItem>> _items;
    GeofenceTapHandler _globalGeofenceTapHandler;
    GeofenceTapHandler _levelGeofenceTapHandler;
};
