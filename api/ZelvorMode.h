#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>

#include "api/ZLVLogger.h"

// The run mode of a start: which log thresholds an application may choose. Abstract: use
// ZelvorDebugMode (every threshold) or ZelvorReleaseMode (only the quiet ones). A mode has no fields;
// two modes are equal when their default thresholds are, so two instances of one mode are equal and
// the debug and release modes are not.
class ZelvorMode {
public:
    virtual ~ZelvorMode() = default;

    // There is no abstract mode: logs the error and gives none. The concrete modes have their own.
    static std::shared_ptr<ZelvorMode> mode();

    // Whether a start may apply `level`. The abstract mode logs its error and answers false.
    virtual bool isLoggerLevelAllowed(ZLVLoggerLevel level) const;
    // The threshold applied when the one asked for is not allowed. The abstract mode logs its error and
    // answers Off.
    virtual ZLVLoggerLevel defaultLoggerLevel() const;
    // "Debug", "Release"; "<ZelvorMode: address>" for a mode without a name of its own.
    virtual std::string description() const;

    bool operator==(const ZelvorMode& other) const {
        return defaultLoggerLevel() == other.defaultLoggerLevel();
    }

    // One process-wide mode, none at first; the library itself neither sets nor reads it.
    static std::shared_ptr<ZelvorMode> currentMode();
    static void setCurrentMode(std::shared_ptr<ZelvorMode> mode);

protected:
    ZelvorMode() = default;
};

// Agrees with operator==.
template <> struct std::hash<ZelvorMode> {
    size_t operator()(const ZelvorMode& mode) const {
        return static_cast<size_t>(static_cast<int32_t>(mode.defaultLoggerLevel()));
    }
};
