// Structured predicates on map features: how comparisons meet numbers, texts, booleans and NULL, how
// compounds nest, that the hashed or-compound answers as the plain one does, and the log text.
#include "platform/map/ZLVMapPredicate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using Op = ZLVMapPredicate::Operator;

// Taking the value type as the parameter lets a literal convert on the way in, so how the literal
// is written fixes its kind: 2 is an integer, 2.0 a real, "2" a text, and nullptr a null that is
// present under its key.
ZLVMapAttributes predicateAttributes(const char* key, ZLVMapAttributeValue value) {
    return {{key, std::move(value)}};
}

// Each row evaluates one comparison against at most one attribute. Together the rows pin the rules
// the other tests build on: numbers compare by value whatever their type, kinds do not mix, and
// NULL stands for both a missing and a null attribute.
TEST(MapPredicateTest, ComparisonsMeetValuesAsThePlatformDoes) {
    const ZLVMapAttributes missing;
    struct Case {
        const char* name;
        ZLVMapPredicate predicate;
        ZLVMapAttributes attributes;
        bool holds;
    };
    // Some rows rule out tempting shortcuts. 9007199254740993 is 2^53 + 1, which a double cannot
    // hold; converting it would round to 9007199254740992 and make the two equal, so integer and
    // real must be compared exactly. And >= is not simply "greater or equal": against NULL it is
    // false for a missing attribute, although == NULL is true there.
    const std::vector<Case> cases = {
        {"number equals number", ZLVMapPredicate::equalTo("lvl", 2), predicateAttributes("lvl", 2), true},
        {"integer equals the same real", ZLVMapPredicate::equalTo("lvl", 2), predicateAttributes("lvl", 2.0),
         true},
        {"number never equals text", ZLVMapPredicate::equalTo("lvl", 2), predicateAttributes("lvl", "2"),
         false},
        {"text never equals number", ZLVMapPredicate::equalTo("lvl", "2"), predicateAttributes("lvl", 2),
         false},
        {"text equals text", ZLVMapPredicate::equalTo("lvl", "*ALL*"), predicateAttributes("lvl", "*ALL*"),
         true},
        {"texts keep case", ZLVMapPredicate::equalTo("name", "Cafe"), predicateAttributes("name", "cafe"),
         false},
        {"true is the number 1", ZLVMapPredicate::equalTo("open", 1), predicateAttributes("open", true),
         true},
        {"false is not the text false", ZLVMapPredicate::equalTo("open", "false"),
         predicateAttributes("open", false), false},
        {"NULL matches a missing attribute", ZLVMapPredicate::equalTo("fid", nullptr), missing, true},
        {"NULL matches a null attribute", ZLVMapPredicate::equalTo("fid", nullptr),
         predicateAttributes("fid", nullptr), true},
        {"NULL misses a present attribute", ZLVMapPredicate::equalTo("fid", nullptr),
         predicateAttributes("fid", ""), false},
        {"!= NULL holds for a present attribute", ZLVMapPredicate::comparison("fid", Op::notEqualTo, nullptr),
         predicateAttributes("fid", "a"), true},
        {"a number misses a missing attribute", ZLVMapPredicate::equalTo("lvl", 0), missing, false},
        {"!= holds across kinds", ZLVMapPredicate::comparison("lvl", Op::notEqualTo, 2),
         predicateAttributes("lvl", "2"), true},
        {"< between numbers", ZLVMapPredicate::comparison("lvl", Op::lessThan, 3),
         predicateAttributes("lvl", 2.5), true},
        {"<= at equality", ZLVMapPredicate::comparison("lvl", Op::lessThanOrEqualTo, 2),
         predicateAttributes("lvl", 2.0), true},
        {"> between texts", ZLVMapPredicate::comparison("name", Op::greaterThan, "B"),
         predicateAttributes("name", "C"), true},
        {"ordering across kinds is false", ZLVMapPredicate::comparison("lvl", Op::lessThan, 3),
         predicateAttributes("lvl", "1"), false},
        {"ordering against NULL is false",
         ZLVMapPredicate::comparison("lvl", Op::greaterThanOrEqualTo, nullptr), missing, false},
        {"NaN equals nothing", ZLVMapPredicate::equalTo("x", std::nan("")),
         predicateAttributes("x", std::nan("")), false},
        {"a large integer is exact", ZLVMapPredicate::equalTo("id", int64_t{9007199254740993}),
         predicateAttributes("id", 9007199254740992.0), false},
        {"lists compare by members", ZLVMapPredicate::equalTo("tags", ZLVMapAttributeValue::List{1, "a"}),
         predicateAttributes("tags", ZLVMapAttributeValue::List{1.0, "a"}), true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.predicate.evaluate(c.attributes), c.holds) << c.name << ": " << c.predicate.description();
    }
}

TEST(MapPredicateTest, CompoundsNest) {
    // The number 2 and the text "*ALL*" are different kinds under one key, so this filter accepts
    // either kind, but not the text "2".
    const auto level2 = ZLVMapPredicate::orPredicate(
        {ZLVMapPredicate::equalTo("lvl", 2), ZLVMapPredicate::equalTo("lvl", "*ALL*")});
    const auto building =
        ZLVMapPredicate::orPredicate({ZLVMapPredicate::equalTo("bid", 7), ZLVMapPredicate::equalTo("bid", 9),
                                      ZLVMapPredicate::equalTo("bid", "*ALL*")});
    // The negated condition also lets through features without a typeCode: a missing attribute
    // does not equal "wall", so the inner test is false and its negation true. The second row
    // below relies on this.
    const auto filter = ZLVMapPredicate::andPredicate(
        {level2, building, ZLVMapPredicate::notPredicate(ZLVMapPredicate::equalTo("typeCode", "wall"))});
    struct Case {
        ZLVMapAttributes attributes;
        bool holds;
    };
    // The false rows each fail by a single condition. With lvl 3 and bid 9 the building matches
    // but the level does not; with only lvl 2 the missing bid equals none of the three building
    // values.
    const std::vector<Case> cases = {
        {{{"lvl", 2}, {"bid", 7}, {"typeCode", "shop"}}, true},
        {{{"lvl", "*ALL*"}, {"bid", "*ALL*"}}, true},
        {{{"lvl", 2}, {"bid", 7}, {"typeCode", "wall"}}, false},
        {{{"lvl", "2"}, {"bid", 7}}, false},
        {{{"lvl", 3}, {"bid", 9}}, false},
        {{{"lvl", 2}, {"bid", 8}}, false},
        {{{"lvl", 2}}, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(filter.evaluate(c.attributes), c.holds) << ZLVMapAttributeValue(c.attributes).description();
    }
    // With no members, "and" is true and "or" is false, the neutral value of each. An empty "and"
    // thus filters nothing out, and an empty "or" lets nothing through.
    EXPECT_TRUE(ZLVMapPredicate::andPredicate({}).evaluate({}));
    EXPECT_FALSE(ZLVMapPredicate::orPredicate({}).evaluate({}));
    // The search has to go down through the nesting: "bid" sits in an "or" inside the "and", and
    // "typeCode" sits under a "not".
    EXPECT_TRUE(filter.refersToKeyPath("bid"));
    EXPECT_TRUE(filter.refersToKeyPath("typeCode"));
    // A key path is a whole key: a custom condition on "bidding" is no building condition.
    EXPECT_FALSE(ZLVMapPredicate::equalTo("bidding", 1).refersToKeyPath("bid"));
}

// The expected answers are not written down but worked out from the single equalities, so this
// test shows agreement between the two forms. What a single equality should answer is pinned by
// the comparison table above.
TEST(MapPredicateTest, ManyEqualitiesAnswerAsEachInTurn) {
    // Twenty identifiers of several kinds, hashed, against the same test made one condition at a time.
    std::vector<ZLVMapPredicate> equalities;
    // These eight are the kinds where lookup by hash could part from equality: 2 must be found by
    // 2.0, true by 1, a list by a list with equal members of another number type, NULL by an
    // absent key, and NaN by nothing, not even NaN.
    std::vector<ZLVMapAttributeValue> constants = {
        2, "2", nullptr, 3.5, true, std::nan(""), "fid-a", ZLVMapAttributeValue::List{1, 2}};
    // Adds "f0" to "f11", so the probe "f11" meets the last constant and "f12" just misses.
    for (int i = 0; i < 12; ++i) {
        constants.push_back("f" + std::to_string(i));
    }
    for (const auto& constant : constants) {
        equalities.push_back(ZLVMapPredicate::equalTo("fid", constant));
    }
    const auto hashed = ZLVMapPredicate::orPredicate(equalities);
    // The empty probe and the one with only "other" have no "fid", so the NULL constant is what
    // they match.
    const std::vector<ZLVMapAttributes> probes = {
        {},
        {{"fid", 2.0}},
        {{"fid", "2"}},
        {{"fid", 1}},
        {{"fid", 1.0}},
        {{"fid", 3.5}},
        {{"fid", "f11"}},
        {{"fid", "f12"}},
        {{"fid", std::nan("")}},
        {{"fid", ZLVMapAttributeValue::List{1.0, 2}}},
        {{"fid", ZLVMapAttributeValue::List{2, 1}}},
        {{"other", "f1"}},
    };
    for (const auto& probe : probes) {
        bool oneHolds = false;
        for (const auto& equality : equalities) {
            oneHolds = oneHolds || equality.evaluate(probe);
        }
        EXPECT_EQ(hashed.evaluate(probe), oneHolds) << ZLVMapAttributeValue(probe).description();
    }
    // Not all on one key path: no shortcut, the same answers.
    equalities.push_back(ZLVMapPredicate::equalTo("lvl", 4));
    EXPECT_TRUE(ZLVMapPredicate::orPredicate(equalities).evaluate({{"lvl", 4}}));
}

// An "or" or a "not" inside the "and" gets parentheses, while plain comparisons and the outermost
// compound go without. Quotes within a text are escaped with a backslash, and nullptr prints as
// NULL.
TEST(MapPredicateTest, TextFormIsForLogs) {
    const auto filter = ZLVMapPredicate::andPredicate(
        {ZLVMapPredicate::orPredicate(
             {ZLVMapPredicate::equalTo("lvl", 2), ZLVMapPredicate::equalTo("lvl", "*ALL*")}),
         ZLVMapPredicate::equalTo("bid", 10),
         ZLVMapPredicate::notPredicate(ZLVMapPredicate::equalTo("name", "say \"hi\"")),
         ZLVMapPredicate::comparison("fid", Op::notEqualTo, nullptr),
         ZLVMapPredicate::comparison("height", Op::greaterThanOrEqualTo, 2.5)});
    EXPECT_EQ(filter.description(),
              "(lvl == 2 OR lvl == \"*ALL*\") AND bid == 10 AND (NOT name == \"say \\\"hi\\\"\") "
              "AND fid != NULL AND height >= 2.5");
    // The empty compounds print as the constant they evaluate to.
    EXPECT_EQ(ZLVMapPredicate::andPredicate({}).description(), "TRUEPREDICATE");
    EXPECT_EQ(ZLVMapPredicate::orPredicate({}).description(), "FALSEPREDICATE");
}

// Two predicates are equal when operator, key paths and constants agree, with constants compared
// as values: 2 and 2.0 count as the same, 2 and "2" do not. The same members under "and" instead
// of "or" make a different predicate.
TEST(MapPredicateTest, EqualityIsStructural) {
    const auto a =
        ZLVMapPredicate::orPredicate({ZLVMapPredicate::equalTo("lvl", 2), ZLVMapPredicate::equalTo("x", 1)});
    EXPECT_EQ(a, ZLVMapPredicate::orPredicate(
                     {ZLVMapPredicate::equalTo("lvl", 2.0), ZLVMapPredicate::equalTo("x", 1)}));
    EXPECT_NE(a, ZLVMapPredicate::orPredicate(
                     {ZLVMapPredicate::equalTo("lvl", "2"), ZLVMapPredicate::equalTo("x", 1)}));
    EXPECT_NE(a, ZLVMapPredicate::andPredicate(
                     {ZLVMapPredicate::equalTo("lvl", 2), ZLVMapPredicate::equalTo("x", 1)}));
    EXPECT_NE(ZLVMapPredicate::equalTo("lvl", 2), ZLVMapPredicate::comparison("lvl", Op::notEqualTo, 2));
}

} // namespace
