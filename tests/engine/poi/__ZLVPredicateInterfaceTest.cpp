#include "engine/poi/__ZLVPredicateInterface.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/poi/__ZLVDescriptionContains.h"
#include "engine/poi/__ZLVKeywordsContain.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiSearchTexts.h"
#include "engine/poi/__ZLVTitleContains.h"
#include "engine/poi/__ZLVTitleExactMatch.h"
#include "engine/poi/__ZLVTitleStartsWith.h"
#include "engine/poi/__ZLVTitleWordsStartWith.h"
#include "engine/poi/__ZLVTypeContains.h"
#include "support/PoiFixtures.h"

namespace {

enum class PredicateKind { ExactMatch, StartsWith, WordsStartWith, Contains, Keywords, Description, Type };

std::shared_ptr<__ZLVPredicateInterface> makePredicate(PredicateKind kind) {
    switch (kind) {
    case PredicateKind::ExactMatch:
        return std::make_shared<__ZLVTitleExactMatch>(0, true);
    case PredicateKind::StartsWith:
        return std::make_shared<__ZLVTitleStartsWith>(1, true);
    case PredicateKind::WordsStartWith:
        return std::make_shared<__ZLVTitleWordsStartWith>(2, true);
    case PredicateKind::Contains:
        return std::make_shared<__ZLVTitleContains>(3, true);
    case PredicateKind::Keywords:
        return std::make_shared<__ZLVKeywordsContain>(6, true);
    case PredicateKind::Description:
        return std::make_shared<__ZLVDescriptionContains>(7, true);
    case PredicateKind::Type:
        return std::make_shared<__ZLVTypeContains>(8, true);
    }
    return nullptr;
}

// "Cafe Nord": the title normalises to "cafe nord"; keywords "WC" and "toilet", a description with
// "ate" only inside words and at the start of none, type "coffee-shop" ("coffee shop").
std::shared_ptr<__ZLVPoi> cafeNord() {
    static const auto poi =
        PoiFixtures::make({"Cafe Nord", "coffee-shop", 46.05, 14.5, 3, 0,
                           R"("keywords": ["WC", "toilet"], "description": "Plates on the gate")"});
    return poi;
}

struct PredicateCase {
    const char* name;
    PredicateKind kind;
    std::string word;
    bool accepted;
};

const std::vector<PredicateCase> kPredicateCases = {
    {"exact title", PredicateKind::ExactMatch, "cafe nord", true},
    {"exact needs the whole title", PredicateKind::ExactMatch, "cafe", false},
    {"starts with the title's start", PredicateKind::StartsWith, "caf", true},
    {"second word is not the title's start", PredicateKind::StartsWith, "nor", false},
    {"second word starts", PredicateKind::WordsStartWith, "nor", true},
    {"word start ignores ASCII case", PredicateKind::WordsStartWith, "NOR", true},
    {"inside a word is no word start", PredicateKind::WordsStartWith, "ord", false},
    {"fuzzy adjacent scores 139", PredicateKind::Contains, "caf", true},
    {"fuzzy spread scores 139", PredicateKind::Contains, "cfn", true},
    {"fuzzy out of order", PredicateKind::Contains, "fac", false},
    {"fuzzy scoring 100 or less", PredicateKind::Contains, "ed", false},
    {"fuzzy scoring exactly 100", PredicateKind::Contains, "feod", false},
    {"keyword substring", PredicateKind::Keywords, "toi", true},
    {"two-byte keyword", PredicateKind::Keywords, "wc", false},
    {"description at its start", PredicateKind::Description, "plates", true},
    {"description after a blank", PredicateKind::Description, "gat", true},
    {"description only inside words", PredicateKind::Description, "ate", false},
    {"two-byte description word", PredicateKind::Description, "on", false},
    {"word longer than the description", PredicateKind::Description, "plates on the gate!", false},
    {"type substring", PredicateKind::Type, "fee", true},
    {"type as written with a blank", PredicateKind::Type, "coffee shop", true},
    {"two-byte type", PredicateKind::Type, "co", false},
};

TEST(PredicateInterfaceTest, EachRuleAcceptsAndRefusesItsWords) {
    for (const PredicateCase& c : kPredicateCases) {
        EXPECT_EQ(makePredicate(c.kind)->match(cafeNord(), c.word), c.accepted) << c.name << ": " << c.word;
    }
}

TEST(PredicateInterfaceTest, TextsOfOneSearchGiveTheSameAnswers) {
    // One set of texts asked by every rule in turn, as a search asks it.
    const __ZLVPoiSearchTexts texts(cafeNord());
    for (const PredicateCase& c : kPredicateCases) {
        EXPECT_EQ(makePredicate(c.kind)->matchTexts(texts, c.word), c.accepted) << c.name << ": " << c.word;
    }
}

TEST(PredicateInterfaceTest, EveryPredicateRefusesTheEmptyWordAndTheEmptyList) {
    for (int kind = 0; kind <= static_cast<int>(PredicateKind::Type); ++kind) {
        const auto predicate = makePredicate(static_cast<PredicateKind>(kind));
        EXPECT_FALSE(predicate->match(cafeNord(), "")) << kind;
        EXPECT_FALSE(predicate->matchWords(cafeNord(), {}, true)) << kind;
        EXPECT_FALSE(predicate->matchWords(cafeNord(), {}, false)) << kind;
    }
}

TEST(PredicateInterfaceTest, FuzzyScoresFollowTheWorkedExamples) {
    // 100, -6 for six unmatched bytes, +15 for position 0, +15 +15 for two direct followers.
    int score = 0;
    ASSERT_TRUE(__ZLVTitleContains::fuzzyScore("caf", "cafe nord", score));
    EXPECT_EQ(score, 139);
    // Positions 0, 2, 5: -6, +15 for position 0, +30 after the blank.
    ASSERT_TRUE(__ZLVTitleContains::fuzzyScore("cfn", "cafe nord", score));
    EXPECT_EQ(score, 139);
    // Leading penalty capped at -15: "z" at position 9 of a 10-byte text: 100 - 15 - 9 = 76.
    ASSERT_TRUE(__ZLVTitleContains::fuzzyScore("z", "abcdefghiz", score));
    EXPECT_EQ(score, 76);
    // Positions 2, 3, 6, 8: -10 for two leading bytes, -5, +15 for one direct follower: exactly 100.
    ASSERT_TRUE(__ZLVTitleContains::fuzzyScore("feod", "cafe nord", score));
    EXPECT_EQ(score, 100);
    // Upper case after lower case: "B" at 1 of "aB": 100 - 5 - 1 + 30 = 124.
    ASSERT_TRUE(__ZLVTitleContains::fuzzyScore("b", "aB", score));
    EXPECT_EQ(score, 124);
    EXPECT_FALSE(__ZLVTitleContains::fuzzyScore("x", "cafe nord", score));
}

TEST(PredicateInterfaceTest, FuzzyMatchCountsPositionsBeyond255) {
    // The matched byte sits at offset 300: recorded positions must not wrap at 255, or the score would
    // credit a word start that is not there. 100 - 15 - 300 + 30 (after a blank) = -185.
    const std::string title = std::string(299, 'a') + " b";
    int score = 0;
    ASSERT_TRUE(__ZLVTitleContains::fuzzyScore("b", title, score));
    EXPECT_EQ(score, 100 - 15 - 300 + 30);
    // 300 matched bytes in a row: only the first 256 can be recorded, so the match gives up.
    const std::string longWord(300, 'c');
    EXPECT_FALSE(__ZLVTitleContains::fuzzyScore(longWord, longWord, score));
}

TEST(PredicateInterfaceTest, TitleStartsWithRefusesEveryWordWithoutATitle) {
    const auto untitled = PoiFixtures::make({"", "shop"});
    EXPECT_FALSE(__ZLVTitleStartsWith(1, true).match(untitled, "a"));
}

TEST(PredicateInterfaceTest, MatchWordsNeedsAllOrAnyWord) {
    const __ZLVTitleWordsStartWith predicate(2, true);
    EXPECT_TRUE(predicate.matchWords(cafeNord(), {"caf", "nor"}, true));
    EXPECT_FALSE(predicate.matchWords(cafeNord(), {"caf", "sud"}, true));
    EXPECT_TRUE(predicate.matchWords(cafeNord(), {"sud", "nor"}, false));
    EXPECT_FALSE(predicate.matchWords(cafeNord(), {"sud", "est"}, false));
    EXPECT_EQ(predicate.getRank(), 2);
}

} // namespace
