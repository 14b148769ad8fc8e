/*
 * Checks the text the logger writes and which levels it lets through, by reading lines back from a
 * LogCapture. Most tests call the logger directly with a chosen level, function and line number;
 * the last ones go through the macros, which add formatting. The minimum level is shared by all
 * tests in the process, so a test that changes it has to restore it.
 */
#include "engine/core/__ZLVLogger.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

// Restores the default level on leaving the scope, also when a failed ASSERT returns early.
struct MinimumLevelGuard {
    ~MinimumLevelGuard() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

TEST(LoggerTest, LineFormat) {
    LogCapture capture;
    __ZLVLogger::log(3, "void __Zelvor::setState(__ZelvorState)", 42, "hello world");
    // The last argument changes the tag at the front from [Z++] to [Z].
    __ZLVLogger::log(4, "void ZLVMap::draw()", 7, "from the public side", true);
    __ZLVLogger::log(2, "int main()", 1, nullptr);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    const std::string time = R"(\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}[+-]\d{4})";
    EXPECT_TRUE(std::regex_match(lines[0], std::regex(time + R"( \[Z\+\+\]\[__Zelvor::setState:42\]\[)" +
                                                      "\u26A0\uFE0FWARNING" + R"(\] hello world)")))
        << lines[0];
    EXPECT_TRUE(std::regex_match(lines[1], std::regex(time + R"( \[Z\]\[ZLVMap::draw:7\]\[)" +
                                                      "\u203C\uFE0FERROR" + R"(\] from the public side)")))
        << lines[1];
    // An absent message leaves the line ending in "] ".
    EXPECT_TRUE(lines[2].ends_with("\u2139\uFE0Finfo] ")) << lines[2];
}

TEST(LoggerTest, LevelNames) {
    EXPECT_STREQ(__ZLVLogger::levelName(0), "\U0001F4ACverbose");
    EXPECT_STREQ(__ZLVLogger::levelName(1), "\U0001F41Bdebug");
    EXPECT_STREQ(__ZLVLogger::levelName(2), "\u2139\uFE0Finfo");
    EXPECT_STREQ(__ZLVLogger::levelName(3), "\u26A0\uFE0FWARNING");
    EXPECT_STREQ(__ZLVLogger::levelName(4), "\u203C\uFE0FERROR");
    // A number past the last level gives an empty string, not a null pointer, which EXPECT_STREQ
    // would tell apart.
    EXPECT_STREQ(__ZLVLogger::levelName(5), "");
}

TEST(LoggerTest, LevelFiltering) {
    MinimumLevelGuard guard;
    struct Case {
        int minimum;
        std::vector<int> written;
    };
    // Level 1 is written whatever the minimum is: a minimum of 4 lets 1 and 4 through, and 5
    // leaves 1 alone.
    const Case cases[] = {
        {2, {1, 2, 3, 4}},
        {0, {0, 1, 2, 3, 4}},
        {4, {1, 4}},
        {5, {1}},
    };
    for (const auto& c : cases) {
        LogCapture capture;
        __ZLVLogger::setMinimumLevel(c.minimum);
        for (int level = 0; level <= 4; ++level) {
            // The level is also passed as the line number, so "[f:3]" in a captured line tells
            // which call wrote it.
            __ZLVLogger::log(level, "f", level, "x");
        }
        std::vector<int> written;
        for (const auto& line : capture.lines()) {
            for (int level = 0; level <= 4; ++level) {
                if (line.find(std::string("[f:") + std::to_string(level) + "]") != std::string::npos) {
                    written.push_back(level);
                }
            }
        }
        EXPECT_EQ(written, c.written) << "minimum " << c.minimum;
    }
}

TEST(LoggerTest, DefaultMinimumIsInfo) {
    // Holds only while other tests put the level back after changing it.
    EXPECT_EQ(__ZLVLogger::minimumLevel(), 2);
}

TEST(LoggerTest, ShortFunctionName) {
    // The return type goes, and so does everything from the first parenthesis on, which also
    // removes the tail of a lambda: "auto __Zelvor::setParams(const ..." becomes
    // "__Zelvor::setParams". A constructor has no return type to drop, and a name without
    // parentheses stays as it is.
    const std::pair<const char*, const char*> cases[] = {
        {"void __Zelvor::setState(__ZelvorState)", "__Zelvor::setState"},
        {"auto __Zelvor::setParams(const __ZelvorParams &)::(anonymous class)::operator()() const",
         "__Zelvor::setParams"},
        {"__ZLVDataStorage::__ZLVDataStorage(const std::string &)", "__ZLVDataStorage::__ZLVDataStorage"},
        {"std::string __ZLVDataStorage::getKeyValueStore(const std::string &)",
         "__ZLVDataStorage::getKeyValueStore"},
        {"plainName", "plainName"},
        {"", ""},
    };
    for (const auto& [signature, expected] : cases) {
        EXPECT_EQ(__ZLVLogger::shortFunctionName(signature), expected) << signature;
    }
}

TEST(LoggerTest, LongMessageIsCutTo4094Bytes) {
    LogCapture capture;
    const std::string text(5000, 'a');
    ZLV_LOG_WARNING("%s", text.c_str());
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    const auto start = lines[0].find("] a");
    ASSERT_NE(start, std::string::npos);
    // Adding 2 skips "] ", so only the message is counted: 4094 of the 5000 bytes remain, with no
    // line end after them.
    EXPECT_EQ(lines[0].size() - (start + 2), 4094u);
}

TEST(LoggerTest, MacroUsesCallingFunction) {
    LogCapture capture;
    [] { ZLV_LOG_ERROR("in a lambda %d", 5); }();
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("in a lambda 5"), std::string::npos);
    // A message without arguments is written as it is, percent signs included.
    ZLV_LOG_ERROR("100% done");
    // Taken as a format, "% d" would be a valid conversion and read an argument that was not
    // passed.
    EXPECT_TRUE(capture.contains("] 100% done"));
}

} // namespace
