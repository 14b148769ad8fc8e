// The converter between the engine's point-of-interest records and the public models: records cross as
// the very records in both directions, lists drop what cannot cross with a warning, and a container
// converts to the engine and back with its groups and their members.
#include "api/model/ZLVPoiConverter.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "api/model/ZLVPoi.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiContainer.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "engine/poi/__ZLVTranslatorComposite.h"
#include "engine/poi/__ZLVTranslatorSimple.h"
#include "support/LogCapture.h"
#include "support/PoiFixtures.h"

namespace {

using EnginePoiList = ZLVPoiConverter::EnginePoiList;

TEST(ZLVPoiConverterTest, APoiCrossesBothWaysAsTheSameRecordTranslationsIncluded) {
    // The last entry is a bare run of JSON properties without outer braces. The "zh" entry
    // translates the name and the keywords, which are the two texts checked below.
    const auto record = PoiFixtures::make(
        {"Supermarket", "shop", 30.29, 120.07, 10, -1,
         R"("keywords": ["groceries"], "translations": {"zh": {"name": "永辉超市", "keywords": ["超市"]}})"});
    const auto translator = std::make_shared<__ZLVTranslatorComposite>(
        std::vector<std::shared_ptr<__ZLVTranslator>>{std::make_shared<__ZLVTranslatorSimple>()});
    // The language is set on the translator, and the record reads its texts through it. The model
    // is never told the language; it gets its Chinese title because the record it shares carries
    // the translator.
    translator->onUserManagerPreferredLanguageUpdated("zh");
    record->setTranslator(translator);

    const auto model = ZLVPoiConverter::poiFromMultiplatformPoi(record);
    ASSERT_TRUE(model);
    const auto back = ZLVPoiConverter::multiplatformPoiFromPoi(model);
    EXPECT_EQ(back, record);
    const auto again = ZLVPoiConverter::poiFromMultiplatformPoi(back);
    // The second model is a new object over the same record, so it is compared by value, while the
    // record above is compared by pointer.
    EXPECT_TRUE(*again == *model);
    EXPECT_EQ(again->title(), "永辉超市");
    EXPECT_EQ(again->keywords(), std::vector<std::string>{"超市"});
    EXPECT_EQ(back->getTranslations(), record->getTranslations());
    // The stored form keeps the translations: a record read back from it converts to an equal model.
    std::stringstream stream;
    ASSERT_TRUE(back->serialization(__ZLVSerializationOperation::Serialize, stream));
    auto reread = std::make_shared<__ZLVPoi>();
    ASSERT_TRUE(reread->serialization(__ZLVSerializationOperation::Deserialize, stream));
    // The reread record is a new object made without a translator. It gets the same one before the
    // models are compared, because a model's description holds its title in the current language
    // and equality depends on that description.
    reread->setTranslator(translator);
    EXPECT_TRUE(*reread == *record);
    EXPECT_TRUE(*ZLVPoiConverter::poiFromMultiplatformPoi(reread) == *model);

    EXPECT_EQ(ZLVPoiConverter::poiFromMultiplatformPoi(nullptr), nullptr);
    EXPECT_EQ(ZLVPoiConverter::multiplatformPoiFromPoi(nullptr), nullptr);
}

TEST(ZLVPoiConverterTest, ListsDropWhatCannotCrossWithOneWarningEach) {
    // The null sits in the middle on purpose: dropping it must close the gap, so records[2]
    // becomes models[1] and the order stays.
    const EnginePoiList records{PoiFixtures::make({"Kiosk", "shop"}), nullptr,
                                PoiFixtures::make({"Stand", "shop"})};
    LogCapture log;
    const auto models = ZLVPoiConverter::poiArrayFromMultiplatformPoiArray(records);
    // The size check is fatal because the next lines index into the list.
    ASSERT_EQ(models.size(), 2u);
    EXPECT_EQ(models[0]->cppPoi(), records[0]);
    EXPECT_EQ(models[1]->cppPoi(), records[2]);
    EXPECT_EQ(log.count("Failed to create Poi, will ignore"), 1u);
    EXPECT_TRUE(log.contains("[Z++]"));

    log.clear();
    const ZLVPoiGroup::PoiList withNone{models[0], nullptr, models[1]};
    // The extra parentheses around the expected list are needed: the preprocessor does not treat
    // braces as grouping and would split the macro's arguments at the comma.
    EXPECT_EQ(ZLVPoiConverter::multiplatformPoiArrayFromArray(withNone),
              (EnginePoiList{records[0], records[2]}));
    EXPECT_EQ(log.count("Failed to convert poi, will ignore"), 1u);
    const ZLVPoiContainer::GroupList groups{ZLVPoiGroup::initWithPoiList(models), nullptr};
    // The log is not cleared in between, as the two warnings have different texts and are counted
    // apart.
    EXPECT_EQ(ZLVPoiConverter::multiplatformGroupListFromGroupList(groups).size(), 1u);
    EXPECT_EQ(log.count("Failed to convert group, will ignore"), 1u);

    // Engine groups that give none are dropped silently.
    log.clear();
    // The null group goes and the one with a member stays, so the result has a single group, named
    // after its only record. No line at all may be logged, unlike on the way to the engine.
    const auto converted = ZLVPoiConverter::groupArrayFromMultiplatformGroupArray(
        {nullptr, std::make_shared<__ZLVPoiGroup>(EnginePoiList{records[0]})});
    ASSERT_EQ(converted.size(), 1u);
    EXPECT_EQ(converted.front()->groupName(), "Kiosk");
    EXPECT_TRUE(log.lines().empty());

    // A missing list gives an empty list, while a missing object gives null. Callers can loop over
    // the first without a test but must check the second.
    EXPECT_TRUE(ZLVPoiConverter::multiplatformPoiArrayFromArray(std::nullopt).empty());
    EXPECT_TRUE(ZLVPoiConverter::multiplatformGroupListFromGroupList(std::nullopt).empty());
    // multiplatformGroupFromGroup takes either a group or an optional list. The typed empty
    // pointer picks the group overload.
    EXPECT_EQ(ZLVPoiConverter::multiplatformGroupFromGroup(std::shared_ptr<ZLVPoiGroup>()), nullptr);
    EXPECT_EQ(ZLVPoiConverter::containerFromMultiplatformContainer(nullptr), nullptr);
    EXPECT_EQ(ZLVPoiConverter::groupFromMultiplatformPoiGroup(nullptr), nullptr);
    EXPECT_EQ(ZLVPoiConverter::multiplatformPoiContainerFromContainer(nullptr), nullptr);
}

TEST(ZLVPoiConverterTest, AContainerCrossesToTheEngineAndBackWithItsGroupsAndTheirRecords) {
    // Two kiosks in buildings 4 and 3: the engine group orders them by building.
    const auto kioskIn4 = PoiFixtures::make({"Kiosk", "shop", 46.05, 14.5, 4, 0});
    const auto kioskIn3 = PoiFixtures::make({"Kiosk", "shop", 46.06, 14.5, 3, 0});
    const auto stand = PoiFixtures::make({"Stand", "shop"});
    const auto engine = std::make_shared<__ZLVPoiContainer>(
        __ZLVPoiContainer::GroupList{std::make_shared<__ZLVPoiGroup>(EnginePoiList{stand}),
                                     std::make_shared<__ZLVPoiGroup>(EnginePoiList{kioskIn4, kioskIn3})});

    const auto container = ZLVPoiConverter::containerFromMultiplatformContainer(engine);
    ASSERT_TRUE(container);
    ASSERT_EQ(container->groups().size(), 2u);
    // The groups keep the order they were given: "Stand" stays before "Kiosk" although it comes
    // later in the alphabet. Only the members within a group are ordered, so the flat list reads
    // stand, building 3, building 4.
    EXPECT_EQ(container->groups()[0]->groupName(), "Stand");
    EXPECT_EQ(container->groups()[1]->groupName(), "Kiosk");
    ASSERT_EQ(container->pois().size(), 3u);
    EXPECT_EQ(container->pois()[0]->cppPoi(), stand);
    EXPECT_EQ(container->pois()[1]->cppPoi(), kioskIn3);
    EXPECT_EQ(container->pois()[2]->cppPoi(), kioskIn4);

    const auto there = ZLVPoiConverter::multiplatformPoiContainerFromContainer(container);
    ASSERT_TRUE(there);
    // The engine container gets groups only. Its own list of records stays empty, and the members
    // are reached through the groups, as in the container this test started from.
    EXPECT_TRUE(there->getPois().empty());
    EXPECT_EQ(*there, *engine);
    const auto back = ZLVPoiConverter::containerFromMultiplatformContainer(there);
    ASSERT_EQ(back->groups().size(), container->groups().size());
    for (size_t g = 0; g < back->groups().size(); ++g) {
        const auto& mine = back->groups()[g]->poiList();
        const auto& theirs = container->groups()[g]->poiList();
        // Sizes are checked before the members are indexed, since theirs is read with an index
        // bounded by mine.
        ASSERT_EQ(mine.size(), theirs.size());
        for (size_t p = 0; p < mine.size(); ++p) {
            EXPECT_EQ(mine[p]->cppPoi(), theirs[p]->cppPoi());
            EXPECT_TRUE(*mine[p] == *theirs[p]);
        }
    }

    // An engine container without groups: a container of two empty lists, with its warning.
    LogCapture log;
    // The capture starts just above, so the count covers this conversion alone. The empty
    // container is accepted, whereas a null one gives null.
    const auto empty =
        ZLVPoiConverter::containerFromMultiplatformContainer(std::make_shared<__ZLVPoiContainer>());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->groups().empty());
    EXPECT_TRUE(empty->pois().empty());
    EXPECT_EQ(log.count("Initializing a poi container with empty array of poi group"), 1u);
}

TEST(ZLVPoiConverterTest, ABareListIsAcceptedAsAGroupWithAWarningAndTypesKeepTheirOrder) {
    const ZLVPoiGroup::PoiList list{ZLVPoi::initWithPoi(PoiFixtures::make({"Kiosk", "shop"}))};
    LogCapture log;
    // The argument is a plain list, so the optional list overload runs. It builds a group from the
    // members, titled after the first, and logs that it was given the wrong kind of object.
    const auto group = ZLVPoiConverter::multiplatformGroupFromGroup(list);
    ASSERT_TRUE(group);
    EXPECT_EQ(group->getPois(), EnginePoiList{list.front()->cppPoi()});
    EXPECT_EQ(group->getTitle(), "Kiosk");
    EXPECT_EQ(log.count("poiList supposed to be an instance of ZLVPoiGroup, but it's an instance of "
                        "ZLVPoiGroup::PoiList instead"),
              1u);
    // The optional is typed out so that the list overload is chosen; an absent list gives null,
    // not an empty group.
    EXPECT_EQ(ZLVPoiConverter::multiplatformGroupFromGroup(std::optional<ZLVPoiGroup::PoiList>()), nullptr);

    // "Shop" and "shop" must both survive, so the types may be neither folded to one case, nor
    // merged, nor sorted. A hyphen and non-ASCII text pass unchanged too.
    const std::vector<std::string> types{"washroom", "Shop", "rest-area", "shop", "洗手间"};
    EXPECT_EQ(ZLVPoiConverter::poiTypesFromMultiplatformPoiTypes(
                  ZLVPoiConverter::multiplatformPoiTypesFromPoiTypes(types)),
              types);
    EXPECT_TRUE(ZLVPoiConverter::multiplatformPoiTypesFromPoiTypes(std::nullopt).empty());
}

} // namespace
