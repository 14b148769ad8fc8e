#include "ui/screens/ZLVPathFindingViewController.h"

#include "api/managers/ZLVPathSession.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVView.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/map/ZLVMapViewMarker.h"
#include "ui/screens/ZLVPathFindingFooterViewController.h"
#include "ui/widget/ZLVDrawerViewController.h"

ZLVPathFindingViewController::ZLVPathFindingViewController(std::shared_ptr<ZLVMapViewMarker> destination,
                                                           std::shared_ptr<ZLVPathSession> pathSession,
                                                           bool showsRouteHeader)
    : _destination(std::move(destination)), _pathSession(std::move(pathSession)),
      _headerViewController(showsRouteHeader ? std::make_shared<ZLVViewController>() : nullptr),
      _footerViewController(std::make_shared<ZLVPathFindingFooterViewController>(_destination)) {}

void ZLVPathFindingViewController::installInParent(ZLVViewController& parent, ZLVView& containerView) {
    const auto self = std::static_pointer_cast<ZLVViewController>(shared_from_this());
    parent.addChildViewController(self);
    const auto screenView = view();
    screenView->setTranslatesAutoresizingMaskIntoConstraints(false);
    containerView.addSubview(screenView);
    ZLVViewZelvor::zlv_addContraintsToSuperviewWithInsets(*screenView, {}, false);
    didMoveToParentViewController(&parent);

    if (_headerViewController) {
        addChildViewController(_headerViewController);
        const auto headerView = _headerViewController->view();
        headerView->setTranslatesAutoresizingMaskIntoConstraints(false);
        screenView->addSubview(headerView);
        ZLVLayoutConstraint::activateConstraints(
            {headerView->topAnchor().constraintEqualToAnchor(screenView->topAnchor()),
             headerView->leadingAnchor().constraintEqualToAnchor(screenView->leadingAnchor()),
             headerView->trailingAnchor().constraintEqualToAnchor(screenView->trailingAnchor()),
             headerView->heightAnchor().constraintEqualToConstant(kHeaderHeight)});
        _headerViewController->didMoveToParentViewController(this);
    }

    _footerDrawer = std::make_shared<ZLVDrawerViewController>();
    _footerDrawer->embedChild(_footerViewController);
    _footerDrawer->setIsDraggingEnabled(false);
    _footerDrawer->addToParent(*this, true);
}

void ZLVPathFindingViewController::removeHeader() {
    if (!_headerViewController || _headerViewController->parentViewController() == nullptr) {
        return;
    }
    _headerViewController->willMoveToParentViewController(nullptr);
    _headerViewController->view()->removeFromSuperview();
    _headerViewController->removeFromParentViewController();
}
