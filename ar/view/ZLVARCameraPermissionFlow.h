#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "api/permissions/ZLVPermissionManagerListener.h"

// Opens something that needs the camera (the AR screen) only once the user lets the camera run, as the
// map widget's AR button does: authorised, `open` runs at once; never asked, the camera is requested and
// `open` runs on a grant (a refusal opens nothing); refused or restricted, the arNoCameraPermission popup
// over the key window's visible controller offers the settings page. Without a permission manager
// nothing happens.
//
// A flow waiting for the answer keeps itself alive until the next camera-status change, which ends it
// whatever the answer. Main thread only; `open` runs through ZLVDispatchAsyncOnMainQueue after an answer.
class ZLVARCameraPermissionFlow : public ZLVPermissionManagerListener,
                                  public std::enable_shared_from_this<ZLVARCameraPermissionFlow> {
public:
    static void run(std::function<void()> open);

    void permissionManagerDidUpdateCameraAuthorizationStatus(ZLVPermissionManager& manager, int64_t status,
                                                             int64_t oldStatus) override;

private:
    explicit ZLVARCameraPermissionFlow(std::function<void()> open) : _open(std::move(open)) {}

    const std::function<void()> _open;
    std::shared_ptr<ZLVARCameraPermissionFlow> _waiting; // itself, while the answer is awaited
};
