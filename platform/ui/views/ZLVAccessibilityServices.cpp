/*
 * Forwards both calls to the shared recorder and keeps no state of its own.
 */
#include "platform/ui/views/ZLVAccessibilityServices.h"

#include "platform/ui/views/ZLVUIRecorder.h"

bool ZLVAccessibilityServices::isVoiceOverRunning() {
    return ZLVUIRecorder::shared().isVoiceOverRunning();
}

void ZLVAccessibilityServices::postAnnouncement(const std::string& text) {
    ZLVUIRecorder::shared().record(kAnnouncementCall, text);
}
