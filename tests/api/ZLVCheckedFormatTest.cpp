// The checked formatter against the C library's printf, and the formats it refuses to fill.
#include "api/ZLVCheckedFormat.h"

#include <gtest/gtest.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// printf's answer: the compiler checks that each case hands it the types its format names.
__attribute__((format(printf, 1, 2))) std::string printed(const char* format, ...) {
    char buffer[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(buffer, sizeof buffer, format, args);
    va_end(args);
    return buffer;
}

template <class... Args> std::string filled(const char* format, const Args&... args) {
    std::string problem;
    std::string out = ZLVCheckedFormat::format(format, &problem, args...);
    EXPECT_EQ(problem, "") << format;
    return out;
}

struct Case {
    const char* format;
    std::string ours;
    std::string printfs;
};

#define PRINTF_CASE(format, ...)                                                                             \
    Case {                                                                                                   \
        format, filled(format, __VA_ARGS__), printed(format, __VA_ARGS__)                                    \
    }

TEST(ZLVCheckedFormatTest, FillsAsPrintfDoesWhenTheArgumentsFit) {
    const int32_t level = -7;
    const uint32_t count = 4000000000u;
    const int64_t big = -9000000000123LL;
    const uint16_t port = 8080;
    int local = 0;
    const Case cases[] = {
        PRINTF_CASE("plain %% text %d", 0),
        PRINTF_CASE("level %d of %i", level, 3),
        PRINTF_CASE("%u|%x|%X|%o|%#x", count, count, 255u, 8u, 255u),
        PRINTF_CASE("%+05d|%-6d|%6d|% d", 42, 42, -42, 42),
        PRINTF_CASE("%lld|%llu|%lx", static_cast<long long>(big), 18446744073709551615ULL, 0xdeadbeefUL),
        PRINTF_CASE("%hd|%hhd|%hu|%hhu", 70000, 300, 70000, 300),
        PRINTF_CASE("%x|%u", -1, -1),
        PRINTF_CASE("%hu", port),
        PRINTF_CASE("%c%c", 'Z', 76),
        PRINTF_CASE("%f|%.2f|%10.3f|%-10.1f|", 3.14159, 2.005, -1.5, 0.25),
        PRINTF_CASE("%e|%E|%g|%G|%a", 12345.678, 0.000123, 1e-10, 1e20, 1.0),
        PRINTF_CASE("%.2Lf", 2.5L),
        PRINTF_CASE("%s|%.3s|%8s|%-8s|", "Atrium", "Atrium", "B1", "B1"),
        PRINTF_CASE("%*d|%-*d|%.*f|%*s|", 5, 1, 5, 2, 3, 1.0, -4, "x"),
        PRINTF_CASE("%.*s|", -1, "negative precision is none"),
        PRINTF_CASE("%p|%p", static_cast<void*>(&local), static_cast<void*>(nullptr)),
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.ours, c.printfs) << c.format;
    }
    // A null text is undefined for printf (the C library happens to print "(null)"), so it is not
    // asked of it.
    EXPECT_EQ(filled("%s", static_cast<const char*>(nullptr)), "(null)");
}

TEST(ZLVCheckedFormatTest, IntegersAreReadAtTheirOwnWidth) {
    // printf would read only part of these under "%d"; the checked formatter shows the value.
    EXPECT_EQ(filled("%d", int64_t{-9000000000123}), "-9000000000123");
    EXPECT_EQ(filled("%d", uint64_t{18446744073709551615ULL}), "18446744073709551615");
    EXPECT_EQ(filled("%u", int8_t{-1}), "255");
    EXPECT_EQ(filled("%d|%d", true, false), "1|0");
    enum class Floor : int16_t { Basement = -1 };
    EXPECT_EQ(filled("%d", Floor::Basement), "-1");
}

TEST(ZLVCheckedFormatTest, FillsObjectsAndTextsForTheObjectDirective) {
    struct Venue {
        std::string description() const { return "{Venue: Mall}"; }
    };
    const Venue venue;
    const auto shared = std::make_shared<Venue>();
    const std::shared_ptr<Venue> none;
    const Venue* pointer = &venue;
    const Venue* nullPointer = nullptr;
    const std::string text = "text";
    const std::string_view view = "view";

    EXPECT_EQ(filled("%@ %@ %@ %@", venue, shared, pointer, text),
              "{Venue: Mall} {Venue: Mall} {Venue: Mall} text");
    EXPECT_EQ(filled("%@|%@|%@", none, nullPointer, static_cast<const char*>(nullptr)),
              "(null)|(null)|(null)");
    EXPECT_EQ(filled("[%8@][%-6@][%.2@]", view, view, venue), "[    view][view  ][{V]");
    EXPECT_EQ(filled("%s", text), "text");
}

TEST(ZLVCheckedFormatTest, AFormatThatDoesNotFitIsLeftUnfilledWithTheReason) {
    struct Venue {
        std::string description() const { return "Mall"; }
    };
    const Venue venue;
    int local = 0;
    struct Case {
        const char* format;
        std::string problem;
        std::string reason;
    };
    std::string problem;
    const auto misfit = [&problem](const char* format, const auto&... args) {
        problem.clear();
        const std::string out = ZLVCheckedFormat::format(format, &problem, args...);
        EXPECT_EQ(out, format);
        return problem;
    };
    const Case cases[] = {
        {"%d floors", misfit("%d floors", "three"), "\"%d\" was given a text"},
        {"%s", misfit("%s", 3), "\"%s\" was given an integer"},
        {"%f", misfit("%f", 3), "\"%f\" was given an integer"},
        {"%d", misfit("%d", 2.5), "\"%d\" was given a floating-point number"},
        {"%@", misfit("%@", 3), "\"%@\" was given an integer"},
        {"%s", misfit("%s", venue), "\"%s\" was given an object"},
        {"%p", misfit("%p", "text"), "\"%p\" was given a text"},
        {"%d of %d", misfit("%d of %d", 1), "\"%d\" has no argument"},
        {"%d", misfit("%d", 1, 2), "more arguments (2) than the format takes (1)"},
        {"%n", misfit("%n", &local), "unknown directive \"%n\""},
        {"%k", misfit("%k", 1), "unknown directive \"%k\""},
        {"100%", misfit("100%"), "the directive at 3 has no conversion"},
        {"%*d", misfit("%*d", "wide", 1), "the \"*\" of the directive at 0 was given a text"},
        {"%99999d", misfit("%99999d", 1), "the directive at 0 asks for more than 65535 characters"},
        {"%.*s", misfit("%.*s", 100000, "x"), "the directive at 0 asks for more than 65535 characters"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.problem, c.reason) << c.format;
    }
}

TEST(ZLVCheckedFormatTest, FillAppendsOnlyWhenEverythingFits) {
    std::string out = "kept ";
    const ZLVCheckedFormat::Argument good[] = {3};
    EXPECT_TRUE(ZLVCheckedFormat::fill(out, "%d", good));
    EXPECT_EQ(out, "kept 3");
    const ZLVCheckedFormat::Argument bad[] = {1, "x"};
    EXPECT_FALSE(ZLVCheckedFormat::fill(out, " %d and %d", bad));
    EXPECT_EQ(out, "kept 3");
}

} // namespace
