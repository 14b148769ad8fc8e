#pragma once

#include <chrono>
#include <mutex>
#include <string>
#include <vector>

// Collects the logger's lines while alive (one capture at a time). Restores standard output after.
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const;
    // True when some captured line contains `text`.
    bool contains(const std::string& text) const;
    size_t count(const std::string& text) const;
    // Blocks until some captured line contains `text` (true) or `timeout` has passed (false): lets a test
    // wait for a line written on another thread.
    bool waitFor(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(60)) const;
    void clear();
};
