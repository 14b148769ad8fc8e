#pragma once

#include <atomic>
#include <cstdio>
#include <string>

// The one process-wide log sink of the library. Each call builds its own line and hands it to the line
// sink; the default sink writes it to standard error (the convention of libraries and daemons, which
// keeps the lines apart from an application's own output) with its line break in one write, so lines
// from different threads never mix within a line.
//
// Line format: "<local time %Y-%m-%d %H:%M:%S%z> [Z++][<Class::function>:<line>][<level name>] <message>"
// ("Z" instead of "Z++" for lines from the public interface).
//
// Levels: 0 verbose, 1 debug (always written), 2 info, 3 warning, 4 error; 5 as a minimum lets only
// level 1 through.
class __ZLVLogger {
public:
    static constexpr int kVerbose = 0;
    static constexpr int kDebug = 1;
    static constexpr int kInfo = 2;
    static constexpr int kWarning = 3;
    static constexpr int kError = 4;
    static constexpr int kOff = 5;

    static constexpr int kDefaultMinimumLevel = kInfo;
    // Call sites format into a 4096-byte buffer with the size limit 4095: a message keeps at most 4094 bytes.
    static constexpr size_t kMessageBufferSize = 4096;
    static constexpr size_t kMessageSizeLimit = 4095;

    // Where finished lines go, without their line break. The default writes to standard error; the
    // public interface lets an application install its own, and tests install theirs.
    using LineSink = void (*)(const char* line);

    static void log(int level, const char* functionSignature, int line, const char* message,
                    bool fromPublicInterface = false);

    static void setMinimumLevel(int level) { _minimumLevel.store(level, std::memory_order_relaxed); }
    static int minimumLevel() { return _minimumLevel.load(std::memory_order_relaxed); }
    // True when a line of this level would be written; lets call sites skip formatting.
    static bool isEnabled(int level) { return level == kDebug || level >= minimumLevel(); }

    static const char* levelName(int level);
    // "void A::f(int)" -> "A::f"; "auto A::g()::(anonymous class)::operator()() const" -> "A::g".
    static std::string shortFunctionName(const std::string& signature);
    // The current local time as "%Y-%m-%d %H:%M:%S%z".
    static std::string timestamp();

    // nullptr restores the default. A line being written while the sink changes may reach either.
    static void setLineSink(LineSink sink) { _sink.store(sink ? sink : &writeToStandardError); }

    // printf-style formatting as the call sites do it (cut to the buffer's limit); a message without
    // arguments is passed as it is (the macros pick the form).
    static constexpr int kFormatted = 0;
    static std::string message(const char* fmt, int formattedTag, ...) __attribute__((format(printf, 1, 3)));
    static std::string message(const char* text) { return text ? text : ""; }
    static std::string message(const std::string& text) { return text; }

private:
    static void writeToStandardError(const char* line);

    static inline std::atomic<int> _minimumLevel{kDefaultMinimumLevel};
    static inline std::atomic<LineSink> _sink{&writeToStandardError};
};

// Engine call sites: ZLV_LOG_INFO("Zelvor state: %s", text). Formatting is skipped for filtered levels.
#define ZLV_LOG_AT(level, fromPublic, fmt, ...)                                                              \
    do {                                                                                                     \
        if (__ZLVLogger::isEnabled(level)) {                                                                 \
            __ZLVLogger::log(                                                                                \
                level, __PRETTY_FUNCTION__, __LINE__,                                                        \
                __ZLVLogger::message(fmt __VA_OPT__(, __ZLVLogger::kFormatted, __VA_ARGS__)).c_str(),        \
                fromPublic);                                                                                 \
        }                                                                                                    \
    } while (0)

#define ZLV_LOG_VERBOSE(...) ZLV_LOG_AT(__ZLVLogger::kVerbose, false, __VA_ARGS__)
#define ZLV_LOG_DEBUG(...) ZLV_LOG_AT(__ZLVLogger::kDebug, false, __VA_ARGS__)
#define ZLV_LOG_INFO(...) ZLV_LOG_AT(__ZLVLogger::kInfo, false, __VA_ARGS__)
#define ZLV_LOG_WARNING(...) ZLV_LOG_AT(__ZLVLogger::kWarning, false, __VA_ARGS__)
#define ZLV_LOG_ERROR(...) ZLV_LOG_AT(__ZLVLogger::kError, false, __VA_ARGS__)
