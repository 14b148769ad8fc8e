#pragma once

#include "api/permissions/ZLVPermissionManagerListener.h"
#include "ui/widget/ZLVArButtonEventsListener.h"
#include "ui/widget/ZLVBaseEventsHandler.h"

// Answers taps on the AR button. AR not ready: the arNotReady popup. Ready: the camera decides; never
// asked, the camera is requested and a grant opens the AR screen; authorised, the AR screen opens at
// once; refused or restricted, the arNoCameraPermission popup offers the settings page. The AR screen is
// presented full screen from the key window's visible view controller; without a key window nothing is
// shown.
//
// `shouldPresentArOnPermissionGranted` is true only while a request started by a tap waits for its
// answer: the next camera-status change clears it, so a change that no tap asked for (a grant in the
// settings) opens nothing. Main thread only; the presentation after an answer goes through
// ZLVDispatchAsyncOnMainQueue and holds the handler weakly. The three tap operations may be overridden.
class ZLVArButtonEventsHandler : public ZLVBaseEventsHandler,
                                 public ZLVArButtonEventsListener,
                                 public ZLVPermissionManagerListener {
public:
    ZLVArButtonEventsHandler(const std::weak_ptr<ZLVMapWidgetViewController>& mapWidget,
                             bool shouldPresentArOnPermissionGranted);

    bool shouldPresentArOnPermissionGranted() const { return _shouldPresentArOnPermissionGranted; }

    void arButtonDidTap(ZLVArButton& button, bool isArReady) override;
    virtual void handleTapOnArNotReady();
    virtual void handleTapOnArReady();
    void permissionManagerDidUpdateCameraAuthorizationStatus(ZLVPermissionManager& manager, int64_t status,
                                                             int64_t oldStatus) override;

private:
    bool _shouldPresentArOnPermissionGranted;
};
