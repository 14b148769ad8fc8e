#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

// A stand-in for the platform's capture-device authorisation, which Linux lacks. Nothing is captured:
// the application's authorisation for each media type and what the user answers to the prompt are
// process-wide settings that a program or test sets.
//
// A request for access while the media type's status is notDetermined shows the prompt: the chosen
// answer (setRequestAnswer; granted by default) becomes the status, authorized or denied. Otherwise the
// status stays. Either way the completion is told whether access is authorized, on a worker thread of
// the stand-in's own, never on the caller's or the main thread, and never inside the request;
// drainCompletions() waits until every completion queued so far has run.
//
// Every call is recorded for tests. Safe from any thread. Class operations only.
class ZLVCaptureDevice {
public:
    // The platform's media type for video ("vide").
    static constexpr const char* kMediaTypeVideo = "vide";

    // The platform's capture authorisation values.
    enum AuthorizationStatus : int64_t {
        notDetermined = 0,
        restricted = 1,
        denied = 2,
        authorized = 3,
    };

    struct SystemCalls {
        size_t statusReads = 0;
        size_t requests = 0;
        size_t promptsShown = 0;
        size_t completionsRun = 0;
    };

    static int64_t authorizationStatusForMediaType(const std::string& mediaType);
    static void requestAccessForMediaType(const std::string& mediaType,
                                          std::function<void(bool granted)> completionHandler);

    // The system's side, set by a program or test. Any value is taken as it is.
    static void setAuthorizationStatus(const std::string& mediaType, int64_t status);
    static void setRequestAnswer(bool granted);
    // Returns once every completion queued before the call has run.
    static void drainCompletions();
    static SystemCalls systemCalls();
    // Back to the first state: every media type notDetermined, prompts granted, calls cleared.
    static void resetSystem();

    ZLVCaptureDevice() = delete;
};
