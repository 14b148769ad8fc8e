#pragma once

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

#include "api/ZLVCheckedFormat.h"

// The level of one public log line.
enum class ZLVLogLevel : int32_t {
    Verbose = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
};

// The public threshold: lines of a lower level are not written. There is no threshold 1 (Debug is a
// line level only); values outside the enumeration are stored as they are.
enum class ZLVLoggerLevel : int32_t {
    All = -999,
    Verbose = 0,
    Info = 2,
    Warning = 3,
    Error = 4,
    Off = 999,
};

// The logger of the public interface and the UI: a process-wide threshold in front of the engine's
// logger, which writes the lines with the tag "Z" instead of "Z++". The threshold also sets the engine
// logger's minimum level, so that one setting governs both layers:
//
//   threshold  All  Verbose  Info  Warning  Error  Off  any other
//   minimum    0    0        2     3        4      5    5 (after the warning "Unrecognised ZLVLogLevel (%d)")
//
// A line below the threshold costs one comparison: nothing is copied, formatted or allocated. Formats
// are filled by ZLVCheckedFormat ("%@" for texts and objects with description()); a format that does
// not fit its arguments is written unfilled, after an engine warning that says what does not fit.
//
// Any thread may log and change the threshold; a line logged while the threshold changes may be
// filtered by either value.
//
// Where the lines go: every finished line of the library, engine and public interface alike, reaches
// one line sink. The default writes it to standard error, with its line break, in one write. An
// application that wants the lines elsewhere (a file, the system log) installs its own sink.
class ZLVLogger {
public:
    // Receives one finished line, without its line break. It runs on whichever thread logs, on several
    // at once, so it must be safe for that; it must not log through the library, and should not block
    // (the thread that logs waits for it).
    using LineSink = void (*)(const char* line);

    // Installs `sink` for every line from now on; nullptr restores standard error. A line being written
    // while the sink changes may still reach the former one.
    static void setLineSink(LineSink sink);

    static ZLVLoggerLevel loggerLevel() { return static_cast<ZLVLoggerLevel>(_threshold.load(kOrder)); }
    // Stores the threshold as given and sets the engine minimum by the table above.
    static void setLoggerLevel(ZLVLoggerLevel level);

    // Writes `format` filled with `args` at `level`, naming `function` (cut at its first space: of
    // "-[ZLVFoo bar:]" only "-[ZLVFoo" shows) and `line`. A level outside Verbose..Error is written with
    // no level name, after a warning. An empty or null format writes nothing.
    template <class... Args>
    static void logWithLevel(ZLVLogLevel level, const char* function, unsigned line, const char* format,
                             const Args&... args) {
        if (!passesThreshold(level)) {
            return;
        }
        if (format == nullptr || format[0] == '\0') {
            return;
        }
        const ZLVCheckedFormat::Argument arguments[sizeof...(Args) + 1] = {
            ZLVCheckedFormat::Argument(args)..., ZLVCheckedFormat::Argument(nullptr)};
        write(level, function, line, format, std::span(arguments, sizeof...(Args)));
    }

    // Whether the threshold lets a line of `level` through (the first step of logWithLevel).
    static bool passesThreshold(ZLVLogLevel level) {
        return _threshold.load(kOrder) <= static_cast<int32_t>(level);
    }

    // "Verbose", "Debug", "Info", "Warning", "Error"; "Unknown" for any other value.
    static const char* stringFromLogLevel(ZLVLogLevel level);
    // "All", "Verbose", "Info", "Warning", "Error", "Off"; "Unknown" for any other value, 1 included.
    static const char* stringFromLoggerLevel(ZLVLoggerLevel level);

    // The name the library's own call sites pass: their signature without return type and arguments
    // ("ZelvorMode::defaultLoggerLevel"), so that the cut at the first space keeps all of it.
    static std::string callerName(const char* prettyFunction);

    ZLVLogger() = delete;

private:
    static constexpr auto kOrder = std::memory_order_relaxed;

    static void write(ZLVLogLevel level, const char* function, unsigned line, const char* format,
                      std::span<const ZLVCheckedFormat::Argument> arguments);

    static inline std::atomic<int32_t> _threshold{static_cast<int32_t>(ZLVLoggerLevel::All)};
};

// The library's own public-layer call sites: ZLV_PUBLIC_LOG_ERROR("%@", text). The calling function's
// name is worked out only for lines that pass the threshold.
#define ZLV_PUBLIC_LOG_AT(level, ...)                                                                        \
    do {                                                                                                     \
        if (ZLVLogger::passesThreshold(level)) {                                                             \
            ZLVLogger::logWithLevel(level, ZLVLogger::callerName(__PRETTY_FUNCTION__).c_str(), __LINE__,     \
                                    __VA_ARGS__);                                                            \
        }                                                                                                    \
    } while (0)

#define ZLV_PUBLIC_LOG_VERBOSE(...) ZLV_PUBLIC_LOG_AT(ZLVLogLevel::Verbose, __VA_ARGS__)
#define ZLV_PUBLIC_LOG_DEBUG(...) ZLV_PUBLIC_LOG_AT(ZLVLogLevel::Debug, __VA_ARGS__)
#define ZLV_PUBLIC_LOG_INFO(...) ZLV_PUBLIC_LOG_AT(ZLVLogLevel::Info, __VA_ARGS__)
#define ZLV_PUBLIC_LOG_WARNING(...) ZLV_PUBLIC_LOG_AT(ZLVLogLevel::Warning, __VA_ARGS__)
#define ZLV_PUBLIC_LOG_ERROR(...) ZLV_PUBLIC_LOG_AT(ZLVLogLevel::Error, __VA_ARGS__)
