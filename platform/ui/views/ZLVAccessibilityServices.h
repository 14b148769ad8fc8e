#pragma once

#include <string>

// The platform's screen reader (VoiceOver) as the screens reach it: whether it runs, and the
// announcement notification, which asks it to speak a text at once. Nothing is spoken here: both go
// through the toolkit's recorder (ZLVUIRecorder), where a test or a demo turns the screen reader on and
// reads each announcement as an entry of call "announcement" with the text as its subject. Safe from
// any thread.
class ZLVAccessibilityServices {
public:
    static constexpr const char* kAnnouncementCall = "announcement";

    static bool isVoiceOverRunning();
    // Posted whether or not the screen reader runs, as the platform takes it.
    static void postAnnouncement(const std::string& text);

    ZLVAccessibilityServices() = delete;
};
