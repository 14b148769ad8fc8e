/*
 * Keeps the session's category, active flag and availability in process-wide atomics. Both setters
 * check availability first and report failure without storing, while the getters ignore it and go
 * on answering with the last values recorded.
 */
#include "platform/audio/ZLVAudioSession.h"

#include <atomic>

namespace {

std::atomic<bool> audioSessionAvailable{true};
std::atomic<ZLVAudioSession::Category> audioSessionCategory{ZLVAudioSession::Category::soloAmbient};
std::atomic<bool> audioSessionActive{false};

} // namespace

bool ZLVAudioSession::setCategory(Category category) {
    if (!audioSessionAvailable) {
        return false;
    }
    audioSessionCategory = category;
    return true;
}

bool ZLVAudioSession::setActive(bool active) {
    if (!audioSessionAvailable) {
        return false;
    }
    audioSessionActive = active;
    return true;
}

ZLVAudioSession::Category ZLVAudioSession::getCategory() {
    return audioSessionCategory.load();
}

bool ZLVAudioSession::isActive() {
    return audioSessionActive.load();
}

// Only opens or closes the setters; losing availability leaves the category and the active flag as
// they were.
void ZLVAudioSession::setAvailable(bool available) {
    audioSessionAvailable = available;
}

void ZLVAudioSession::resetSystem() {
    audioSessionAvailable = true;
    audioSessionCategory = Category::soloAmbient;
    audioSessionActive = false;
}
