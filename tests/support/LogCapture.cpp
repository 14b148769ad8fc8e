#include "support/LogCapture.h"

#include "engine/core/__ZLVLogger.h"

namespace {
std::mutex gMutex;
std::vector<std::string> gLines;

void collect(const char* line) {
    std::lock_guard lock(gMutex);
    gLines.emplace_back(line);
}
} // namespace

LogCapture::LogCapture() {
    clear();
    __ZLVLogger::setLineSink(&collect);
}

LogCapture::~LogCapture() { __ZLVLogger::setLineSink(nullptr); }

std::vector<std::string> LogCapture::lines() const {
    std::lock_guard lock(gMutex);
    return gLines;
}

bool LogCapture::contains(const std::string& text) const { return count(text) > 0; }

size_t LogCapture::count(const std::string& text) const {
    std::lock_guard lock(gMutex);
    size_t n = 0;
    for (const auto& line : gLines) {
        n += line.find(text) != std::string::npos;
    }
    return n;
}

void LogCapture::clear() {
    std::lock_guard lock(gMutex);
    gLines.clear();
}
