#pragma once

// The lines a program of examples/ printed, kept in order with their kinds, for the tests that run a
// program's job in-process. Lines may come from any thread.

#include <mutex>
#include <string>
#include <vector>

#include "examples/sample/SampleOutput.h"

struct RecordedLine {
    SampleLineKind kind;
    std::string text;
};

class RecordedOutput final : public SampleOutput {
public:
    void line(SampleLineKind kind, const std::string& text) override {
        std::lock_guard lock(_mutex);
        _lines.push_back({kind, text});
    }
    std::vector<RecordedLine> lines() const {
        std::lock_guard lock(_mutex);
        return _lines;
    }

private:
    mutable std::mutex _mutex; // guards _lines
    std::vector<RecordedLine> _lines;
};
