/*
 * Runs an action at once or after the camera has been granted, and shows a popup when it is
 * already refused. Only the undecided case needs an object: run creates a flow, registers it as a
 * listener and then asks, and the manager's status callback finishes it. Between those two points
 * the flow owns itself.
 */
#include "ar/view/ZLVARCameraPermissionFlow.h"

#include <utility>

#include "api/ZLVMainQueueDispatch.h"
#include "api/Zelvor.h"
#include "api/permissions/ZLVPermissionManager.h"
#include "platform/camera/ZLVCaptureDevice.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/views/ZLVApplication.h"
#include "platform/ui/views/ZLVWindow.h"
#include "ui/categories/ZLVWindowZelvor.h"
#include "ui/kit/ZLVViewControllerPopup.h"

void ZLVARCameraPermissionFlow::run(std::function<void()> open) {
    const auto permissions = Zelvor::shared()->permissionManager();
    if (!permissions) {
        return;
    }
    switch (permissions->cameraAuthorizationStatus()) {
    case ZLVCaptureDevice::notDetermined: {
        // The constructor is private, which make_shared cannot reach, hence the plain new.
        const auto flow =
            std::shared_ptr<ZLVARCameraPermissionFlow>(new ZLVARCameraPermissionFlow(std::move(open)));
        // Set, like the listener, before the request, so an answer that arrives during the request
        // already finds the flow waiting.
        flow->_waiting = flow;
        permissions->addListener(flow);
        permissions->requestCameraAuthorizationPermission();
        return;
    }
    case ZLVCaptureDevice::authorized:
        open();
        return;
    default: {
        // With no key window or no visible controller there is nothing to present on, and the call
        // ends silently.
        const auto window = ZLVApplication::shared().keyWindow();
        if (const auto host = window ? ZLVWindowZelvor::zlv_visibleViewController(*window) : nullptr) {
            ZLVViewControllerPopup::showPredefinedPopup(*host, ZLVPredefinedPopup::arNoCameraPermission,
                                                        ZLVPredefinedPopup::openSettings);
        }
        return;
    }
    }
}

void ZLVARCameraPermissionFlow::permissionManagerDidUpdateCameraAuthorizationStatus(
    ZLVPermissionManager& manager, int64_t status, int64_t oldStatus) {
    (void)oldStatus;
    // Emptying the member breaks the self-reference, while the local copy keeps the flow alive
    // through this call. A second status change before the queued removal has run finds null and
    // returns.
    const auto self = std::exchange(_waiting, nullptr);
    if (!self) {
        return;
    }
    // Not removed from inside the manager's own call to its listeners.
    ZLVDispatchAsyncOnMainQueue([self, weakManager = std::weak_ptr(manager.shared_from_this())] {
        if (const auto manager = weakManager.lock()) {
            manager->removeListener(self);
        }
    });
    if (status == ZLVCaptureDevice::authorized) {
        ZLVDispatchAsyncOnMainQueue(_open);
    }
}
