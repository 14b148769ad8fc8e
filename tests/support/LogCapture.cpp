/*
 * Gathers the logger's lines in process-wide storage under one mutex. Constructing a capture
 * empties that storage and destroying one unsets the sink, so keep one capture alive at a time.
 */
#include "support/LogCapture.h"

#include "engine/core/__ZLVLogger.h"

#include <condition_variable>

namespace {
std::mutex gMutex;
std::condition_variable gLineAdded;
std::vector<std::string> gLines;

void collect(const char* line) {
    std::lock_guard lock(gMutex);
    gLines.emplace_back(line);
    gLineAdded.notify_all();
}

// Call with gMutex held; it is not recursive, so locking here would deadlock waitFor.
bool anyContains(const std::string& text) {
    for (const auto& line : gLines) {
        if (line.find(text) != std::string::npos) {
            return true;
        }
    }
    return false;
}
} // namespace

LogCapture::LogCapture() {
    clear();
    __ZLVLogger::setLineSink(&collect);
}

LogCapture::~LogCapture() {
    __ZLVLogger::setLineSink(nullptr);
}

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(gMutex);
    return gLines;
}

bool LogCapture::contains(const std::string& text) const {
    return count(text) > 0;
}

size_t LogCapture::count(const std::string& text) const {
    std::lock_guard lock(gMutex);
    size_t n = 0;
    for (const auto& line : gLines) {
        // Adds 1 per matching line, however often the text occurs in it.
        n += line.find(text) != std::string::npos;
    }
    return n;
}

bool LogCapture::waitFor(const std::string& text, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(gMutex);
    // A line logged before the call counts too, as the condition is tested before sleeping.
    return gLineAdded.wait_for(lock, timeout, [&] { return anyContains(text); });
}

void LogCapture::clear() {
    std::lock_guard lock(gMutex);
    gLines.clear();
}
