#pragma once

#include "api/ZLVConfigurationManagerDelegate.h"
#include "api/ZLVSiteManagerDelegate.h"
#include "ui/map/Atomic.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>

class ZLVBuilding;
class ZLVConfigurationManagerInterface;
class ZLVMapView;
class ZLVMapViewBounds;
class ZLVSiteManagerInterface;

// The bounds of every site and building of the content, for site detection and for fitting the map to
// a building. Rebuilt whenever the site manager reports new content or the configuration changes; a
// site or building whose bounding box has an invalid corner has no bounds.
//
// Threads. The two listener calls arrive on the facades' notification queue, not the main thread: the
// reload builds both maps there and publishes them together as one immutable value with one atomic
// swap, so a reader on the main thread sees the old pair or the new one, never a map being changed.
// zoomLevelToFitBuilding runs on the main thread. Held in a shared pointer (the facades hold their
// listeners weakly); the map view is held weakly.
class ZLVSiteGeometryManager : public ZLVSiteManagerDelegate,
                               public ZLVConfigurationManagerDelegate,
                               public std::enable_shared_from_this<ZLVSiteGeometryManager> {
public:
    using BoundsMap = std::map<int32_t, std::shared_ptr<const ZLVMapViewBounds>>;
    struct Bounds {
        BoundsMap sites;     // by site internal identifier
        BoundsMap buildings; // by building internal identifier
    };

    // Registers with each facade present and loads the bounds.
    static std::shared_ptr<ZLVSiteGeometryManager>
    create(const std::shared_ptr<ZLVMapView>& mapView, std::shared_ptr<ZLVSiteManagerInterface> siteManager,
           std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager);
    ~ZLVSiteGeometryManager() override;
    ZLVSiteGeometryManager(const ZLVSiteGeometryManager&) = delete;
    ZLVSiteGeometryManager& operator=(const ZLVSiteGeometryManager&) = delete;

    // One consistent pair (never null).
    std::shared_ptr<const Bounds> bounds() const { return _bounds.get(); }
    BoundsMap sitesBounds() const { return bounds()->sites; }
    BoundsMap buildingsBounds() const { return bounds()->buildings; }

    // Reads the site manager's sites afresh and replaces both maps at once.
    void reload();
    void onSiteManagerDataChanged() override { reload(); }
    void onConfigurationManagerChangedConfiguration() override { reload(); }

    // The zoom level at which the building's bounds fill the map view; none without stored bounds, without
    // the map view, or when the map view has no size.
    std::optional<double> zoomLevelToFitBuilding(const ZLVBuilding& building) const;

private:
    ZLVSiteGeometryManager(const std::shared_ptr<ZLVMapView>& mapView,
                           std::shared_ptr<ZLVSiteManagerInterface> siteManager,
                           std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager);

    const std::weak_ptr<ZLVMapView> _mapView;
    const std::shared_ptr<ZLVSiteManagerInterface> _siteManager;
    const std::shared_ptr<ZLVConfigurationManagerInterface> _configurationManager;
    Atomic<std::shared_ptr<const Bounds>> _bounds{std::make_shared<const Bounds>()};
};
