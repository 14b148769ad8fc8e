// The run modes: which thresholds each allows, their defaults, equality and hash, and the abstract mode.
#include "api/ZelvorMode.h"

#include <gtest/gtest.h>

#include <unordered_set>

#include "api/ZelvorDebugMode.h"
#include "api/ZelvorReleaseMode.h"
#include "support/LogCapture.h"

namespace {

// The table holds raw integers cast to the level type, with values far below and above the small
// ones. Debug mode accepts all of them, while release mode accepts those from 3 upwards: 2 is
// refused and 3 allowed.
TEST(ZelvorModeTest, EachModeAllowsItsThresholds) {
    const auto debug = ZelvorDebugMode::mode();
    const auto release = ZelvorReleaseMode::mode();
    struct Case {
        int32_t level;
        bool debugAllows;
        bool releaseAllows;
    };
    const Case cases[] = {
        {-999, true, false}, {0, true, false}, {1, true, false},  {2, true, false},
        {3, true, true},     {4, true, true},  {999, true, true}, {-1000, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        EXPECT_EQ(debug->isLoggerLevelAllowed(static_cast<ZLVLoggerLevel>(c.level)), c.debugAllows);
        EXPECT_EQ(release->isLoggerLevelAllowed(static_cast<ZLVLoggerLevel>(c.level)), c.releaseAllows);
    }
    EXPECT_EQ(debug->defaultLoggerLevel(), ZLVLoggerLevel::Info);
    EXPECT_EQ(release->defaultLoggerLevel(), ZLVLoggerLevel::Warning);
    EXPECT_EQ(debug->description(), "Debug");
    EXPECT_EQ(release->description(), "Release");
}

// Equality goes by the kind of mode and not by the instance, and equal modes must hash alike or
// hashed containers would keep duplicates.
TEST(ZelvorModeTest, InstancesOfOneModeAreEqualWithEqualHashes) {
    const auto debug = ZelvorDebugMode::mode();
    const auto otherDebug = ZelvorDebugMode::mode();
    const auto release = ZelvorReleaseMode::mode();
    ASSERT_NE(debug, otherDebug); // two instances
    EXPECT_TRUE(*debug == *otherDebug);
    EXPECT_EQ(std::hash<ZelvorMode>()(*debug), std::hash<ZelvorMode>()(*otherDebug));
    EXPECT_FALSE(*debug == *release);
    EXPECT_TRUE(*release == *ZelvorReleaseMode::mode());

    // As keys: one entry per mode.
    const auto hashOf = [](const ZelvorMode* mode) { return std::hash<ZelvorMode>()(*mode); };
    const auto equal = [](const ZelvorMode* a, const ZelvorMode* b) { return *a == *b; };
    // The keys are plain pointers, but hash and comparison look at the modes behind them, so the
    // two debug instances collapse into one and three insertions leave two entries. The set owns
    // nothing; the shared pointers above keep the modes alive.
    std::unordered_set<const ZelvorMode*, decltype(hashOf), decltype(equal)> modes(4, hashOf, equal);
    modes.insert({debug.get(), otherDebug.get(), release.get()});
    EXPECT_EQ(modes.size(), 2u);
}

// The base class reports its misuse in the log and returns null, a refusal or Off, without
// throwing.
TEST(ZelvorModeTest, TheAbstractModeLogsItsErrorAndAnswersNothingUsable) {
    // Overrides nothing, so the calls below reach the base class's own implementations.
    class Unnamed : public ZelvorMode {};
    LogCapture capture;

    EXPECT_EQ(ZelvorMode::mode(), nullptr);
    EXPECT_EQ(capture.count("[Z][ZelvorMode::mode:"), 1u);
    EXPECT_TRUE(
        capture.contains("\u203C\uFE0FERROR] You can't initialize an abstract class object, use one of "
                         "the concrete subclasses"));

    // Discards the messages of the first half, so the count of two below belongs to
    // isLoggerLevelAllowed and defaultLoggerLevel, one each.
    capture.clear();
    const Unnamed unnamed;
    EXPECT_FALSE(unnamed.isLoggerLevelAllowed(ZLVLoggerLevel::Error));
    EXPECT_EQ(unnamed.defaultLoggerLevel(), ZLVLoggerLevel::Off);
    EXPECT_EQ(capture.count("\u203C\uFE0FERROR] Abstract method needs implementation"), 2u);
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // check. The address after it differs between runs.
    EXPECT_EQ(unnamed.description().rfind("<ZelvorMode: 0x", 0), 0u) << unnamed.description();
}

// The current mode is shared by the whole process, so the first check holds only if no earlier
// test left one set. Setting null at the end clears it again for the tests that follow.
TEST(ZelvorModeTest, TheCurrentModeIsNoneUntilSet) {
    EXPECT_EQ(ZelvorMode::currentMode(), nullptr);
    const std::shared_ptr<ZelvorMode> release = ZelvorReleaseMode::mode();
    ZelvorMode::setCurrentMode(release);
    EXPECT_EQ(ZelvorMode::currentMode(), release);
    ZelvorMode::setCurrentMode(nullptr);
    EXPECT_EQ(ZelvorMode::currentMode(), nullptr);
}

} // namespace
