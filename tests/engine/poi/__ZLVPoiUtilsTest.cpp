// Grouping, partition by type, the building order and teaching the generic translator.
#include "engine/poi/__ZLVPoiUtils.h"

#include <gtest/gtest.h>

#include <set>

#include "engine/model/__ZLVGeoPoint.h"
#include "engine/model/__ZLVGeometry.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVTranslatorComposite.h"
#include "engine/poi/__ZLVTranslatorGeneric.h"
#include "engine/poi/__ZLVTranslatorSimple.h"
#include "support/PoiFixtures.h"

namespace {

using PoiList = __ZLVPoiUtils::PoiList;

TEST(PoiUtilsTest, GroupsComeInTheOrderOfTheirFirstMember) {
    const auto coffee1 = PoiFixtures::make({"Coffee", "cafe"});
    const auto bakery1 = PoiFixtures::make({"Bakery", "shop"});
    const auto coffee2 = PoiFixtures::make({"Coffee", "cafe"});
    const auto coffeeShop = PoiFixtures::make({"Coffee", "shop"});
    const auto bakery2 = PoiFixtures::make({"Bakery", "Shop!"}); // same type in search form
    const auto groups = __ZLVPoiUtils::groupPois({coffee1, bakery1, coffee2, coffeeShop, bakery2},
                                                 &__ZLVPoiUtils::compareByBuilding);
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_EQ(groups[0]->getPois(), (PoiList{coffee1, coffee2}));
    EXPECT_EQ(groups[1]->getPois(), (PoiList{bakery1, bakery2}));
    EXPECT_EQ(groups[2]->getPois(), (PoiList{coffeeShop}));
    EXPECT_EQ(groups[2]->getTitle(), "Coffee");
    EXPECT_TRUE(__ZLVPoiUtils::groupPois({}, &__ZLVPoiUtils::compareByBuilding).empty());

    // Untitled points of interest without a type share the key made of the tab alone.
    const auto untitled = __ZLVPoiUtils::groupPois(
        {PoiFixtures::make({"", "!"}), PoiFixtures::make({"", "-"})}, &__ZLVPoiUtils::compareByBuilding);
    ASSERT_EQ(untitled.size(), 1u);
    EXPECT_EQ(untitled[0]->getPois().size(), 2u);
}

TEST(PoiUtilsTest, GroupsByTranslatedTitle) {
    const auto shop = PoiFixtures::make(
        {"Washroom", "washroom", 46.05, 14.5, 3, 0, R"("translations": {"es": {"name": "Aseos"}})"});
    const auto toilet = PoiFixtures::make(
        {"Toilets", "washroom", 46.05, 14.5, 3, 0, R"("translations": {"es": {"name": "Aseos"}})"});
    auto chain = std::make_shared<__ZLVTranslatorComposite>(std::vector<std::shared_ptr<__ZLVTranslator>>{
        std::make_shared<__ZLVTranslatorSimple>(), std::make_shared<__ZLVTranslatorGeneric>()});
    shop->setTranslator(chain);
    toilet->setTranslator(chain);
    EXPECT_EQ(__ZLVPoiUtils::groupPois({shop, toilet}, &__ZLVPoiUtils::compareByBuilding).size(), 2u);
    chain->onUserManagerPreferredLanguageUpdated("es");
    const auto groups = __ZLVPoiUtils::groupPois({shop, toilet}, &__ZLVPoiUtils::compareByBuilding);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->getTitle(), "Aseos");
}

TEST(PoiUtilsTest, PartitionByType) {
    const auto shop = PoiFixtures::make({"Bakery", "shop"});
    const auto rest = PoiFixtures::make({"Bench", "rest-area"});
    const auto washroom = PoiFixtures::make({"Washroom", "washroom"});
    const auto none = __ZLVPoiUtils::partitionByType({shop, rest, washroom}, {});
    EXPECT_TRUE(none.byType.empty());
    EXPECT_EQ(none.rest, (PoiList{shop, rest, washroom}));

    const auto split = __ZLVPoiUtils::partitionByType({shop, rest, washroom, shop}, {"Rest-Area", "SHOP"});
    EXPECT_EQ(split.byType.size(), 2u);
    EXPECT_EQ(split.byType.at("shop"), (PoiList{shop, shop}));
    EXPECT_EQ(split.byType.at("rest area"), (PoiList{rest}));
    EXPECT_EQ(split.rest, (PoiList{washroom}));
}

TEST(PoiUtilsTest, BuildingOrder) {
    const auto a = PoiFixtures::make({"A", "shop", 46.05, 14.5, 3});
    const auto b = PoiFixtures::make({"B", "shop", 47.0, 15.0, 3});
    const auto c = PoiFixtures::make({"C", "shop", 46.05, 14.5, 4});
    EXPECT_FALSE(__ZLVPoiUtils::compareByBuilding(a, b));
    EXPECT_FALSE(__ZLVPoiUtils::compareByBuilding(b, a));
    EXPECT_TRUE(__ZLVPoiUtils::compareByBuilding(a, c));
    EXPECT_FALSE(__ZLVPoiUtils::compareByBuilding(c, a));
}

TEST(PoiUtilsTest, GenericTranslatorLearnsFromOwnTexts) {
    const auto taught = PoiFixtures::make({"Washroom", "washroom", 46.05, 14.5, 3, 0,
                                           R"("description": "Ground floor", "keywords": ["toilet", "WC"],
            "translations": {"es": {"name": "Aseos", "description": "Planta baja", "type": "aseo",
                                    "keywords": ["baño", "WC"], "extra": {"note": "x"}}})"});
    const struct {
        const char* field;
        const char* text;
    } fields[] = {{"name", "Washroom"}, {"description", "Ground floor"},
                  {"type", "washroom"}, {"keywords", "toilet_WC"},
                  {"extra", ""},        {"extra_note", ""}};
    for (const auto& each : fields) {
        EXPECT_EQ(__ZLVPoiUtils::getDefaultFieldValue(*taught, each.field), each.text) << each.field;
    }

    auto generic = std::make_shared<__ZLVTranslatorGeneric>();
    __ZLVPoiUtils::feedGenericTranslator(generic, taught);
    __ZLVPoiUtils::feedGenericTranslator(nullptr, taught);
    __ZLVPoiUtils::feedGenericTranslator(generic, nullptr);
    auto chain = std::make_shared<__ZLVTranslatorComposite>(
        std::vector<std::shared_ptr<__ZLVTranslator>>{std::make_shared<__ZLVTranslatorSimple>(), generic});
    chain->onUserManagerPreferredLanguageUpdated("es_ES");

    // Another washroom without translations of its own.
    const auto other = PoiFixtures::make({"Washroom", "washroom", 46.06, 14.5, 3, 1,
                                          R"("description": "First floor", "keywords": ["toilet", "WC"])"});
    other->setTranslator(chain);
    EXPECT_EQ(other->getTitle(true), "Aseos");
    EXPECT_EQ(other->getDescription(true), "First floor");
    EXPECT_EQ(other->getNormalizedType(true), "aseo");
    EXPECT_EQ(other->getKeywords(true), (std::vector<std::string>{"baño", "WC"}));
    EXPECT_EQ(other->getKeywordsTranslated(true), (std::vector<std::string>{"bano", "wc"}));
}

TEST(PoiUtilsTest, SampleMallUnitsArePoisInsideTheirOutlines) {
    const PoiList pois = PoiFixtures::sampleMallPois();
    ASSERT_GT(pois.size(), 250u);
    std::set<int> levels;
    for (const auto& poi : pois) {
        const __ZLVLocation location = poi->getLocation();
        const std::string name = poi->getTitle(false);
        EXPECT_FALSE(name.empty()) << poi->getEid();
        EXPECT_EQ(location.getLevelIndex(), poi->getProperty("lvl").getInteger()) << name;
        EXPECT_EQ(location.getBuildingId(), 10) << name;
        ASSERT_TRUE(poi->getGeometry()) << name;
        EXPECT_TRUE(poi->getGeometry()->contains(__ZLVGeoPoint(location.getLat(), location.getLon())))
            << name << " " << poi->getEid();
        levels.insert(location.getLevelIndex());
    }
    EXPECT_EQ(levels, (std::set<int>{-1, 1, 2, 3, 4}));

    // Grouped, every point of interest keeps its place in some titled group.
    size_t grouped = 0;
    for (const auto& group : __ZLVPoiUtils::groupPois(pois, &__ZLVPoiUtils::compareByBuilding)) {
        EXPECT_FALSE(group->getTitle().empty());
        grouped += group->getPois().size();
    }
    EXPECT_EQ(grouped, pois.size());
}

} // namespace
