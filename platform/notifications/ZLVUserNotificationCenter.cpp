/*
 * Keeps one process-wide authorisation record and answers reads and requests against it through
 * completions on a single queue. Each entry point updates the record under its mutex, releases it
 * and then dispatches; a completion takes the mutex again only for its own bookkeeping, so
 * handlers run unlocked and may call back in. A test sets the status and the answer first, makes
 * its calls, then drains before it reads the counts.
 */
#include "platform/notifications/ZLVUserNotificationCenter.h"

#include "engine/core/__ZLVSerialDispatchQueue.h"

#include <mutex>
#include <utility>

namespace {

struct UserNotificationSystem {
    std::mutex mutex; // guards every field
    int64_t status = ZLVUserNotificationCenter::notDetermined;
    bool requestAnswer = true;
    ZLVUserNotificationCenter::Calls calls;
};

UserNotificationSystem& userNotificationSystem() {
    static UserNotificationSystem instance;
    return instance;
}

// Where completions run: a thread that is neither the caller's nor the main one. Never freed, so that a
// completion still queued at exit has a queue.
__ZLVDispatchQueue& userNotificationCompletionQueue() {
    static auto* queue = new __ZLVSerialDispatchQueue("ZLVUserNotificationCenterCompletionQueue");
    return *queue;
}

// Runs before the handler, which therefore finds itself counted in calls(); an empty handler is
// counted too.
void userNotificationCountCompletion() {
    auto& system = userNotificationSystem();
    std::lock_guard lock(system.mutex);
    ++system.calls.completionsRun;
}

} // namespace

std::shared_ptr<ZLVUserNotificationCenter> ZLVUserNotificationCenter::currentNotificationCenter() {
    static const std::shared_ptr<ZLVUserNotificationCenter> center(new ZLVUserNotificationCenter());
    return center;
}

void ZLVUserNotificationCenter::getNotificationSettingsWithCompletionHandler(
    std::function<void(const ZLVNotificationSettings& settings)> completionHandler) {
    {
        auto& system = userNotificationSystem();
        std::lock_guard lock(system.mutex);
        ++system.calls.settingsReads;
    }
    // The settings are read when the completion runs, as the platform reads them on its own queue.
    userNotificationCompletionQueue().dispatch([handler = std::move(completionHandler)] {
        userNotificationCountCompletion();
        ZLVNotificationSettings settings;
        {
            auto& system = userNotificationSystem();
            std::lock_guard lock(system.mutex);
            // A status set after the call but before this point is the one reported.
            settings.authorizationStatus = system.status;
        }
        if (handler) {
            handler(settings);
        }
    });
}

void ZLVUserNotificationCenter::requestAuthorizationWithOptions(
    uint64_t options, std::function<void(bool granted)> completionHandler) {
    // Settled during the call, unlike a settings read: a later status change does not alter what
    // the handler hears.
    bool granted = false;
    {
        auto& system = userNotificationSystem();
        std::lock_guard lock(system.mutex);
        system.calls.requestOptions.push_back(options);
        // From the first state with the answer set to false, the status goes from 0 to 1,
        // promptsShown becomes 1 and granted is false; a second request leaves promptsShown at 1.
        if (system.status == notDetermined) {
            ++system.calls.promptsShown;
            system.status = system.requestAnswer ? authorized : denied;
        }
        granted = system.status == authorized || system.status == provisional || system.status == ephemeral;
    }
    userNotificationCompletionQueue().dispatch([handler = std::move(completionHandler), granted] {
        userNotificationCountCompletion();
        if (handler) {
            handler(granted);
        }
    });
}

void ZLVUserNotificationCenter::setAuthorizationStatus(int64_t status) {
    auto& system = userNotificationSystem();
    std::lock_guard lock(system.mutex);
    // Setting notDetermined makes the next request prompt again.
    system.status = status;
}

void ZLVUserNotificationCenter::setRequestAnswer(bool granted) {
    auto& system = userNotificationSystem();
    std::lock_guard lock(system.mutex);
    system.requestAnswer = granted;
}

void ZLVUserNotificationCenter::drainCompletions() {
    // The empty task takes its turn behind the completions already queued, so its end means they
    // have run.
    userNotificationCompletionQueue().dispatchSync([] {});
}

ZLVUserNotificationCenter::Calls ZLVUserNotificationCenter::calls() {
    auto& system = userNotificationSystem();
    std::lock_guard lock(system.mutex);
    return system.calls;
}

// Queued completions are not cancelled and would still add to the cleared counts, so drain first.
void ZLVUserNotificationCenter::resetSystem() {
    auto& system = userNotificationSystem();
    std::lock_guard lock(system.mutex);
    system.status = notDetermined;
    system.requestAnswer = true;
    system.calls = {};
}
