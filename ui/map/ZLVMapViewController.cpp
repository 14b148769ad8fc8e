#include "ui/map/ZLVMapViewController.h"

#include "api/Zelvor.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/managers/ZLVSiteManager.h"
#include "ui/map/ZLVMapView.h"
#include "ui/map/ZLVMapViewCamera.h"
#include "ui/map/ZLVSiteDetector.h"
#include "ui/map/ZLVSiteGeometryManager.h"

std::shared_ptr<ZLVMapViewController> ZLVMapViewController::create() {
    const auto library = Zelvor::shared();
    return create(library->configurationManager(), library->siteManager());
}

std::shared_ptr<ZLVMapViewController>
ZLVMapViewController::create(std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
                             std::shared_ptr<ZLVSiteManagerInterface> siteManager,
                             std::shared_ptr<ZLVMapResourceLoader> loader) {
    std::shared_ptr<ZLVMapViewController> controller(
        new ZLVMapViewController(std::move(configurationManager), std::move(siteManager), std::move(loader)));
    controller->setUp();
    return controller;
}

ZLVMapViewController::ZLVMapViewController(
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager,
    std::shared_ptr<ZLVSiteManagerInterface> siteManager, std::shared_ptr<ZLVMapResourceLoader> loader)
    : _configurationManager(configurationManager), _siteManager(std::move(siteManager)),
      _mapView(ZLVMapView::create({}, std::move(configurationManager), std::move(loader))) {}

ZLVMapViewController::~ZLVMapViewController() = default;

void ZLVMapViewController::setUp() {
    const auto self = std::static_pointer_cast<ZLVMapViewController>(shared_from_this());
    _siteGeometryManager = ZLVSiteGeometryManager::create(_mapView, _siteManager, _configurationManager);
    _camera = ZLVMapViewCamera::create(self);
    _siteDetector = std::make_shared<ZLVSiteDetector>(self);
}
