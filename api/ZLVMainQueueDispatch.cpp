#include "api/ZLVMainQueueDispatch.h"

#include "api/ZLVLogger.h"
#include "platform/mainloop/ZLVMainLoop.h"

namespace {

std::shared_ptr<ZLVMainLoop> mainQueueDispatchLoop() {
    auto loop = ZLVMainLoop::installed();
    if (!loop) {
        ZLV_PUBLIC_LOG_ERROR("%@", "No main loop is installed, the work was not run");
    }
    return loop;
}

} // namespace

void ZLVDispatchAsyncOnMainQueue(const std::function<void()>& block) {
    if (!block) {
        return;
    }
    if (const auto loop = mainQueueDispatchLoop()) {
        loop->runOrPost(block);
    }
}

void ZLVDispatchSyncOnMainQueue(const std::function<void()>& block) {
    if (!block) {
        return;
    }
    if (const auto loop = mainQueueDispatchLoop()) {
        loop->runSync(block);
    }
}
