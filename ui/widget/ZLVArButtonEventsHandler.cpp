/*
 * Turns a tap on the AR button into a popup, a camera request or the AR screen. arButtonDidTap()
 * checks the widget, AR readiness, the permission manager and the camera status, in that order.
 * When the camera was never asked for, the path pauses and resumes in
 * permissionManagerDidUpdateCameraAuthorizationStatus(), with _shouldPresentArOnPermissionGranted
 * carrying the tap's intent across the wait.
 */
#include "ui/widget/ZLVArButtonEventsHandler.h"

#include "api/ZLVMainQueueDispatch.h"
#include "api/Zelvor.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "ar/view/ZLVARViewController.h"
#include "platform/camera/ZLVCaptureDevice.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVApplication.h"
#include "platform/ui/views/ZLVWindow.h"
#include "ui/categories/ZLVWindowZelvor.h"
#include "ui/kit/ZLVViewControllerPopup.h"

namespace {

// The view controller the user sees in the key window; none without a key window.
std::shared_ptr<ZLVViewController> visibleViewController() {
    const auto window = ZLVApplication::shared().keyWindow();
    return window ? ZLVWindowZelvor::zlv_visibleViewController(*window) : nullptr;
}

} // namespace

ZLVArButtonEventsHandler::ZLVArButtonEventsHandler(const std::weak_ptr<ZLVMapWidgetViewController>& mapWidget,
                                                   bool shouldPresentArOnPermissionGranted)
    : ZLVBaseEventsHandler(mapWidget),
      _shouldPresentArOnPermissionGranted(shouldPresentArOnPermissionGranted) {}

void ZLVArButtonEventsHandler::arButtonDidTap(ZLVArButton& button, bool isArReady) {
    (void)button;
    if (!mapWidget()) {
        return;
    }
    // Readiness comes before the camera status, so the user is not asked for the camera while AR
    // is not ready.
    if (!isArReady) {
        handleTapOnArNotReady();
        return;
    }
    const auto permissions = Zelvor::shared()->permissionManager();
    if (!permissions) {
        return;
    }
    switch (permissions->cameraAuthorizationStatus()) {
    case ZLVCaptureDevice::notDetermined: {
        // Set before the request, so that an answer finds the tap recorded however soon it comes.
        // On the main thread the block below runs at once, which puts the handler among the
        // listeners before the request is made.
        _shouldPresentArOnPermissionGranted = true;
        ZLVDispatchAsyncOnMainQueue(
            [weakManager = std::weak_ptr(permissions), weakSelf = std::weak_ptr(shared_from_this())] {
                const auto manager = weakManager.lock();
                const auto self = weakSelf.lock();
                if (manager && self) {
                    manager->addListener(std::static_pointer_cast<ZLVArButtonEventsHandler>(self));
                }
            });
        permissions->requestCameraAuthorizationPermission();
        return;
    }
    case ZLVCaptureDevice::authorized:
        handleTapOnArReady();
        return;
    default:
        if (const auto host = visibleViewController()) {
            ZLVViewControllerPopup::showPredefinedPopup(*host, ZLVPredefinedPopup::arNoCameraPermission,
                                                        ZLVPredefinedPopup::openSettings);
        }
        return;
    }
}

void ZLVArButtonEventsHandler::handleTapOnArNotReady() {
    if (const auto host = visibleViewController()) {
        ZLVViewControllerPopup::showPredefinedPopup(*host, ZLVPredefinedPopup::arNotReady);
    }
}

void ZLVArButtonEventsHandler::handleTapOnArReady() {
    // Looked up at presentation time, since after a permission wait the visible controller may
    // differ from the one at the tap.
    const auto host = visibleViewController();
    if (!host) {
        return;
    }
    auto ar = std::make_shared<ZLVARViewController>();
    ar->setModalPresentationStyle(ZLVModalPresentationStyle::fullScreen);
    host->presentViewController(std::move(ar), true);
}

void ZLVArButtonEventsHandler::permissionManagerDidUpdateCameraAuthorizationStatus(
    ZLVPermissionManager& manager, int64_t status, int64_t oldStatus) {
    (void)manager;
    (void)oldStatus;
    if (status == ZLVCaptureDevice::authorized && _shouldPresentArOnPermissionGranted) {
        ZLVDispatchAsyncOnMainQueue([weakSelf = std::weak_ptr(shared_from_this())] {
            if (const auto self = weakSelf.lock()) {
                std::static_pointer_cast<ZLVArButtonEventsHandler>(self)->handleTapOnArReady();
            }
        });
    }
    // Cleared whatever the answer. The block above does not read the flag, so clearing it cancels
    // no queued presentation: a tap sets it to true, a grant queues handleTapOnArReady(), and the
    // next change finds false.
    _shouldPresentArOnPermissionGranted = false;
}
