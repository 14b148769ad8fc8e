// The public logger: its threshold in front of the engine logger, the lines it writes, where they go,
// and what a line below the threshold costs.
#include "api/ZLVLogger.h"

#include <gtest/gtest.h>

#include <mutex>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/__ZLVLogger.h"
#include "support/AllocationCounter.h"
#include "support/LogCapture.h"

namespace {

// Each test starts from the process's first state (threshold All, engine minimum 2) and leaves it so.
class ZLVLoggerTest : public testing::Test {
protected:
    // Threshold and engine minimum belong to the whole process, so they are reset on both sides of
    // a test, whatever ran before it or runs after it.
    void SetUp() override { restore(); }
    void TearDown() override { restore(); }

    static void restore() {
        ZLVLogger::setLoggerLevel(ZLVLoggerLevel::All);
        // The order matters: setting the threshold to All moves the engine minimum to 0, so the
        // default minimum has to be put back afterwards.
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel);
    }

    // The levels 0 to 4 whose line "line <level>" was written.
    std::vector<int> writtenLevels() const {
        std::vector<int> written;
        for (int level = 0; level <= 4; ++level) {
            // The bracket before the text is the one that closes the level name, so the match is
            // tied to the start of the message.
            if (capture.contains("] line " + std::to_string(level))) {
                written.push_back(level);
            }
        }
        return written;
    }

    LogCapture capture;
};

TEST_F(ZLVLoggerTest, EachThresholdSetsTheEngineMinimumAndFiltersPublicLines) {
    struct Case {
        ZLVLoggerLevel threshold;
        const char* name;
        int engineMinimum;
        std::vector<int> written;
    };
    const std::vector<Case> cases = {
        {ZLVLoggerLevel::All, "All", 0, {0, 1, 2, 3, 4}},
        {ZLVLoggerLevel::Verbose, "Verbose", 0, {0, 1, 2, 3, 4}},
        // A public Debug line is dropped by the threshold, although the engine writes level 1 always.
        {ZLVLoggerLevel::Info, "Info", 2, {2, 3, 4}},
        {ZLVLoggerLevel::Warning, "Warning", 3, {3, 4}},
        {ZLVLoggerLevel::Error, "Error", 4, {4}},
        {ZLVLoggerLevel::Off, "Off", 5, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Captured lines pile up across the cases, and a line left from a lower threshold would
        // count as written under this one.
        capture.clear();
        ZLVLogger::setLoggerLevel(c.threshold);
        EXPECT_EQ(ZLVLogger::loggerLevel(), c.threshold);
        EXPECT_STREQ(ZLVLogger::stringFromLoggerLevel(c.threshold), c.name);
        // All and Verbose both open the engine fully with 0, and Off sets 5, one above the highest
        // named level.
        EXPECT_EQ(__ZLVLogger::minimumLevel(), c.engineMinimum);
        for (int level = 0; level <= 4; ++level) {
            ZLVLogger::logWithLevel(static_cast<ZLVLogLevel>(level), "-[ZLVFoo bar:]", 7, "line %d", level);
        }
        EXPECT_EQ(writtenLevels(), c.written);
        EXPECT_FALSE(capture.contains("Unrecognised"));
    }
}

TEST_F(ZLVLoggerTest, AWrittenLineHasTheTimeThePublicTagTheCutNameTheLevelAndTheMessage) {
    ZLVLogger::setLoggerLevel(ZLVLoggerLevel::Info);
    // Debug lies below the Info threshold, so this call adds no line and exactly one is expected
    // below.
    ZLVLogger::logWithLevel(ZLVLogLevel::Debug, "-[ZLVFoo bar:]", 41, "dropped");
    ZLVLogger::logWithLevel(ZLVLogLevel::Warning, "-[ZLVFoo bar:baz:]", 42, "%@ has %d floors",
                            std::string("Mall"), 3);

    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    const std::regex form(R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}[+-]\d{4} \[Z\]\[-\[ZLVFoo:42\]\[)"
                          "\u26A0\uFE0FWARNING"
                          R"(\] Mall has 3 floors)");
    EXPECT_TRUE(std::regex_match(lines[0], form)) << lines[0];
}

TEST_F(ZLVLoggerTest, TheFunctionNameIsCutAtItsFirstSpace) {
    struct Case {
        const char* function;
        const char* shown;
    };
    const Case cases[] = {
        {"-[ZLVSortedDictionary objectAtIndex:]", "[-[ZLVSortedDictionary:9]"},
        {"+[ZLVLogger stringFromLogLevel:]", "[+[ZLVLogger:9]"},
        {"plainFunction", "[plainFunction:9]"},
        // Without a space, the engine's own shortening still ends the name at its argument list.
        {"ZLVParams::init()", "[ZLVParams::init:9]"},
        {"", "[:9]"},
        {nullptr, "[:9]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.function ? c.function : "(null)");
        capture.clear();
        ZLVLogger::logWithLevel(ZLVLogLevel::Info, c.function, 9, "text");
        ASSERT_EQ(capture.lines().size(), 1u);
        // The tag in front and the bracket behind fix both ends of the name, so one cut too late
        // or too early does not match. A null name is shown like an empty one.
        EXPECT_NE(capture.lines()[0].find(std::string(" [Z]") + c.shown + "["), std::string::npos)
            << capture.lines()[0];
    }
}

TEST_F(ZLVLoggerTest, AnUnknownThresholdIsStoredWarnsAsAnEngineLineAndSilencesTheEngine) {
    struct Case {
        ZLVLoggerLevel before;
        int32_t unknown;
        bool warned; // the warning passes the minimum in force before the change
    };
    // The warning has level 3. It passes the minimum 0 of All and the minimum 3 of Warning, but
    // not 4 or 5. The number therefore has to be translated, with its warning, before the new
    // minimum takes effect, as that one would silence the warning every time.
    const Case cases[] = {
        {ZLVLoggerLevel::All, 1, true},
        {ZLVLoggerLevel::Warning, -1, true},
        {ZLVLoggerLevel::Error, 5, false},
        {ZLVLoggerLevel::Off, 1000, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unknown);
        ZLVLogger::setLoggerLevel(c.before);
        capture.clear();
        ZLVLogger::setLoggerLevel(static_cast<ZLVLoggerLevel>(c.unknown));

        // The number is stored as given, not replaced by a known threshold, although its name
        // reads "Unknown".
        EXPECT_EQ(static_cast<int32_t>(ZLVLogger::loggerLevel()), c.unknown);
        EXPECT_STREQ(ZLVLogger::stringFromLoggerLevel(ZLVLogger::loggerLevel()), "Unknown");
        EXPECT_EQ(__ZLVLogger::minimumLevel(), __ZLVLogger::kOff);
        // The tag [Z++] marks a line of the engine itself, as opposed to [Z] for public lines.
        const std::string warning = "[Z++][nativeLogLevelFromLoggerLevel:";
        const std::string text = "] Unrecognised ZLVLogLevel (" + std::to_string(c.unknown) + ")";
        if (c.warned) {
            ASSERT_EQ(capture.lines().size(), 1u);
            EXPECT_NE(capture.lines()[0].find(warning), std::string::npos) << capture.lines()[0];
            EXPECT_NE(capture.lines()[0].find("\u26A0\uFE0FWARNING" + text), std::string::npos)
                << capture.lines()[0];
        } else {
            EXPECT_TRUE(capture.lines().empty());
        }
    }
}

TEST_F(ZLVLoggerTest, ALineOfAnUnknownLevelIsWrittenWithoutALevelNameAfterAWarning) {
    for (const int32_t level : {7, -1, 5}) {
        SCOPED_TRACE(level);
        capture.clear();
        ZLVLogger::logWithLevel(static_cast<ZLVLogLevel>(level), "-[ZLVFoo bar]", 3, "odd %d", level);
        const auto lines = capture.lines();
        // One line is the engine's warning and the other is the message itself. Even -1 is written
        // with the engine minimum at 2, so the engine does not filter by the raw number.
        ASSERT_EQ(lines.size(), 2u);
        EXPECT_NE(lines[0].find("[Z++][nativeLogLevelFromLevel:"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find("] Unrecognised ZLVLogLevel (" + std::to_string(level) + ")"),
                  std::string::npos);
        // The brackets for the level name stay, but empty, so the line keeps its usual form.
        EXPECT_NE(lines[1].find(" [Z][-[ZLVFoo:3][] odd " + std::to_string(level)), std::string::npos)
            << lines[1];
    }
    // Level 5 has no level name and passes every engine minimum.
    ZLVLogger::setLoggerLevel(ZLVLoggerLevel::Error);
    capture.clear();
    // The engine minimum is now 4, which holds back the warning of level 3 about the unknown level
    // but not the message.
    ZLVLogger::logWithLevel(static_cast<ZLVLogLevel>(7), "f", 3, "still written");
    EXPECT_TRUE(capture.contains("[Z][f:3][] still written"));
    EXPECT_EQ(ZLVLogger::stringFromLogLevel(static_cast<ZLVLogLevel>(7)), std::string("Unknown"));
}

TEST_F(ZLVLoggerTest, AnEmptyOrAbsentFormatWritesNothing) {
    ZLVLogger::logWithLevel(ZLVLogLevel::Error, "f", 1, "");
    ZLVLogger::logWithLevel(ZLVLogLevel::Error, "f", 1, nullptr);
    // An argument without a format does not count as a mismatch: there is no warning line either.
    ZLVLogger::logWithLevel(ZLVLogLevel::Error, "f", 1, nullptr, 3);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(ZLVLoggerTest, AFormatThatDoesNotFitItsArgumentsIsWrittenUnfilledAfterAWarning) {
    // The arguments are in the wrong order: a number meets %s and a text meets %d. Neither is
    // converted, and the message is kept in its raw form so that the call still leaves a trace.
    ZLVLogger::logWithLevel(ZLVLogLevel::Error, "-[ZLVFoo bar]", 5, "%s is on level %d", 12, "B1");
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[0].find("[Z++]"), std::string::npos);
    EXPECT_NE(lines[0].find("Format \"%s is on level %d\" does not fit its arguments"), std::string::npos)
        << lines[0];
    EXPECT_NE(lines[1].find("[Z][-[ZLVFoo:5][\u203C\uFE0FERROR] %s is on level %d"), std::string::npos)
        << lines[1];
}

TEST_F(ZLVLoggerTest, ALongMessageIsCutAsTheEngineCutsIt) {
    // The text has to be longer than the engine's limit for a cut to happen. If the limit were
    // raised beyond 5000, this length would have to grow with it.
    const std::string text(5000, 'x');
    ZLVLogger::logWithLevel(ZLVLogLevel::Error, "f", 1, "%@", text);
    ASSERT_EQ(capture.lines().size(), 1u);
    const std::string line = capture.lines()[0];
    // Adding 2 to the position of "] x" leads to the first x, so the difference is the length of
    // the message alone. It is one less than the limit.
    EXPECT_EQ(line.size() - line.find("] x") - 2, __ZLVLogger::kMessageSizeLimit - 1);
}

struct ZLVCaller {
    // The macro takes no function name or line number from its caller. It is used inside a member
    // function here so that the name it finds has both a class and a method.
    static void report(int floors) { ZLV_PUBLIC_LOG_WARNING("%d floors", floors); }
};

TEST_F(ZLVLoggerTest, TheLibrarysOwnCallSitesNameTheirClassAndMethod) {
    ZLVCaller::report(4);
    ASSERT_EQ(capture.lines().size(), 1u);
    // The colon directly after the method shows that the argument list was cut off before the line
    // number was added.
    EXPECT_NE(capture.lines()[0].find("ZLVCaller::report:"), std::string::npos) << capture.lines()[0];
    EXPECT_NE(capture.lines()[0].find("] 4 floors"), std::string::npos);
}

// An application's line sink: what it was handed, as it was handed.
std::mutex gLoggerSinkMutex;
// The sink is a plain function without state of its own, so its lines have to be kept in a global,
// read and written under gLoggerSinkMutex.
std::vector<std::string> gLoggerSinkLines;

void loggerSinkCollect(const char* line) {
    std::lock_guard lock(gLoggerSinkMutex);
    // The text is copied here, so nothing depends on the pointer after the call returns.
    gLoggerSinkLines.emplace_back(line);
}

// The lines of `text`, each without its break; a last line without a break counts too.
std::vector<std::string> loggerSplitLines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // For "a\nb" the first pass adds "a" and moves the start to 2, and the second finds no break,
    // adds "b" and ends the loop. A break at the very end adds no empty line: "a\n" gives one
    // line.
    while (start < text.size()) {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        start = end == std::string::npos ? text.size() : end + 1;
    }
    return lines;
}

TEST_F(ZLVLoggerTest, WithoutASinkOfItsOwnEveryLineGoesWholeToStandardErrorAndNoneToStandardOutput) {
    ZLVLogger::setLineSink(nullptr); // the default, in place of the fixture's capture
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    // An engine line (the unknown threshold's warning), then long public lines from four threads at once.
    ZLVLogger::setLoggerLevel(static_cast<ZLVLoggerLevel>(1));
    // The unknown threshold above has silenced the engine, so a known one must be set before the
    // threads start, or their lines would be lost.
    ZLVLogger::setLoggerLevel(ZLVLoggerLevel::Info);
    constexpr int kThreads = 4;
    constexpr int kLinesEach = 50;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            // Each thread writes a letter of its own, so a line mixed from two threads can be told
            // apart. The length has to stay below the engine's cut, because the full 3000
            // characters are expected back.
            const std::string text(3000, static_cast<char>('a' + t));
            for (int i = 0; i < kLinesEach; ++i) {
                ZLVLogger::logWithLevel(ZLVLogLevel::Info, "-[ZLVFoo bar:]", 5, "%@", text);
            }
        });
    }
    for (auto& thread : threads) {
        // All threads must have finished before the captured text is taken, or late lines would be
        // missing from it.
        thread.join();
    }
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string error = testing::internal::GetCapturedStderr();

    EXPECT_EQ(output, "");
    ASSERT_FALSE(error.empty());
    EXPECT_EQ(error.back(), '\n');
    const auto lines = loggerSplitLines(error);
    // One warning and 4 times 50 public lines make 201. A torn or joined line would change this
    // count.
    ASSERT_EQ(lines.size(), 1u + kThreads * kLinesEach);
    EXPECT_NE(lines[0].find("[Z++][nativeLogLevelFromLoggerLevel:"), std::string::npos) << lines[0];
    EXPECT_NE(lines[0].find("] Unrecognised ZLVLogLevel (1)"), std::string::npos) << lines[0];
    // No line of one thread is cut by another's.
    const std::string level = "[\u2139\uFE0Finfo] ";
    std::vector<int> perThread(kThreads, 0);
    for (size_t i = 1; i < lines.size(); ++i) {
        const size_t start = lines[i].find(level);
        ASSERT_NE(start, std::string::npos) << lines[i].substr(0, 80);
        const std::string message = lines[i].substr(start + level.size());
        ASSERT_EQ(message.size(), 3000u) << lines[i].substr(0, 80);
        // Finding no character that differs from the first one means the whole message came from
        // one thread.
        ASSERT_EQ(message.find_first_not_of(message[0]), std::string::npos) << lines[i].substr(0, 80);
        ++perThread[message[0] - 'a'];
    }
    // The threads may take turns in any order, so just the number of lines from each is compared.
    EXPECT_EQ(perThread, std::vector<int>(kThreads, kLinesEach));
}

TEST_F(ZLVLoggerTest, AnApplicationsSinkGetsEveryLineWithoutItsBreakAndTheStandardStreamsNone) {
    {
        // The lock is held for this small block alone. The sink takes the same mutex on this
        // thread when a line is logged, and a std::mutex cannot be locked twice by its owner.
        std::lock_guard lock(gLoggerSinkMutex);
        gLoggerSinkLines.clear();
    }
    ZLVLogger::setLineSink(&loggerSinkCollect);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    ZLVLogger::setLoggerLevel(static_cast<ZLVLoggerLevel>(1));
    ZLVLogger::setLoggerLevel(ZLVLoggerLevel::Info);
    ZLVCaller::report(2);
    const std::string output = testing::internal::GetCapturedStdout();
    const std::string error = testing::internal::GetCapturedStderr();
    // Back to standard error, which the next line shows by not reaching the sink.
    ZLVLogger::setLineSink(nullptr);
    // The earlier capture has already been collected, as GoogleTest allows one capture of a stream
    // at a time.
    testing::internal::CaptureStderr();
    ZLVCaller::report(3);
    const std::string afterwards = testing::internal::GetCapturedStderr();

    EXPECT_EQ(output, "");
    EXPECT_EQ(error, "");
    std::lock_guard lock(gLoggerSinkMutex);
    // The two lines are the engine's warning and the report of 2 floors. The report of 3 floors
    // came after the sink was taken out.
    ASSERT_EQ(gLoggerSinkLines.size(), 2u);
    EXPECT_NE(gLoggerSinkLines[0].find("[Z++][nativeLogLevelFromLoggerLevel:"), std::string::npos)
        << gLoggerSinkLines[0];
    EXPECT_NE(gLoggerSinkLines[1].find(" [Z]["), std::string::npos) << gLoggerSinkLines[1];
    // Comparing the end of the line shows that the sink gets no break, whereas the text on
    // standard error below has one.
    EXPECT_TRUE(gLoggerSinkLines[1].ends_with("] 2 floors")) << gLoggerSinkLines[1];
    EXPECT_NE(afterwards.find("] 3 floors\n"), std::string::npos) << afterwards;
}

TEST_F(ZLVLoggerTest, ALineBelowTheThresholdAllocatesNothing) {
    ZLVLogger::setLoggerLevel(ZLVLoggerLevel::Warning);
    const std::string place = "Atrium";
    // The count is read after the string is built and the threshold set, so only the logging calls
    // lie between the two readings.
    const int64_t before = threadAllocationCount();
    for (int i = 0; i < 100; ++i) {
        // The arguments are handed over as they are, and the level is checked before anything is
        // formatted from them. Building a text at the call site would allocate even for a dropped
        // line.
        ZLVLogger::logWithLevel(ZLVLogLevel::Info, "-[ZLVFoo bar:]", 1, "%@ at %d, %.2f m", place, i, 1.5);
        ZLV_PUBLIC_LOG_DEBUG("%@ at %d", place, i);
    }
    EXPECT_EQ(threadAllocationCount(), before);
    EXPECT_TRUE(capture.lines().empty());

    // The counter counts: a line that passes does allocate.
    ZLVLogger::logWithLevel(ZLVLogLevel::Error, "-[ZLVFoo bar:]", 1, "%@ at %d", place, 1);
    EXPECT_GT(threadAllocationCount(), before);
}

TEST_F(ZLVLoggerTest, LevelNames) {
    const std::pair<int32_t, const char*> levels[] = {{0, "Verbose"}, {1, "Debug"}, {2, "Info"},
                                                      {3, "Warning"}, {4, "Error"}, {5, "Unknown"},
                                                      {-1, "Unknown"}};
    for (const auto& [level, name] : levels) {
        EXPECT_STREQ(ZLVLogger::stringFromLogLevel(static_cast<ZLVLogLevel>(level)), name);
    }
    // The two scales differ at 1: it is Debug as a level of a line but no known threshold. The
    // outer thresholds lie far off at -999 and 999, so 5 is unknown here as well.
    const std::pair<int32_t, const char*> thresholds[] = {{-999, "All"}, {0, "Verbose"}, {1, "Unknown"},
                                                          {2, "Info"},   {3, "Warning"}, {4, "Error"},
                                                          {999, "Off"},  {5, "Unknown"}};
    for (const auto& [threshold, name] : thresholds) {
        EXPECT_STREQ(ZLVLogger::stringFromLoggerLevel(static_cast<ZLVLoggerLevel>(threshold)), name);
    }
}

} // namespace
