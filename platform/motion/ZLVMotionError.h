#pragma once

#include <cstdint>
#include <string>

// An error the platform's motion services hand to their handlers instead of a sample.
struct ZLVMotionError {
    std::string domain;
    int64_t code = 0;
    std::string reason;

    // The error's text in logs.
    std::string debugDescription() const {
        return "Error Domain=" + domain + " Code=" + std::to_string(code) + " \"" + reason + "\"";
    }
};
