/*
 * Keeps one process-wide log of calls and a flag behind a mutex, which each reading or writing
 * method holds for its whole body. Readers get copies, so entries recorded later do not show in a
 * list already handed out.
 */
#include "platform/ui/views/ZLVUIRecorder.h"

#include <utility>

ZLVUIRecorder& ZLVUIRecorder::shared() {
    static ZLVUIRecorder recorder;
    return recorder;
}

void ZLVUIRecorder::record(std::string call, std::string subject, std::string detail) {
    std::lock_guard lock(_mutex);
    _entries.push_back({std::move(call), std::move(subject), std::move(detail)});
}

std::vector<ZLVUIRecorder::Entry> ZLVUIRecorder::entries() const {
    std::lock_guard lock(_mutex);
    return _entries;
}

std::vector<ZLVUIRecorder::Entry> ZLVUIRecorder::entriesOfCall(const std::string& call) const {
    std::lock_guard lock(_mutex);
    std::vector<Entry> matching;
    for (const Entry& entry : _entries) {
        // An exact comparison: "push" does not find "Push", and an unknown call gives an empty
        // list.
        if (entry.call == call) {
            matching.push_back(entry);
        }
    }
    return matching;
}

void ZLVUIRecorder::clear() {
    std::lock_guard lock(_mutex);
    _entries.clear();
    _voiceOverRunning = false;
}

bool ZLVUIRecorder::isVoiceOverRunning() const {
    std::lock_guard lock(_mutex);
    return _voiceOverRunning;
}

void ZLVUIRecorder::setVoiceOverRunning(bool running) {
    std::lock_guard lock(_mutex);
    _voiceOverRunning = running;
}
