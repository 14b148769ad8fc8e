// The public logger beside the plainest logger that does the same work, each writing to /dev/null:
//   BelowThreshold: a line whose level is below the threshold (public logger: nothing is formatted;
//                   reference: an atomic threshold compared before anything else).
//   WrittenLine:    a line that is written: the time, the tags, the function and line, the level
//                   name and the message filled from a text, an integer and a real (public logger:
//                   checked formatter, engine line sink; reference: strftime, snprintf and fputs).
#include "api/ZLVLogger.h"
#include "engine/core/__ZLVLogger.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdio>
#include <ctime>
#include <string>

namespace {

FILE* benchDevNull() {
    static FILE* file = std::fopen("/dev/null", "w");
    return file;
}

void benchWriteToDevNull(const char* line) {
    std::fputs(line, benchDevNull());
    std::fputc('\n', benchDevNull());
}

// The reference logger: one threshold, one buffer, one write.
std::atomic<int> benchPlainThreshold{0};

void benchPlainLog(int level, const char* function, int line, const char* place, int floor, double metres) {
    if (level < benchPlainThreshold.load(std::memory_order_relaxed)) {
        return;
    }
    char time[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(time, sizeof time, "%Y-%m-%d %H:%M:%S%z", &local);
    char text[4096];
    std::snprintf(text, sizeof text, "%s [Z][%s:%d][%s] %s is on floor %d, %.2f m away", time, function, line,
                  "\u26A0\uFE0FWARNING", place, floor, metres);
    std::fputs(text, benchDevNull());
    std::fputc('\n', benchDevNull());
}

class BenchSetup {
public:
    BenchSetup(ZLVLoggerLevel threshold, int plainThreshold) {
        __ZLVLogger::setLineSink(&benchWriteToDevNull);
        ZLVLogger::setLoggerLevel(threshold);
        benchPlainThreshold = plainThreshold;
    }
    ~BenchSetup() {
        ZLVLogger::setLoggerLevel(ZLVLoggerLevel::All);
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel);
        __ZLVLogger::setLineSink(nullptr);
    }
};

const std::string benchPlace = "Atrium";

void BM_PublicLogger_BelowThreshold(benchmark::State& state) {
    BenchSetup setup(ZLVLoggerLevel::Error, 4);
    for (auto _ : state) {
        ZLVLogger::logWithLevel(ZLVLogLevel::Warning, "-[ZLVBench log]", 42, "%@ is on floor %d, %.2f m away",
                                benchPlace, 3, 12.5);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_PublicLogger_BelowThreshold);

void BM_Reference_BelowThreshold(benchmark::State& state) {
    BenchSetup setup(ZLVLoggerLevel::Error, 4);
    for (auto _ : state) {
        benchPlainLog(3, "-[ZLVBench", 42, benchPlace.c_str(), 3, 12.5);
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_Reference_BelowThreshold);

void BM_PublicLogger_WrittenLine(benchmark::State& state) {
    BenchSetup setup(ZLVLoggerLevel::All, 0);
    for (auto _ : state) {
        ZLVLogger::logWithLevel(ZLVLogLevel::Warning, "-[ZLVBench log]", 42, "%@ is on floor %d, %.2f m away",
                                benchPlace, 3, 12.5);
    }
}
BENCHMARK(BM_PublicLogger_WrittenLine);

void BM_Reference_WrittenLine(benchmark::State& state) {
    BenchSetup setup(ZLVLoggerLevel::All, 0);
    for (auto _ : state) {
        benchPlainLog(3, "-[ZLVBench", 42, benchPlace.c_str(), 3, 12.5);
    }
}
BENCHMARK(BM_Reference_WrittenLine);

} // namespace
