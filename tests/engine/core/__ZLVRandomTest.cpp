#include "engine/core/__ZLVRandom.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>

namespace {

TEST(RandomTest, SeededEngineIsTheStandardMersenneTwister) {
    // The standard's check value: the 10,000th output of a default-seeded mt19937.
    __ZLVRandom random(5489u);
    random.engine().discard(9999);
    EXPECT_EQ(random.engine()(), 4123659995u);
}

TEST(RandomTest, UniformMatchesTheStandardCanonicalDraw) {
    // libstdc++'s generate_canonical<double, 53> takes the same two outputs, first as the low word.
    for (const uint32_t seed : {1u, 42u, 5489u, 4294967295u}) {
        __ZLVRandom random(seed);
        std::mt19937 reference(seed);
        for (int i = 0; i < 20000; ++i) {
            const double expected = std::generate_canonical<double, 53>(reference);
            const double u = random.uniform();
            ASSERT_EQ(u, expected) << "seed " << seed << " draw " << i;
            ASSERT_GE(u, 0.0);
            ASSERT_LT(u, 1.0);
        }
    }
}

TEST(RandomTest, NormalIsThePolarMethodReturningTheFirstValueOfEachPair) {
    // libstdc++'s normal_distribution runs the same polar loop over the same canonical draws but
    // returns the second value of each pair first: ours come out pairwise swapped.
    for (const uint32_t seed : {7u, 5489u}) {
        __ZLVRandom random(seed);
        std::mt19937 reference(seed);
        std::normal_distribution<double> normal(0.0, 1.0);
        for (int i = 0; i < 5000; ++i) {
            const double second = normal(reference);
            const double first = normal(reference);
            ASSERT_EQ(random.normal(), first) << "pair " << i;
            ASSERT_EQ(random.normal(), second) << "pair " << i;
        }
    }
}

TEST(RandomTest, NormalDrawsHaveUnitVariance) {
    __ZLVRandom random(123u);
    double sum = 0, sumSquares = 0;
    const int n = 200000;
    for (int i = 0; i < n; ++i) {
        const double x = random.normal();
        sum += x;
        sumSquares += x * x;
    }
    EXPECT_NEAR(sum / n, 0, 0.01);
    EXPECT_NEAR(sumSquares / n, 1, 0.01);
}

// mt19937 tempers each state word into an output; these undo the four tempering steps.
uint32_t undoRightShift(uint32_t v, int shift) {
    uint32_t x = v;
    for (int i = 0; i <= 32 / shift; ++i) {
        x = v ^ (x >> shift);
    }
    return x;
}

uint32_t undoLeftShift(uint32_t v, int shift, uint32_t mask) {
    uint32_t x = v;
    for (int i = 0; i <= 32 / shift; ++i) {
        x = v ^ ((x << shift) & mask);
    }
    return x;
}

uint32_t untemper(uint32_t output) {
    uint32_t y = undoRightShift(output, 18);
    y = undoLeftShift(y, 15, 0xefc60000u);
    y = undoLeftShift(y, 7, 0x9d2c5680u);
    return undoRightShift(y, 11);
}

// An engine whose next two outputs are `first` and `second` (the state is read as 624 words and
// the position within them).
std::string engineStateYielding(uint32_t first, uint32_t second) {
    std::ostringstream state;
    for (int i = 0; i < 624; ++i) {
        state << (i == 622 ? untemper(first) : i == 623 ? untemper(second) : 0u) << ' ';
    }
    state << 622;
    return state.str();
}

TEST(RandomTest, UniformStaysBelowOne) {
    struct Case {
        uint32_t low, high;
        double expected;
    };
    const Case cases[] = {
        // The exact sum 2^64 - 1 rounds up to 2^64: the draw would be 1.0.
        {0xFFFFFFFFu, 0xFFFFFFFFu, 1.0 - 0x1p-53},
        {0xFFFFFC00u, 0xFFFFFFFFu, 1.0 - 0x1p-53},
        // The largest sum that still rounds down.
        {0xFFFFFBFFu, 0xFFFFFFFFu, 1.0 - 0x1p-53},
        {0u, 0u, 0.0},
        {0u, 0x80000000u, 0.5},
    };
    for (const auto& c : cases) {
        __ZLVRandom random(1u);
        std::istringstream(engineStateYielding(c.low, c.high)) >> random.engine();
        std::mt19937 check = random.engine();
        ASSERT_EQ(check(), c.low);
        ASSERT_EQ(check(), c.high);
        EXPECT_EQ(random.uniform(), c.expected) << std::hex << c.low << ' ' << c.high;
    }
}

TEST(RandomTest, CopiesContinueTheSameSequence) {
    __ZLVRandom original(99u);
    original.uniform();
    original.normal(); // leaves the pair's second value cached
    __ZLVRandom copy = original;
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(copy.normal(), original.normal());
        EXPECT_EQ(copy.uniform(), original.uniform());
        EXPECT_EQ(copy.engine()(), original.engine()());
    }
}

TEST(RandomTest, SystemSeededSourcesDiffer) {
    __ZLVRandom a;
    __ZLVRandom b;
    bool differs = false;
    for (int i = 0; i < 4 && !differs; ++i) {
        differs = a.uniform() != b.uniform();
    }
    EXPECT_TRUE(differs);
}

} // namespace
