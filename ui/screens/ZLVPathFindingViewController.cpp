#include "ui/screens/ZLVPathFindingViewController.h"

#include "api/managers/ZLVPathSession.h"
#include "ui/map/ZLVMapViewMarker.h"
#include "ui/screens/ZLVPathFindingFooterViewController.h"

ZLVPathFindingViewController::ZLVPathFindingViewController(std::shared_ptr<ZLVMapViewMarker> destination,
                                                           std::shared_ptr<ZLVPathSession> pathSession,
                                                           bool showsRouteHeader)
    : _destination(std::move(destination)), _pathSession(std::move(pathSession)),
      _headerViewController(showsRouteHeader ? std::make_shared<ZLVViewController>() : nullptr),
      _footerViewController(std::make_shared<ZLVPathFindingFooterViewController>(_destination)) {}
