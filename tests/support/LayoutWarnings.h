#pragma once

#include <string>
#include <vector>

#include "support/LogCapture.h"

// The layout model's warnings among the captured lines: broken constraints and ambiguous frames, which
// an application developer reads as faults of the views that log them.
inline std::vector<std::string> layoutWarnings(const LogCapture& log) {
    std::vector<std::string> warnings;
    for (const auto& line : log.lines()) {
        if (line.find("Unable to satisfy the layout constraint") != std::string::npos ||
            line.find("is ambiguous") != std::string::npos) {
            warnings.push_back(line);
        }
    }
    return warnings;
}
