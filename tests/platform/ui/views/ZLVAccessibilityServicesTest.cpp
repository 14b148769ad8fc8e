// The screen reader as the recorder holds it: off until a test turns it on, announcements recorded in
// order whether it runs or not, and both reset by clearing the recorder.
#include "platform/ui/views/ZLVAccessibilityServices.h"

#include <gtest/gtest.h>

#include "platform/ui/views/ZLVUIRecorder.h"

namespace {

TEST(ZLVAccessibilityServicesTest, TheScreenReaderAndItsAnnouncementsJoinTheRecorder) {
    auto& recorder = ZLVUIRecorder::shared();
    recorder.clear();
    EXPECT_FALSE(ZLVAccessibilityServices::isVoiceOverRunning());
    recorder.setVoiceOverRunning(true);
    EXPECT_TRUE(ZLVAccessibilityServices::isVoiceOverRunning());

    ZLVAccessibilityServices::postAnnouncement("Turn Left in 20 m");
    recorder.record("present", "Popup");
    ZLVAccessibilityServices::postAnnouncement("You have arrived");
    EXPECT_EQ(recorder.entriesOfCall("announcement"),
              (std::vector<ZLVUIRecorder::Entry>{{"announcement", "Turn Left in 20 m", ""},
                                                 {"announcement", "You have arrived", ""}}));

    recorder.clear();
    EXPECT_FALSE(ZLVAccessibilityServices::isVoiceOverRunning());
    EXPECT_TRUE(recorder.entries().empty());
}

} // namespace
