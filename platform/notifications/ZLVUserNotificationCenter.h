#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

// What the notification settings say; only the authorisation is read.
struct ZLVNotificationSettings {
    int64_t authorizationStatus = 0; // a ZLVUserNotificationCenter::AuthorizationStatus value
};

// A stand-in for the platform's user-notification centre, which Linux lacks. Nothing is shown: the
// application's notification authorisation and what the user answers to the prompt are process-wide
// settings that a program or test sets.
//
// Reading the settings and asking for authorisation both answer through a completion, on a worker
// thread of the stand-in's own, never on the caller's or the main thread, and never inside the call;
// drainCompletions() waits until every completion queued so far has run. A request while the status is
// notDetermined shows the prompt: the chosen answer (setRequestAnswer; granted by default) makes the
// status authorized or denied. A request when the status is already set changes nothing; its completion
// is told whether notifications are allowed (authorized, provisional or ephemeral).
//
// Every call is recorded for tests, the options of each request included. Safe from any thread.
class ZLVUserNotificationCenter {
public:
    // The platform's notification authorisation values.
    enum AuthorizationStatus : int64_t {
        notDetermined = 0,
        denied = 1,
        authorized = 2,
        provisional = 3,
        ephemeral = 4,
    };

    // The platform's authorisation options, combined bitwise.
    enum AuthorizationOption : uint64_t {
        badge = 1,
        sound = 2,
        alert = 4,
        carPlay = 8,
    };

    struct Calls {
        size_t settingsReads = 0;
        std::vector<uint64_t> requestOptions; // one entry per request
        size_t promptsShown = 0;
        size_t completionsRun = 0;
    };

    // The application's centre (one per process).
    static std::shared_ptr<ZLVUserNotificationCenter> currentNotificationCenter();

    void getNotificationSettingsWithCompletionHandler(
        std::function<void(const ZLVNotificationSettings& settings)> completionHandler);
    void requestAuthorizationWithOptions(uint64_t options,
                                         std::function<void(bool granted)> completionHandler);

    // The system's side, set by a program or test. Any value is taken as it is.
    static void setAuthorizationStatus(int64_t status);
    static void setRequestAnswer(bool granted);
    // Returns once every completion queued before the call has run.
    static void drainCompletions();
    static Calls calls();
    // Back to the first state: notDetermined, prompts granted, calls cleared.
    static void resetSystem();

private:
    ZLVUserNotificationCenter() = default;
};
