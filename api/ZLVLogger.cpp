#include "api/ZLVLogger.h"

#include <algorithm>
#include <cstring>

#include "engine/core/__ZLVLogger.h"

namespace {

// The engine lines about unknown levels name the functions that found them, as they always have.
constexpr const char* kThresholdFunction = "ZLVLog::level nativeLogLevelFromLoggerLevel(ZLVLoggerLevel)";
constexpr const char* kLevelFunction = "ZLVLog::level nativeLogLevelFromLevel(ZLVLogLevel)";

// Room for the cut function name; a longer name before its first space is cut at this size.
constexpr size_t kFunctionNameSize = 256;

} // namespace

void ZLVLogger::setLoggerLevel(ZLVLoggerLevel level) {
    _threshold.store(static_cast<int32_t>(level), kOrder);
    int minimum = __ZLVLogger::kOff;
    switch (level) {
    case ZLVLoggerLevel::All:
    case ZLVLoggerLevel::Verbose:
        minimum = __ZLVLogger::kVerbose;
        break;
    case ZLVLoggerLevel::Info:
        minimum = __ZLVLogger::kInfo;
        break;
    case ZLVLoggerLevel::Warning:
        minimum = __ZLVLogger::kWarning;
        break;
    case ZLVLoggerLevel::Error:
        minimum = __ZLVLogger::kError;
        break;
    case ZLVLoggerLevel::Off:
        minimum = __ZLVLogger::kOff;
        break;
    default:
        // Filtered by the minimum still in force.
        __ZLVLogger::log(__ZLVLogger::kWarning, kThresholdFunction, __LINE__,
                         __ZLVLogger::message("Unrecognised ZLVLogLevel (%d)", __ZLVLogger::kFormatted,
                                              static_cast<int>(level))
                             .c_str());
        minimum = __ZLVLogger::kOff;
    }
    __ZLVLogger::setMinimumLevel(minimum);
}

void ZLVLogger::setLineSink(LineSink sink) {
    __ZLVLogger::setLineSink(sink);
}

void ZLVLogger::write(ZLVLogLevel level, const char* function, unsigned line, const char* format,
                      std::span<const ZLVCheckedFormat::Argument> arguments) {
    // Of "-[ZLVFoo bar:]" only "-[ZLVFoo" remains; copied on the stack.
    char name[kFunctionNameSize];
    const char* given = function != nullptr ? function : "";
    const size_t length = std::min(std::strcspn(given, " "), sizeof name - 1);
    std::memcpy(name, given, length);
    name[length] = '\0';

    std::string problem;
    std::string message;
    if (!ZLVCheckedFormat::fill(message, format, arguments, &problem)) {
        __ZLVLogger::log(__ZLVLogger::kWarning, __PRETTY_FUNCTION__, __LINE__,
                         ("Format \"" + std::string(format) + "\" does not fit its arguments (" + problem +
                          "), written unfilled")
                             .c_str());
        message = format;
    }
    if (message.size() > __ZLVLogger::kMessageSizeLimit - 1) {
        message.resize(__ZLVLogger::kMessageSizeLimit - 1);
    }

    int engineLevel = static_cast<int>(level);
    if (engineLevel < __ZLVLogger::kVerbose || engineLevel > __ZLVLogger::kError) {
        __ZLVLogger::log(
            __ZLVLogger::kWarning, kLevelFunction, __LINE__,
            __ZLVLogger::message("Unrecognised ZLVLogLevel (%d)", __ZLVLogger::kFormatted, engineLevel)
                .c_str());
        engineLevel = __ZLVLogger::kOff;
    }
    __ZLVLogger::log(engineLevel, name, static_cast<int>(line), message.c_str(), true);
}

const char* ZLVLogger::stringFromLogLevel(ZLVLogLevel level) {
    switch (level) {
    case ZLVLogLevel::Verbose:
        return "Verbose";
    case ZLVLogLevel::Debug:
        return "Debug";
    case ZLVLogLevel::Info:
        return "Info";
    case ZLVLogLevel::Warning:
        return "Warning";
    case ZLVLogLevel::Error:
        return "Error";
    }
    return "Unknown";
}

const char* ZLVLogger::stringFromLoggerLevel(ZLVLoggerLevel level) {
    switch (level) {
    case ZLVLoggerLevel::All:
        return "All";
    case ZLVLoggerLevel::Verbose:
        return "Verbose";
    case ZLVLoggerLevel::Info:
        return "Info";
    case ZLVLoggerLevel::Warning:
        return "Warning";
    case ZLVLoggerLevel::Error:
        return "Error";
    case ZLVLoggerLevel::Off:
        return "Off";
    }
    return "Unknown";
}

std::string ZLVLogger::callerName(const char* prettyFunction) {
    return __ZLVLogger::shortFunctionName(prettyFunction != nullptr ? prettyFunction : "");
}
