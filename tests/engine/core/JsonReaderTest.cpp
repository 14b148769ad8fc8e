/*
 * Pins down what the reader returns for exact inputs: the result code, the offset where it stops
 * and the values it builds, including for texts that strict JSON forbids. A table of short texts
 * runs through two tests, the second parsing inside the caller's own string and expecting it back
 * unchanged. Further tests take up numbers, escapes, nesting, repeated members and the arena that
 * holds the entries. They work through JsonDocument, except for two that call parseJson directly
 * and release their arena themselves.
 */
#include "engine/core/JsonReader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

namespace {

// The code is a plain number, so renumbering the reader's constants breaks the table. The text
// ends at its first zero byte; inputs with one inside are in the in-place test further down.
struct ParseCase {
    const char* text;
    int code;
    size_t end; // offset of the end position
};

class JsonReaderCodes : public ::testing::TestWithParam<ParseCase> {};

TEST_P(JsonReaderCodes, CodeAndEndPosition) {
    const ParseCase& c = GetParam();
    JsonDocument doc(c.text);
    EXPECT_EQ(doc.code(), c.code) << c.text;
    EXPECT_EQ(doc.endOffset(), c.end) << c.text;
}

// Parsed in place, the same text gives the same answer, and the caller gets its text back byte for byte
// once the document is gone.
TEST_P(JsonReaderCodes, InPlaceGivesTheSameAnswerAndTheTextBack) {
    const ParseCase& c = GetParam();
    // A fresh copy for each case, since the in-place parse writes into the string; c.text stays as
    // the reference.
    std::string text = c.text;
    {
        JsonDocument doc(text, JsonDocument::InPlace{});
        EXPECT_EQ(doc.code(), c.code) << c.text;
        EXPECT_EQ(doc.endOffset(), c.end) << c.text;
    }
    EXPECT_EQ(text, c.text);
}

// Depth 3 gives [[[]]], so the opening brackets take offsets 0 to depth - 1.
std::string nested(int depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

INSTANTIATE_TEST_SUITE_P(
    Table, JsonReaderCodes,
    ::testing::Values(
        // Truncation: at the start of the last token, or at the end when white space ran up to it.
        ParseCase{"", 9, 0}, ParseCase{"   ", 9, 3}, ParseCase{"[1, ", 9, 4}, ParseCase{"[1", 9, 1},
        ParseCase{"{\"a\":", 9, 4}, ParseCase{"\"abc", 9, 0}, ParseCase{"  \"", 9, 2},
        ParseCase{"[\"abc", 9, 1}, ParseCase{"{\"ab", 9, 1},
        // Success: the end position is just after the first complete value.
        ParseCase{"[1] x", 0, 3}, ParseCase{" 7 ", 0, 2}, ParseCase{"\"a\"", 0, 3}, ParseCase{"null", 0, 4},
        ParseCase{"[1 2]", 0, 5}, ParseCase{"{\"a\" 1}", 0, 7}, ParseCase{"[1,]", 0, 4},
        ParseCase{"{\"a\":1,}", 0, 8}, ParseCase{"-.5", 0, 3}, ParseCase{"01", 0, 2}, ParseCase{"1e", 0, 2},
        // Numbers.
        ParseCase{"123abc", 1, 3}, ParseCase{"- ", 1, 1}, ParseCase{"-", 1, 1}, ParseCase{"1.5.", 1, 3},
        ParseCase{".5", 7, 0}, ParseCase{"+1", 7, 0},
        // Literals: at the first byte of the token.
        ParseCase{"tru", 3, 0}, ParseCase{"trueX", 3, 0}, ParseCase{"[nul]", 3, 1}, ParseCase{"fals", 3, 0},
        // Nesting.
        ParseCase{"]", 5, 0}, ParseCase{"[1]]", 0, 3}, ParseCase{"[}", 6, 1}, ParseCase{"{]", 6, 1},
        ParseCase{"{\"a\"}", 7, 4}, ParseCase{"{1:2}", 8, 1}, ParseCase{"{[1]:2}", 8, 3},
        ParseCase{"[,1]", 7, 1}, ParseCase{"[1,,2]", 7, 3}, ParseCase{"{\"a\",1}", 7, 4},
        ParseCase{"[1:2]", 7, 2}, ParseCase{"{\"a\"::1}", 7, 5}, ParseCase{",", 7, 0}, ParseCase{"x", 7, 0},
        // Strings.
        ParseCase{"\"\\x\"", 2, 2}, ParseCase{"\"a\tb\"", 2, 2}, ParseCase{"\"\x7F\"", 2, 1},
        ParseCase{"\"\\u12G4\"", 2, 5}, ParseCase{"\"\\u12", 2, 5}, ParseCase{"\"\\", 2, 2},
        ParseCase{"\"a\"b", 2, 3}, ParseCase{"[\"a\"1]", 2, 4}));

TEST(JsonReader, NestingLimit) {
    JsonDocument ok(nested(kJsonMaxDepth));
    EXPECT_EQ(ok.code(), kJsonOk);
    const std::string deeper = nested(kJsonMaxDepth + 1);
    JsonDocument tooDeep(deeper);
    EXPECT_EQ(tooDeep.code(), kJsonTooDeep);
    // The first bracket beyond the limit stands at offset kJsonMaxDepth, and the parse stops on
    // it.
    EXPECT_EQ(tooDeep.endOffset(), static_cast<size_t>(kJsonMaxDepth));
}

TEST(JsonReader, NumbersFollowDigitArithmetic) {
    struct Case {
        const char* text;
        double value;
    };
    // Values are compared exactly, so the table records the rounding of the digit arithmetic: 0.3
    // is expected as 3 * 0.1 gives it in doubles, not as the nearest double to 0.3. An exponent
    // without digits counts as zero, so 1e reads as 1.
    const Case cases[] = {
        {"-.5", -0.5},
        {"01", 1.0},
        {"1e", 1.0},
        {"1E+2", 100.0},
        {"0.3", 0.30000000000000004},
        {"2.5e-1", 0.25},
        {"-12", -12.0},
        {"1e0", 1.0},
        {"123456789", 123456789.0},
    };
    for (const Case& c : cases) {
        JsonDocument doc(c.text);
        ASSERT_EQ(doc.code(), kJsonOk) << c.text;
        ASSERT_EQ(doc.root().getTag(), JSON_NUMBER);
        EXPECT_EQ(doc.root().number, c.value) << c.text;
    }
    JsonDocument negativeZero("-0");
    // -0.0 == 0.0 holds, so only the sign bit can show that the minus was kept.
    EXPECT_TRUE(std::signbit(negativeZero.root().number));
}

TEST(JsonReader, NumbersAtTheEndsOfTheDoubleRange) {
    struct Case {
        const char* text;
        double value;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // Numbers out of range are not errors: they read as infinity or zero with kJsonOk. 0e400 must
    // stay 0, although multiplying zero by an overflowed power of ten would give NaN.
    const Case cases[] = {
        // Representable: read correctly rounded instead of overflowing or underflowing early.
        {"1.7976931348623157e308", 1.7976931348623157e308},
        {"-1.7976931348623157e308", -1.7976931348623157e308},
        {"5e-324", 4.9406564584124654e-324},
        {"1e-320", 1e-320},
        {"0e400", 0.0},
        // Beyond the range.
        {"1e309", inf},
        {"-1e400", -inf},
        {"1e-400", 0.0},
    };
    for (const Case& c : cases) {
        JsonDocument doc(c.text);
        ASSERT_EQ(doc.code(), kJsonOk) << c.text;
        EXPECT_EQ(doc.root().number, c.value) << c.text;
    }
}

// Copies the text into a std::string before the document goes away. A parse that fails or gives no
// string returns a marker instead, so toString() is called on strings only and the caller's
// comparison still fails.
std::string decoded(const char* text) {
    JsonDocument doc(text);
    EXPECT_EQ(doc.code(), kJsonOk) << text;
    if (!doc.ok() || doc.root().getTag() != JSON_STRING) {
        return "<not a string>";
    }
    return doc.root().toString();
}

TEST(JsonReader, StringEscapes) {
    EXPECT_EQ(decoded(R"("\u00e9")"), "\xC3\xA9");
    EXPECT_EQ(decoded(R"("\u00E9")"), "\xC3\xA9");
    EXPECT_EQ(decoded(R"("\"\\\/\b\f\n\r\t")"), "\"\\/\b\f\n\r\t");
    // One escape for each UTF-8 length below the surrogate pairs: U+0041 takes one byte, U+07FF is
    // the last to take two and U+FFFF the last to take three.
    EXPECT_EQ(decoded(R"("\u0041\u07FF\uFFFF")"), "A\xDF\xBF\xEF\xBF\xBF");
    // A surrogate pair is one four-byte sequence (U+1F600).
    EXPECT_EQ(decoded(R"("\uD83D\uDE00")"), "\xF0\x9F\x98\x80");
    // The highest pair: 0x3FF from each half gives 0x10000 + (0x3FF << 10) + 0x3FF = U+10FFFF, the
    // last code point.
    EXPECT_EQ(decoded(R"("\udbff\udfff")"), "\xF4\x8F\xBF\xBF");
    // Lone surrogates are written by themselves, three bytes each.
    EXPECT_EQ(decoded(R"("\uD83Dx")"), "\xED\xA0\xBD"
                                       "x");
    // Low before high is not a pair, so each half is written separately.
    EXPECT_EQ(decoded(R"("\uDE00\uD83D")"), "\xED\xB8\x80\xED\xA0\xBD");
    // The escape after the high half is no low surrogate and must still come out as its own
    // character. The expected literal is split because \xBD followed directly by A would read as
    // one longer hex escape.
    EXPECT_EQ(decoded(R"("\uD83D\u0041")"), "\xED\xA0\xBD"
                                            "A");
    // Raw UTF-8 passes unchanged; \u0000 ends the text for its readers.
    EXPECT_EQ(decoded("\"\xE2\x82\xAC\xF0\x9F\x98\x80\""), "\xE2\x82\xAC\xF0\x9F\x98\x80");
    EXPECT_EQ(decoded(R"("ab\u0000cd")"), "ab");
}

TEST(JsonReader, InPlaceParseHoldsPlainStringsInTheTextAndGivesItBack) {
    struct Case {
        std::string text;
        int code;
    };
    // The last two cases give a length, since the zero byte would otherwise cut them short while
    // the std::string is built. In the final one it stands inside a string, so the parse meets the
    // end before a closing quote.
    const std::vector<Case> cases = {
        {R"({"plain": "text", "escaped": "a\"b\u00e9", "list": ["x", "", "\n"]})", kJsonOk},
        // Failures after strings were terminated, and inside an escaped one.
        {R"({"a": "b", "c": tru})", kJsonBadLiteral},
        {R"(["a", "b\q"])", kJsonBadString},
        {R"({"a": "b", "c": "d)", kJsonTruncated},
        // A NUL ends the parse; what follows it is never touched.
        {std::string("[\"a\"]\0[\"b\"]\0\"", 12), kJsonOk},
        {std::string("[\"a\0\"]", 6), kJsonTruncated},
    };
    for (const Case& c : cases) {
        std::string text = c.text;
        // Kept to tell strings that lie inside the buffer from those stored elsewhere, and to
        // check later that the buffer has not moved.
        const char* const begin = text.data();
        {
            JsonDocument doc(text, JsonDocument::InPlace{});
            EXPECT_EQ(doc.code(), c.code) << c.text;
            // Only the first case gets here; the others check the code and the restored text.
            if (doc.ok() && doc.root().getTag() == JSON_OBJECT) {
                std::vector<std::string> strings;
                std::vector<bool> inText;
                for (const JsonEntry* e = doc.root().toNode(); e != nullptr; e = e->next) {
                    const JsonValue& v = e->value;
                    // Handles a plain member as a list of one. For an array the loop walks its
                    // items; otherwise it starts at the member itself and stops after one round,
                    // because following its next would visit the sibling members twice.
                    for (const JsonEntry* item = v.getTag() == JSON_ARRAY ? v.toNode() : e; item != nullptr;
                         item = v.getTag() == JSON_ARRAY ? item->next : nullptr) {
                        const char* s = item->value.toString();
                        strings.emplace_back(s);
                        inText.push_back(s >= begin && s < begin + text.size());
                    }
                }
                EXPECT_EQ(strings, (std::vector<std::string>{"text", "a\"b\xC3\xA9", "x", "", "\n"}));
                // Only strings with escapes are decoded apart; the others are read where they stand.
                EXPECT_EQ(inText, (std::vector<bool>{true, false, true, true, false}));
            }
        }
        EXPECT_EQ(text, c.text) << c.text;
        EXPECT_EQ(text.data(), begin) << "the text was reallocated";
    }
}

TEST(JsonReader, BadEscapeAfterHighSurrogate) {
    JsonDocument doc(R"("\uD83D\uZZZZ")");
    EXPECT_EQ(doc.code(), kJsonBadString);
    // After the quote the first escape fills offsets 1 to 6 and the second starts at 7, so 9 is
    // its first bad hex digit. The error is reported there, and the high half is not accepted as a
    // lone surrogate.
    EXPECT_EQ(doc.endOffset(), 9u);
}

TEST(JsonReader, ObjectKeepsDuplicateMembersInOrder) {
    JsonDocument doc(R"({"a": 1, "b": [true, false, null], "a": "x"})");
    ASSERT_TRUE(doc.ok());
    ASSERT_EQ(doc.root().getTag(), JSON_OBJECT);
    std::vector<std::string> keys;
    for (JsonEntry* e = doc.root().toNode(); e != nullptr; e = e->next) {
        keys.emplace_back(e->key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"a", "b", "a"}));
    // The second entry. The one after it is the repeated a, whose value must be the text x and not
    // the earlier number 1.
    const JsonEntry* b = doc.root().toNode()->next;
    std::vector<int> tags;
    for (JsonEntry* e = b->value.toNode(); e != nullptr; e = e->next) {
        tags.push_back(e->value.getTag());
    }
    EXPECT_EQ(tags, (std::vector<int>{JSON_TRUE, JSON_FALSE, JSON_NULL}));
    EXPECT_STREQ(b->next->value.toString(), "x");
}

TEST(JsonReader, EmptyContainersHaveNoEntries) {
    JsonDocument doc("[[], {}]");
    ASSERT_TRUE(doc.ok());
    const JsonEntry* first = doc.root().toNode();
    EXPECT_EQ(first->value.getTag(), JSON_ARRAY);
    // An empty container has a null list, so a loop over toNode() does not run; only the tag tells
    // [] from {}.
    EXPECT_EQ(first->value.toNode(), nullptr);
    EXPECT_EQ(first->next->value.getTag(), JSON_OBJECT);
    EXPECT_EQ(first->next->value.toNode(), nullptr);
    EXPECT_EQ(first->next->next, nullptr);
}

TEST(JsonReader, ResultIsLeftAsSetOnFailure) {
    // An array rather than a pointer to a literal, because parseJson takes a mutable buffer.
    char text[] = "[1, 2";
    char* end = nullptr;
    JsonValue result;
    // A marker value: the failed parse must leave both it and the initial null tag alone, even
    // though the 1 had already been read.
    result.number = 42.0;
    JsonArena arena;
    EXPECT_EQ(parseJson(text, &end, &result, arena), kJsonTruncated);
    EXPECT_EQ(result.getTag(), JSON_NULL);
    EXPECT_EQ(result.number, 42.0);
    arena.releaseAll();
}

TEST(JsonArena, BlocksGrowAndOversizedRequestsGoBehindTheHead) {
    std::string text = "{";
    for (int i = 0; i < 400; ++i) {
        text += "\"k" + std::to_string(i) + "\": " + std::to_string(i) + ",";
    }
    // The loop leaves a comma before this brace, which the reader accepts.
    text += "}";
    std::vector<char> buffer(text.begin(), text.end());
    // The parse ends at a zero byte, and copying the characters of a std::string does not bring
    // its terminator along.
    buffer.push_back('\0');
    JsonArena arena;
    JsonValue root;
    char* end = nullptr;
    ASSERT_EQ(parseJson(buffer.data(), &end, &root, arena), kJsonOk);
    // 400 members of 32 bytes in blocks of 4096 bytes with a 16-byte header.
    EXPECT_EQ(arena.blockCount(), 4u);
    int count = 0;
    for (JsonEntry* e = root.toNode(); e != nullptr; e = e->next) {
        EXPECT_EQ(e->value.number, count++);
    }
    EXPECT_EQ(count, 400);

    // The fourth block is mostly empty, so these 8 bytes fit without a new block. The 10000 bytes
    // below exceed a whole block and get their own, making five.
    void* headSpace = arena.allocate(8);
    void* big = arena.allocate(10000);
    ASSERT_NE(big, nullptr);
    EXPECT_EQ(arena.blockCount(), 5u);
    // The head stays the block being filled: the next small request lands right after the previous one.
    EXPECT_EQ(static_cast<char*>(arena.allocate(8)), static_cast<char*>(headSpace) + 8);
    // Even a 3-byte request starts at a multiple of 8, the alignment that the double in an entry
    // needs.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(arena.allocate(3)) % 8, 0u);
    // Frees the oversized block along with the others; the entries under root, headSpace and big
    // must not be used after this.
    arena.releaseAll();
    EXPECT_EQ(arena.blockCount(), 0u);
}

} // namespace
