#pragma once

#include "platform/map/ZLVMapResourceLoader.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/map/ZLVMapTrackingMode.h"

#include <memory>

class ZLVConfigurationManagerInterface;
class ZLVMapView;
class ZLVMapViewCamera;
class ZLVSiteDetector;
class ZLVSiteGeometryManager;
class ZLVSiteManagerInterface;

// The public map: a view controller that owns the map view, its camera, and the site geometry and
// site detection that tell which sites the map shows. It keeps the mode in which the map follows the
// user (mapTrackingMode), which the camera reads on every frame.
//
// The facades it reads (configuration, sites) are the library's (Zelvor::shared()) unless given; either
// may be absent while the library is off. Made through create and held in a shared pointer; the
// camera, the detector and the geometry manager hold it (or its map view) weakly. Main thread only.
class ZLVMapViewController : public ZLVViewController {
public:
    static std::shared_ptr<ZLVMapViewController> create();
    static std::shared_ptr<ZLVMapViewController>
    create(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
           std::shared_ptr<ZLVSiteManagerInterface> siteManager,
           std::shared_ptr<ZLVMapResourceLoader> loader = nullptr);
    ~ZLVMapViewController() override;

    const std::shared_ptr<ZLVMapView>& mapView() const { return _mapView; }
    ZLVMapTrackingMode mapTrackingMode() const { return _mapTrackingMode; }
    void setMapTrackingMode(ZLVMapTrackingMode mode) { _mapTrackingMode = mode; }

    const std::shared_ptr<ZLVMapViewCamera>& camera() const { return _camera; }
    const std::shared_ptr<ZLVSiteGeometryManager>& siteGeometryManager() const {
        return _siteGeometryManager;
    }
    const std::shared_ptr<ZLVSiteDetector>& siteDetector() const { return _siteDetector; }

    const std::shared_ptr<ZLVConfigurationManagerInterface>& configurationManager() const {
        return _configurationManager;
    }
    const std::shared_ptr<ZLVSiteManagerInterface>& siteManager() const { return _siteManager; }

private:
    ZLVMapViewController(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                         std::shared_ptr<ZLVSiteManagerInterface> siteManager,
                         std::shared_ptr<ZLVMapResourceLoader> loader);
    void setUp();

    const std::shared_ptr<ZLVConfigurationManagerInterface> _configurationManager;
    const std::shared_ptr<ZLVSiteManagerInterface> _siteManager;
    const std::shared_ptr<ZLVMapView> _mapView;
    ZLVMapTrackingMode _mapTrackingMode = ZLVMapTrackingMode::noTracking;
    std::shared_ptr<ZLVMapViewCamera> _camera;
    std::shared_ptr<ZLVSiteGeometryManager> _siteGeometryManager;
    std::shared_ptr<ZLVSiteDetector> _siteDetector;
};
