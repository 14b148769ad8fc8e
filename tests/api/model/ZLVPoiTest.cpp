// The point-of-interest models: a point of interest over its engine record in the user's language, the
// group named after its first member, and the container that lists its groups' members in one list.
#include "api/model/ZLVPoi.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "api/model/ZLVFeature.h"
#include "api/model/ZLVPoiContainer.h"
#include "api/model/ZLVPoiGroup.h"
#include "engine/core/__ZLVValue.h"
#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVTranslatorComposite.h"
#include "engine/poi/__ZLVTranslatorGeneric.h"
#include "engine/poi/__ZLVTranslatorSimple.h"
#include "support/LogCapture.h"
#include "support/PoiFixtures.h"

namespace {

// A washroom with every text the model reads, translated into Chinese.
const char* const kPoiTestWashroomProperties =
    R"("description": "Washroom, Basement 1", "keywords": ["Toilet", "Café-WC"],
       "extra": {"opening": "9-22", "floor": "B1", "count": 3}, "iconUrl": "https://cdn.example/wc.png",
       "translations": {"zh": {"name": "洗手间", "keywords": ["厕所", "卫生间"], "description": "洗手间，地下一层"}})";

// The record's texts in the language set here, as the POI manager arranges it.
std::shared_ptr<__ZLVTranslatorComposite> poiTestTranslate(const std::shared_ptr<__ZLVPoi>& poi,
                                                           const std::string& language) {
    // The composite is returned as well as set on the record. Both hold the same object, so a test
    // can change the language later through its own pointer and see the existing model answer
    // differently.
    auto composite = std::make_shared<__ZLVTranslatorComposite>(std::vector<std::shared_ptr<__ZLVTranslator>>{
        std::make_shared<__ZLVTranslatorSimple>(), std::make_shared<__ZLVTranslatorGeneric>()});
    composite->onUserManagerPreferredLanguageUpdated(language);
    poi->setTranslator(composite);
    return composite;
}

TEST(ZLVPoiTest, TextsComeFromTheRecordInTheUsersLanguage) {
    // The name has spaces around it, and the title is expected as "Washroom" without them.
    const auto record =
        PoiFixtures::make({"  Washroom ", "washroom", 30.29, 120.07, 10, -1, kPoiTestWashroomProperties});
    const auto composite = poiTestTranslate(record, "en");
    const auto poi = ZLVPoi::initWithPoi(record);
    ASSERT_TRUE(poi);
    EXPECT_EQ(poi->cppPoi(), record);
    EXPECT_EQ(poi->title(), "Washroom");
    EXPECT_EQ(poi->longDescription(), "Washroom, Basement 1");
    EXPECT_EQ(poi->keywords(), (std::vector<std::string>{"Toilet", "Café-WC"}));
    // Text entries only; numbers are left out.
    EXPECT_EQ(poi->extraData(), (ZLVPoi::TextMap{{"floor", "B1"}, {"opening", "9-22"}}));
    EXPECT_EQ(poi->iconUrl(), "https://cdn.example/wc.png");
    // The record has no image address, and a missing text of this kind reads as an empty string,
    // not as none.
    EXPECT_EQ(poi->imageUrl(), "");
    EXPECT_EQ(poi->typeCode(), "washroom");

    // The search form, byte for byte: lower case, accents folded, punctuation set apart.
    struct KeywordCase {
        const char* keyword;
        bool contained;
    };
    // Only the stored keywords are normalised, not the question: "Café-WC" is kept as "cafe - wc",
    // so that text is found and the original spelling is not. "toil" fails because a whole keyword
    // must match, not its beginning.
    for (const auto& c :
         {KeywordCase{"toilet", true}, KeywordCase{"Toilet", false}, KeywordCase{"cafe - wc", true},
          KeywordCase{"Café-WC", false}, KeywordCase{"toil", false}}) {
        EXPECT_EQ(poi->containsKeyword(c.keyword), c.contained) << c.keyword;
    }

    // The description is taken by value before the language changes, so the later comparison still
    // has the English text.
    const std::string englishDescription = poi->description();
    EXPECT_EQ(englishDescription,
              "(Poi) 'Washroom' at ZLVFeature id<" + poi->identifier() + "> typeCode<washroom>");

    // Switched: the same object answers in the new language, and so compares and hashes differently.
    composite->onUserManagerPreferredLanguageUpdated("zh");
    EXPECT_EQ(poi->title(), "洗手间");
    EXPECT_EQ(poi->longDescription(), "洗手间，地下一层");
    EXPECT_EQ(poi->keywords(), (std::vector<std::string>{"厕所", "卫生间"}));
    EXPECT_TRUE(poi->containsKeyword("厕所"));
    EXPECT_FALSE(poi->containsKeyword("toilet"));
    EXPECT_NE(poi->description(), englishDescription);
}

TEST(ZLVPoiTest, MissingTextsAreNoneOrEmptyWhereAFeatureWouldAnswerEmpty) {
    const auto record = PoiFixtures::make({"Bare", "shop"});
    const auto poi = ZLVPoi::initWithPoi(record);
    ASSERT_TRUE(poi);
    // Missing collections are none and missing texts are empty strings. A feature over the same
    // record gives an empty map instead, so code that handles both kinds must not expect the same
    // answer for no extra data.
    EXPECT_EQ(poi->keywords(), std::nullopt);
    EXPECT_EQ(poi->extraData(), std::nullopt);
    EXPECT_TRUE(ZLVFeature::initWithFeature(record)->extraData().empty());
    EXPECT_EQ(poi->iconUrl(), "");
    EXPECT_EQ(poi->longDescription(), "");
    // With no keywords at all, even the empty text is not contained.
    EXPECT_FALSE(poi->containsKeyword(""));
    EXPECT_EQ(ZLVPoi::initWithPoi(nullptr), nullptr);

    // An empty collection is turned into none, which is how a record without keywords or extra
    // data comes to answer none above.
    EXPECT_EQ(ZLVPoi::getKeywordsOrNil({}), std::nullopt);
    EXPECT_EQ(ZLVPoi::getExtraDataOrNil({}), std::nullopt);
    // Pairs that are not UTF-8 are left out: a lone continuation byte, an overlong form, a surrogate.
    const ZLVPoi::TextMap mixed{{"ok", "fine ü"},         {"bad\x80", "x"},
                                {"overlong", "\xC0\xAF"}, {"surrogate", "\xED\xA0\x80"},
                                {"cut", "\xE6\xB4"},      {"four", "\xF0\x9F\x98\x80"}};
    // Key and value are both checked: the value "x" is fine, but its key ends in a lone
    // continuation byte, so the pair goes. "cut" has two bytes of a sequence whose first byte
    // announces three. A complete four-byte sequence and two-byte characters such as ü are kept.
    EXPECT_EQ(ZLVPoi::getExtraDataOrNil(mixed),
              (ZLVPoi::TextMap{{"four", "\xF0\x9F\x98\x80"}, {"ok", "fine ü"}}));
}

TEST(ZLVPoiTest, EqualityNeedsAPoiWithTheSameIdentifierAndDescription) {
    const auto record = PoiFixtures::make({"Kiosk", "shop"});
    const auto first = ZLVPoi::initWithPoi(record);
    const auto second = ZLVPoi::initWithPoi(record);
    EXPECT_TRUE(*first == *second);
    // Two models over one record are separate objects but equal, so their hashes have to agree for
    // std::hash to work in hashed collections.
    EXPECT_EQ(std::hash<ZLVPoi>()(*first), std::hash<ZLVPoi>()(*second));
    // A feature model over the same record is another class: never equal from the point of interest.
    const auto feature = ZLVFeature::initWithFeature(record);
    EXPECT_FALSE(first->isEqual(*feature));
    // Same identifier, another title: another description.
    auto renamed = std::make_shared<__ZLVPoi>(*record);
    renamed->setProperty("name", __ZLVValue(std::string("Kiosk 2")));
    EXPECT_FALSE(first->isEqual(*ZLVPoi::initWithPoi(renamed)));
}

TEST(ZLVPoiGroupTest, NamedAfterTheFirstMemberAndComparedWithoutCase) {
    const auto bakery = ZLVPoi::initWithPoi(
        PoiFixtures::make({"bakery", "shop", 46.05, 14.5, 3, 0, R"("description": "Fresh")"}));
    const auto cafe = ZLVPoi::initWithPoi(PoiFixtures::make({"Cafe", "food"}));
    const auto group = ZLVPoiGroup::initWithPoiList(ZLVPoiGroup::PoiList{bakery, cafe});
    ASSERT_TRUE(group);
    // Name, type and description are all taken from the first member. The second is of type "food"
    // and has no influence, so the order of the list decides how the group presents itself.
    EXPECT_EQ(group->groupName(), "bakery");
    EXPECT_EQ(group->groupType(), "shop");
    EXPECT_EQ(group->groupDescription(), "Fresh");
    EXPECT_EQ(group->poiList(), (ZLVPoiGroup::PoiList{bakery, cafe}));
    EXPECT_EQ(group->description(), "(PoiGroup) 'name:bakery type: shop' with 2 poi's");

    const auto cafeGroup = ZLVPoiGroup::initWithPoiList(ZLVPoiGroup::PoiList{cafe});
    const auto upperCafe = ZLVPoiGroup::initWithPoiList(
        ZLVPoiGroup::PoiList{ZLVPoi::initWithPoi(PoiFixtures::make({"CAFE", "food"}))});
    // In byte order a capital C sorts before a small b, so "Cafe" would come before "bakery".
    // Comparing without case puts "bakery" first, and makes "Cafe" and "CAFE" equal with a result
    // of 0.
    EXPECT_LT(group->compare(*cafeGroup), 0);
    EXPECT_GT(cafeGroup->compare(*group), 0);
    EXPECT_EQ(cafeGroup->compare(*upperCafe), 0);

    // No list gives no group, while an empty list gives a group with a warning. Such a group has
    // no first member, so its name, type and description are none.
    EXPECT_EQ(ZLVPoiGroup::initWithPoiList(std::nullopt), nullptr);
    LogCapture log;
    const auto empty = ZLVPoiGroup::initWithPoiList(ZLVPoiGroup::PoiList());
    ASSERT_TRUE(empty);
    EXPECT_EQ(log.count("Tried initialising a poi container with empty array"), 1u);
    EXPECT_EQ(empty->groupName(), std::nullopt);
    EXPECT_EQ(empty->groupType(), std::nullopt);
    EXPECT_EQ(empty->groupDescription(), std::nullopt);
    EXPECT_TRUE(empty->poiList().empty());
    // Absent names are printed as the text (null), so describing an empty group works without a
    // check by the caller.
    EXPECT_EQ(empty->description(), "(PoiGroup) 'name:(null) type: (null)' with 0 poi's");
}

TEST(ZLVPoiContainerTest, ListsTheMembersOfEveryGroupGroupAfterGroup) {
    ZLVPoiGroup::PoiList first;
    ZLVPoiGroup::PoiList second;
    // All members of a group have the same title and type, so the expected lists below can only
    // match by the objects themselves and their order. The sizes 2 and 3 differ, which shows if
    // the groups change places.
    for (int i = 0; i < 2; ++i) {
        first.push_back(ZLVPoi::initWithPoi(PoiFixtures::make({"Kiosk", "shop"})));
    }
    for (int i = 0; i < 3; ++i) {
        second.push_back(ZLVPoi::initWithPoi(PoiFixtures::make({"Stand", "shop"})));
    }
    const auto container = ZLVPoiContainer::initWithGroups(ZLVPoiContainer::GroupList{
        ZLVPoiGroup::initWithPoiList(first), ZLVPoiGroup::initWithPoiList(second)});
    ASSERT_TRUE(container);
    // The expected list is the first group's members followed by the second's, five in all,
    // compared pointer by pointer.
    ZLVPoiGroup::PoiList expected = first;
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(container->pois(), expected);
    EXPECT_EQ(container->getPoiList(), expected);
    EXPECT_EQ(container->groups().size(), 2u);
    EXPECT_EQ(container->getPoiGroupList(), container->groups());

    // The two lists are stored apart: replacing one leaves the other.
    container->setGroups({});
    EXPECT_EQ(container->pois(), expected);
    container->setPois({});
    EXPECT_TRUE(container->pois().empty());

    // A single point of interest is wrapped in a group of its own, so the container has one group,
    // named after it, as well as a list of one.
    const auto single = ZLVPoiContainer::initWithPoi(first.front());
    ASSERT_TRUE(single);
    EXPECT_EQ(single->pois(), ZLVPoiGroup::PoiList{first.front()});
    EXPECT_EQ(single->groups().front()->groupName(), "Kiosk");
    const auto ofGroup = ZLVPoiContainer::initWithPoiGroup(ZLVPoiGroup::initWithPoiList(second));
    EXPECT_EQ(ofGroup->pois(), second);
}

TEST(ZLVPoiContainerTest, RefusalsAreLoggedAndEmptyGroupsGiveEmptyLists) {
    // The factory call is kept as a plain function pointer, which a lambda without captures
    // converts to. This delays the call until the loop has its log capture in place.
    struct Case {
        const char* warning;
        std::shared_ptr<ZLVPoiContainer> (*make)();
    };
    const Case refusals[] = {
        {"Trying to initialize a poi container with nil poi",
         [] { return ZLVPoiContainer::initWithPoi(nullptr); }},
        {"Trying to initialize a poi container with nil poi group",
         [] { return ZLVPoiContainer::initWithPoiGroup(nullptr); }},
        {"Trying to initialize a poi container with nil array of poi group",
         [] { return ZLVPoiContainer::initWithGroups(std::nullopt); }},
    };
    for (const auto& c : refusals) {
        // A new capture for each case keeps the counts apart. The last check also requires that
        // the expected warning is the only line logged.
        LogCapture log;
        EXPECT_EQ(c.make(), nullptr) << c.warning;
        EXPECT_EQ(log.count(c.warning), 1u) << c.warning;
        EXPECT_EQ(log.lines().size(), 1u) << c.warning;
    }
    LogCapture log;
    // An empty list is not a refusal: a usable container with two empty lists comes back and the
    // warning is logged, whereas std::nullopt above gives null.
    const auto empty = ZLVPoiContainer::initWithGroups(ZLVPoiContainer::GroupList());
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->groups().empty());
    EXPECT_TRUE(empty->pois().empty());
    EXPECT_EQ(log.count("Initializing a poi container with empty array of poi group"), 1u);
}

} // namespace
