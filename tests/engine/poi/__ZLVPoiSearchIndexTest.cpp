// The search index: it knows when a change has made it stale, the index made after a change finds the
// new texts (as the scan does), and equal titles rank in a fixed order. The equivalence with the scan
// on the sample mall and on 10,000 generated places is in equivalence/.
#include "engine/poi/__ZLVPoiSearchIndex.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/__ZLVValue.h"
#include "engine/poi/__ZLVDescriptionContains.h"
#include "engine/poi/__ZLVKeywordsContain.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVPoiSearcher.h"
#include "engine/poi/__ZLVTitleContains.h"
#include "engine/poi/__ZLVTitleExactMatch.h"
#include "engine/poi/__ZLVTitleStartsWith.h"
#include "engine/poi/__ZLVTitleWordsStartWith.h"
#include "engine/poi/__ZLVTranslatorComposite.h"
#include "engine/poi/__ZLVTranslatorGeneric.h"
#include "engine/poi/__ZLVTypeContains.h"
#include "support/PoiFixtures.h"
#include "support/PoiSearchOracle.h"

namespace {

using PoiList = __ZLVPoiSearcher::PoiList;

TEST(PoiSearchIndexTest, EachKindOfChangeMakesItStaleAndTheNextIndexFollows) {
    const PoiList pois{
        PoiFixtures::make({"Bakery", "shop", 46.05, 14.5, 3, 0,
                           R"("description": "Fresh bread", "keywords": ["pastry"], )"
                           R"("translations": {"de": {"name": "Bäckerei"}})"}),
        PoiFixtures::make({"Bank", "service"}),
    };
    const auto [chain, generic] = PoiSearchOracle::translate(pois, "en");
    const __ZLVPoiSearcher searcher = PoiSearchOracle::managerSearcher();
    const auto titles = [&](const __ZLVPoiSearchIndex& index, const std::string& query) {
        EXPECT_EQ(PoiSearchOracle::differences(searcher, index, query, false, true), "") << query;
        std::vector<std::string> found;
        for (const auto& group : searcher.searchIndex(index, query, false)->getPoiGroupList()) {
            found.push_back(group->getTitle());
        }
        return found;
    };
    using Titles = std::vector<std::string>;

    auto index = std::make_unique<__ZLVPoiSearchIndex>(pois);
    EXPECT_TRUE(index->isCurrent());
    EXPECT_EQ(titles(*index, "bakery"), Titles{"Bakery"});
    EXPECT_EQ(titles(*index, "backerei"), Titles{});

    // A language change.
    chain->onUserManagerPreferredLanguageUpdated("de");
    EXPECT_FALSE(index->isCurrent());
    index = std::make_unique<__ZLVPoiSearchIndex>(pois);
    EXPECT_EQ(titles(*index, "backerei"), Titles{"Bäckerei"});

    // A dictionary change.
    chain->onUserManagerPreferredLanguageUpdated("fr");
    index = std::make_unique<__ZLVPoiSearchIndex>(pois);
    EXPECT_EQ(titles(*index, "boulangerie"), Titles{});
    generic->extendField("Bakery", "fr", "name", "Boulangerie");
    EXPECT_FALSE(index->isCurrent());
    index = std::make_unique<__ZLVPoiSearchIndex>(pois);
    EXPECT_EQ(titles(*index, "boulangerie"), Titles{"Boulangerie"});

    // A property change of one of its records; a record elsewhere changing leaves it current.
    PoiFixtures::make({"Elsewhere", "shop"})->setProperty("name", __ZLVValue("Moved"));
    EXPECT_TRUE(index->isCurrent());
    pois[0]->setProperty("description", __ZLVValue("Sourdough loaves"));
    EXPECT_FALSE(index->isCurrent());
    index = std::make_unique<__ZLVPoiSearchIndex>(pois);
    EXPECT_EQ(titles(*index, "sourdough"), Titles{"Boulangerie"});
    EXPECT_EQ(titles(*index, "fresh"), Titles{});
    EXPECT_TRUE(index->isCurrent());

    // New content: records read again.
    const PoiList replaced{PoiFixtures::make({"Pharmacy", "service"})};
    const __ZLVPoiSearchIndex fresh(replaced);
    EXPECT_EQ(titles(fresh, "pharm"), Titles{"Pharmacy"});
    EXPECT_EQ(titles(fresh, "bank"), Titles{});
}

TEST(PoiSearchIndexTest, EqualTitlesRankInTheOrderOfTheList) {
    // 40 equal titles in one building: the title sort and the bucket's comparison sort tie on all of
    // them, so the list's order decides, the same on every search and for both ways.
    PoiList pois;
    for (int i = 0; i < 40; ++i) {
        pois.push_back(PoiFixtures::make({"Kiosk", i % 2 == 0 ? "shop" : "kiosk"}));
    }
    const __ZLVPoiSearcher searcher = PoiSearchOracle::managerSearcher();
    const __ZLVPoiSearchIndex index(pois);
    for (const bool reversed : {false, true}) {
        PoiList list = pois;
        if (reversed) {
            list.assign(pois.rbegin(), pois.rend());
        }
        const __ZLVPoiSearcher::Buckets buckets = searcher.evaluate(list, {"kiosk"}, false);
        ASSERT_EQ(buckets.size(), 1u);
        EXPECT_TRUE(buckets.begin()->second == list);
    }
    EXPECT_TRUE(searcher.evaluate(index, {"kiosk"}, false).begin()->second == pois);
}

TEST(PoiSearchIndexTest, AnUnknownPredicateMakesTheIndexedSearchScan) {
    struct BuildingThree : __ZLVPredicateInterface {
        using __ZLVPredicateInterface::__ZLVPredicateInterface;
        bool match(const std::shared_ptr<__ZLVPoi>& poi, const std::string& word) const override {
            return word == "three" && poi->getLocation().getBuildingId() == 3;
        }
    };
    const __ZLVPoiSearcher searcher({std::make_shared<__ZLVTitleStartsWith>(0, true)},
                                    {std::make_shared<BuildingThree>(1, true)});
    EXPECT_FALSE(searcher.canUseIndex());
    EXPECT_TRUE(PoiSearchOracle::managerSearcher().canUseIndex());
    const PoiList pois{PoiFixtures::make({"Here", "shop", 46.05, 14.5, 3}),
                       PoiFixtures::make({"There", "shop", 46.05, 14.5, 4})};
    const __ZLVPoiSearchIndex index(pois);
    const auto found = searcher.searchIndex(index, "three", false);
    ASSERT_EQ(found->getPoiGroupList().size(), 1u);
    EXPECT_EQ(found->getPoiGroupList()[0]->getTitle(), "Here");
    // Only the kept points of interest are searched.
    EXPECT_TRUE(searcher
                    .searchIndex(index, "three", false, {},
                                 [](const __ZLVPoi& poi) { return poi.getTitle(false) != "Here"; })
                    ->getPoiGroupList()
                    .empty());
}

TEST(PoiSearchIndexTest, SizeAndEmptyEntries) {
    const __ZLVPoiSearchIndex index({nullptr, PoiFixtures::make({"Bank", "service"}), nullptr});
    EXPECT_EQ(index.size(), 1u);
    EXPECT_GT(index.getMemoryBytes(), sizeof(__ZLVPoiSearchIndex));
    EXPECT_TRUE(__ZLVPoiSearchIndex(PoiList{}).candidates({"bank"}).empty());
    EXPECT_EQ(index.candidates({""}), std::vector<uint32_t>{});
}

} // namespace
