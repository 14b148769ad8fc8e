#include "engine/poi/__ZLVPoiSearcher.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/__ZLVValue.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/poi/__ZLVDescriptionContains.h"
#include "engine/poi/__ZLVKeywordsContain.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVTitleContains.h"
#include "engine/poi/__ZLVTitleExactMatch.h"
#include "engine/poi/__ZLVTitleStartsWith.h"
#include "engine/poi/__ZLVTitleWordsStartWith.h"
#include "engine/poi/__ZLVTranslatorComposite.h"
#include "engine/poi/__ZLVTranslatorGeneric.h"
#include "engine/poi/__ZLVTranslatorSimple.h"
#include "engine/poi/__ZLVTypeContains.h"
#include "support/PoiFixtures.h"

namespace {

using PoiList = __ZLVPoiSearcher::PoiList;

// The standard set with the stored-language predicates: M = 11.
__ZLVPoiSearcher standardSearcher() {
    return __ZLVPoiSearcher(
        {std::make_shared<__ZLVTitleExactMatch>(0, true), std::make_shared<__ZLVTitleStartsWith>(1, true),
         std::make_shared<__ZLVTitleWordsStartWith>(2, true), std::make_shared<__ZLVTitleContains>(3, true),
         std::make_shared<__ZLVTitleExactMatch>(4, false), std::make_shared<__ZLVTitleStartsWith>(5, false),
         std::make_shared<__ZLVTitleWordsStartWith>(6, false),
         std::make_shared<__ZLVTitleContains>(7, false)},
        {std::make_shared<__ZLVKeywordsContain>(6, true), std::make_shared<__ZLVDescriptionContains>(7, true),
         std::make_shared<__ZLVTypeContains>(8, true), std::make_shared<__ZLVKeywordsContain>(9, false),
         std::make_shared<__ZLVDescriptionContains>(10, false),
         std::make_shared<__ZLVTypeContains>(11, false)});
}

// Bucket key -> titles, in bucket order.
std::map<int32_t, std::vector<std::string>> bucketTitles(const __ZLVPoiSearcher::Buckets& buckets) {
    std::map<int32_t, std::vector<std::string>> titles;
    for (const auto& [key, pois] : buckets) {
        for (const auto& poi : pois) {
            titles[key].push_back(poi->getTitle(false));
        }
    }
    return titles;
}

std::vector<std::string> groupTitles(const std::shared_ptr<__ZLVPoiContainer>& container) {
    std::vector<std::string> titles;
    for (const auto& group : container->getPoiGroupList()) {
        titles.push_back(group->getTitle());
    }
    return titles;
}

TEST(PoiSearcherTest, MaxRankIsTheHighestRank) {
    EXPECT_EQ(standardSearcher().getMaxRank(), 11);
    EXPECT_EQ(__ZLVPoiSearcher({}, {}).getMaxRank(), 0);
}

TEST(PoiSearcherTest, EmptyQueriesAndListsGiveAnEmptyContainer) {
    const auto searcher = standardSearcher();
    const PoiList pois{PoiFixtures::make({"Coffee", "cafe"})};
    for (const std::string& query :
         {std::string(), std::string("   "), std::string(",,"), std::string("\xff")}) {
        const auto container = searcher.searchPois(pois, query, false);
        ASSERT_TRUE(container) << query;
        EXPECT_TRUE(container->getPoiGroupList().empty()) << query;
    }
    EXPECT_TRUE(searcher.searchPois({}, "coffee", false)->getPoiGroupList().empty());
}

TEST(PoiSearcherTest, EachPassFillsItsBuckets) {
    const auto searcher = standardSearcher();
    const PoiList pois{
        PoiFixtures::make({"Coffee", "cafe"}),
        PoiFixtures::make({"Bakery", "shop", 46.05, 14.5, 3, 0, R"("keywords": ["coffee", "bread"])"}),
        PoiFixtures::make({"North gate", "entrance"}),
        PoiFixtures::make({"Gate shop", "shop"}),
        PoiFixtures::make({"Cafe Nord", "cafe"}),
        PoiFixtures::make({"Florist", "shop"}),
    };
    // coffee: title match in pass 1 (bucket 0); a keyword in pass 3 (2M + 1 + 6).
    EXPECT_EQ(bucketTitles(searcher.evaluate(pois, {"coffee"}, false)),
              (std::map<int32_t, std::vector<std::string>>{{0, {"Coffee"}}, {29, {"Bakery"}}}));
    // the gate: the phrase matches no title; pass 2 drops the stop word and finds "gate" as the start
    // of a title (M + 1 + 1) and of a title word (M + 1 + 2).
    EXPECT_EQ(bucketTitles(searcher.evaluate(pois, {"the", "gate"}, false)),
              (std::map<int32_t, std::vector<std::string>>{{13, {"Gate shop"}}, {14, {"North gate"}}}));
    // nor zzz: a word of three letters is kept by pass 2, which finds it as the start of a title and of
    // a title word.
    EXPECT_EQ(bucketTitles(searcher.evaluate(pois, {"nor", "zzz"}, false)),
              (std::map<int32_t, std::vector<std::string>>{{13, {"North gate"}}, {14, {"Cafe Nord"}}}));
    // cafe zzz: pass 2 ranks Cafe Nord by "cafe"; the types "cafe" only match in pass 4 (3M + 1 + 8).
    EXPECT_EQ(bucketTitles(searcher.evaluate(pois, {"cafe", "zzz"}, false)),
              (std::map<int32_t, std::vector<std::string>>{{13, {"Cafe Nord"}}, {42, {"Coffee"}}}));
    // Only passes 1 and 3 with matchAllWordsOnly: nothing has both words.
    EXPECT_TRUE(searcher.evaluate(pois, {"cafe", "zzz"}, true).empty());
    EXPECT_EQ(bucketTitles(searcher.evaluate(pois, {"the", "gate"}, true)),
              (std::map<int32_t, std::vector<std::string>>{}));
    // Two short words: pass 2 has none left; pass 4 still ranks by "no", which only title predicates
    // take: the start of a title (3M + 1 + 1) and of a title word (3M + 1 + 2).
    EXPECT_EQ(bucketTitles(searcher.evaluate(pois, {"xy", "no"}, false)),
              (std::map<int32_t, std::vector<std::string>>{{35, {"North gate"}}, {36, {"Cafe Nord"}}}));
}

TEST(PoiSearcherTest, ResultGroupsFollowTheBuckets) {
    const auto searcher = standardSearcher();
    const PoiList pois{
        PoiFixtures::make({"Bakery", "shop", 46.05, 14.5, 3, 0, R"("keywords": ["coffee"])"}),
        PoiFixtures::make({"Coffee", "cafe", 46.05, 14.5, 3, 0}),
        PoiFixtures::make({"Coffee", "cafe", 46.06, 14.5, 4, 1}),
        nullptr,
    };
    const auto container = searcher.searchPois(pois, "Coffee", false);
    EXPECT_EQ(groupTitles(container), (std::vector<std::string>{"Coffee", "Bakery"}));
    EXPECT_EQ(container->getPoiGroupList().front()->getPois().size(), 2u);
    EXPECT_TRUE(container->getPois().empty());
}

// A bucket of `count` shops titled in ascending order whose latitudes descend: the comparison (by
// latitude) reverses the title order when it is applied.
std::vector<std::string> shopBucketOrder(int count) {
    PoiList pois;
    for (int i = 0; i < count; ++i) {
        char title[16];
        std::snprintf(title, sizeof title, "shop %02d", i);
        pois.push_back(PoiFixtures::make({title, "shop", 46.0 + (count - i) * 0.001, 14.5}));
    }
    const auto byLatitude = [](const std::shared_ptr<__ZLVLocationAware>& first,
                               const std::shared_ptr<__ZLVLocationAware>& second) {
        return first->getLocation().getLat() < second->getLocation().getLat();
    };
    return groupTitles(standardSearcher().searchPois(pois, "shop", false, byLatitude));
}

TEST(PoiSearcherTest, OnlyBucketsOfUpTo50AreSortedByTheComparison) {
    const std::vector<std::string> fifty = shopBucketOrder(50);
    ASSERT_EQ(fifty.size(), 50u);
    EXPECT_EQ(fifty.front(), "shop 49");
    EXPECT_EQ(fifty.back(), "shop 00");
    const std::vector<std::string> fiftyOne = shopBucketOrder(51);
    ASSERT_EQ(fiftyOne.size(), 51u);
    EXPECT_EQ(fiftyOne.front(), "shop 00");
    EXPECT_EQ(fiftyOne.back(), "shop 50");
}

TEST(PoiSearcherTest, RankPoiTakesTheFirstAcceptingPredicate) {
    const auto poi = PoiFixtures::make({"Cafe Nord", "cafe"});
    const __ZLVPoiSearcher::PredicateList predicates{std::make_shared<__ZLVTitleExactMatch>(0, true),
                                                     std::make_shared<__ZLVTitleWordsStartWith>(2, true),
                                                     std::make_shared<__ZLVTitleContains>(3, true)};
    EXPECT_EQ(__ZLVPoiSearcher::rankPoi(predicates, poi, {"nord"}, true), 2);
    EXPECT_EQ(__ZLVPoiSearcher::rankPoi(predicates, poi, {"cfn"}, true), 3);
    EXPECT_EQ(__ZLVPoiSearcher::rankPoi(predicates, poi, {"zzz"}, true), -1);
    EXPECT_EQ(__ZLVPoiSearcher::rankPoi(predicates, nullptr, {"nord"}, true), -1);
}

TEST(PoiSearcherTest, ChangesBetweenSearchesReachTheNextSearch) {
    // The same records searched again after a language change, a dictionary extension and a property
    // change: texts kept from the earlier search must not answer.
    const auto searcher = standardSearcher();
    const auto bakery = PoiFixtures::make(
        {"Bakery", "shop", 46.05, 14.5, 3, 0, R"("translations": {"de": {"name": "Bäckerei"}})"});
    const auto generic = std::make_shared<__ZLVTranslatorGeneric>();
    const auto chain = std::make_shared<__ZLVTranslatorComposite>(
        std::vector<std::shared_ptr<__ZLVTranslator>>{std::make_shared<__ZLVTranslatorSimple>(), generic});
    chain->onUserManagerPreferredLanguageUpdated("en");
    bakery->setTranslator(chain);
    const PoiList pois{bakery, PoiFixtures::make({"Bank", "service"})};
    const auto found = [&](const std::string& query) {
        return groupTitles(searcher.searchPois(pois, query, false));
    };
    using Titles = std::vector<std::string>;

    EXPECT_EQ(found("bakery"), Titles{"Bakery"});
    EXPECT_EQ(found("backerei"), Titles{});
    chain->onUserManagerPreferredLanguageUpdated("de");
    EXPECT_EQ(found("backerei"), Titles{"Bäckerei"});
    // The stored title still answers, under the translated one.
    EXPECT_EQ(found("bakery"), Titles{"Bäckerei"});

    chain->onUserManagerPreferredLanguageUpdated("fr");
    EXPECT_EQ(found("boulangerie"), Titles{});
    generic->extendField("Bakery", "fr", "name", "Boulangerie");
    EXPECT_EQ(found("boulangerie"), Titles{"Boulangerie"});

    bakery->setProperty("name", __ZLVValue("Pastry Shop"));
    EXPECT_EQ(found("boulangerie"), Titles{});
    EXPECT_EQ(found("pastry"), Titles{"Pastry Shop"});
    EXPECT_EQ(found("bakery"), Titles{});
}

TEST(PoiSearcherTest, SearchesDuringLanguageChangesLeaveNoStaleTexts) {
    // Searches on several threads keep the shared records' texts while the language flips under them;
    // texts made under a language that changed while they were made must not answer afterwards.
    const auto searcher = standardSearcher();
    const auto chain = std::make_shared<__ZLVTranslatorComposite>(
        std::vector<std::shared_ptr<__ZLVTranslator>>{std::make_shared<__ZLVTranslatorSimple>()});
    PoiList pois;
    for (int i = 0; i < 20; ++i) {
        pois.push_back(PoiFixtures::make({"Bakery " + std::to_string(i), "shop", 46.05, 14.5, 3, 0,
                                          R"("translations": {"de": {"name": "Bäckerei"}})"}));
        pois.back()->setTranslator(chain);
    }
    std::vector<std::thread> searches;
    for (int thread = 0; thread < 3; ++thread) {
        searches.emplace_back([&] {
            for (int round = 0; round < 30; ++round) {
                searcher.searchPois(pois, "backerei", false);
            }
        });
    }
    for (int round = 0; round < 60; ++round) {
        chain->onUserManagerPreferredLanguageUpdated(round % 2 == 0 ? "de" : "en");
    }
    for (auto& search : searches) {
        search.join();
    }
    chain->onUserManagerPreferredLanguageUpdated("en");
    EXPECT_TRUE(groupTitles(searcher.searchPois(pois, "backerei", false)).empty());
    chain->onUserManagerPreferredLanguageUpdated("de");
    EXPECT_EQ(groupTitles(searcher.searchPois(pois, "backerei", false)),
              std::vector<std::string>{"Bäckerei"});
}

TEST(PoiSearcherTest, APredicateWithOnlyItsOwnRuleIsAskedWithThePoi) {
    // A predicate that overrides only match (no search texts) still ranks, with the record itself.
    struct BuildingThree : __ZLVPredicateInterface {
        using __ZLVPredicateInterface::__ZLVPredicateInterface;
        bool match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const override {
            return word == "three" && poi->getLocation().getBuildingId() == 3;
        }
    };
    const __ZLVPoiSearcher searcher({std::make_shared<BuildingThree>(0, true)}, {});
    const PoiList pois{PoiFixtures::make({"Here", "shop", 46.05, 14.5, 3}),
                       PoiFixtures::make({"There", "shop", 46.05, 14.5, 4})};
    EXPECT_EQ(groupTitles(searcher.searchPois(pois, "three", false)), std::vector<std::string>{"Here"});
}

TEST(PoiSearcherTest, SplitQueryKeepsEmptyPieces) {
    EXPECT_EQ(__ZLVPoiSearcher::splitQuery("  Café   Nord "), (std::vector<std::string>{"cafe", "nord"}));
    EXPECT_EQ(__ZLVPoiSearcher::splitQuery(""), (std::vector<std::string>{""}));
    // A kept symbol after a blank of the query leaves an empty word between them.
    EXPECT_EQ(__ZLVPoiSearcher::splitQuery("a +b"), (std::vector<std::string>{"a", "", "+", "b"}));
}

} // namespace
