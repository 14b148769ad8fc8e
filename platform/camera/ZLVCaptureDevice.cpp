/*
 * Simulates the permission to capture media: one status per media type, shared by the whole
 * process under a single mutex. A request settles an undetermined status at once from the preset
 * answer, then hands the result to a serial queue where the caller's handler runs. Later requests
 * for that type reuse the settled status without a prompt. drainCompletions() lets a caller wait
 * for handlers already queued.
 */
#include "platform/camera/ZLVCaptureDevice.h"

#include "engine/core/__ZLVSerialDispatchQueue.h"

#include <map>
#include <mutex>
#include <utility>

namespace {

struct CaptureSystem {
    std::mutex mutex;                        // guards every field
    std::map<std::string, int64_t> statuses; // a media type not listed is notDetermined
    bool requestAnswer = true;
    ZLVCaptureDevice::SystemCalls calls;
};

CaptureSystem& captureSystem() {
    static CaptureSystem instance;
    return instance;
}

// Where completions run: a thread that is neither the caller's nor the main one. Never freed, so that a
// completion still queued at exit has a queue.
__ZLVDispatchQueue& captureCompletionQueue() {
    static auto* queue = new __ZLVSerialDispatchQueue("ZLVCaptureDeviceCompletionQueue");
    return *queue;
}

int64_t captureStatusLocked(const CaptureSystem& system, const std::string& mediaType) {
    const auto found = system.statuses.find(mediaType);
    return found == system.statuses.end() ? ZLVCaptureDevice::notDetermined : found->second;
}

} // namespace

int64_t ZLVCaptureDevice::authorizationStatusForMediaType(const std::string& mediaType) {
    auto& system = captureSystem();
    std::lock_guard lock(system.mutex);
    ++system.calls.statusReads;
    return captureStatusLocked(system, mediaType);
}

void ZLVCaptureDevice::requestAccessForMediaType(const std::string& mediaType,
                                                 std::function<void(bool granted)> completionHandler) {
    bool granted = false;
    {
        auto& system = captureSystem();
        std::lock_guard lock(system.mutex);
        ++system.calls.requests;
        // Checked and settled under one lock, so of two requests made together for a new type only
        // the first shows the prompt.
        if (captureStatusLocked(system, mediaType) == notDetermined) {
            ++system.calls.promptsShown;
            system.statuses[mediaType] = system.requestAnswer ? authorized : denied;
        }
        // Read back from the table, so a type settled earlier takes the same path: only authorized
        // grants, while denied and other values do not.
        granted = captureStatusLocked(system, mediaType) == authorized;
    }
    // The answer is captured by value, so a status set between the request and its completion does
    // not alter what the handler hears.
    captureCompletionQueue().dispatch([handler = std::move(completionHandler), granted] {
        {
            // Counted before the handler runs, and also when there is none. The lock ends with
            // this block, so the handler may call back into this class.
            auto& system = captureSystem();
            std::lock_guard lock(system.mutex);
            ++system.calls.completionsRun;
        }
        if (handler) {
            handler(granted);
        }
    });
}

void ZLVCaptureDevice::setAuthorizationStatus(const std::string& mediaType, int64_t status) {
    auto& system = captureSystem();
    std::lock_guard lock(system.mutex);
    system.statuses[mediaType] = status;
}

void ZLVCaptureDevice::setRequestAnswer(bool granted) {
    auto& system = captureSystem();
    std::lock_guard lock(system.mutex);
    system.requestAnswer = granted;
}

void ZLVCaptureDevice::drainCompletions() {
    // An empty task on a serial queue runs only after everything queued before it, so waiting for
    // it waits for those completions.
    captureCompletionQueue().dispatchSync([] {});
}

ZLVCaptureDevice::SystemCalls ZLVCaptureDevice::systemCalls() {
    auto& system = captureSystem();
    std::lock_guard lock(system.mutex);
    return system.calls;
}

// Completions still queued are neither dropped nor awaited; they add to the cleared counters when
// they run.
void ZLVCaptureDevice::resetSystem() {
    auto& system = captureSystem();
    std::lock_guard lock(system.mutex);
    system.statuses.clear();
    system.requestAnswer = true;
    system.calls = {};
}
