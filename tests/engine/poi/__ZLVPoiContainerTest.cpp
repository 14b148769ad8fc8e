// Result containers: flat list and groups.
#include "engine/poi/__ZLVPoiContainer.h"

#include <gtest/gtest.h>

#include "engine/poi/__ZLVPoi.h"
#include "engine/poi/__ZLVPoiGroup.h"
#include "support/PoiFixtures.h"

namespace {

TEST(PoiContainerTest, FlatListAndGroups) {
    const auto a = PoiFixtures::make({"Coffee", "cafe"});
    const auto b = PoiFixtures::make({"Bakery", "shop"});
    const auto c = PoiFixtures::make({"Coffee", "cafe"});

    // The two coffees are not neighbours in the list, so the expected groups {a, c} and {b} show
    // that grouping looks at the whole list. Here the group of the first record comes first, and
    // members keep their list order.
    const __ZLVPoiContainer fromPois({a, b, c});
    EXPECT_EQ(fromPois.getPois(), (__ZLVPoiContainer::PoiList{a, b, c}));
    ASSERT_EQ(fromPois.getPoiGroupList().size(), 2u);
    EXPECT_EQ(fromPois.getPoiGroupList()[0]->getPois(), (__ZLVPoiContainer::PoiList{a, c}));

    // A container built from groups does not flatten them: the flat list stays empty, and the
    // group list holds the same pointers in the same order.
    const __ZLVPoiContainer fromGroups(fromPois.getPoiGroupList());
    EXPECT_TRUE(fromGroups.getPois().empty());
    EXPECT_EQ(fromGroups.getPoiGroupList(), fromPois.getPoiGroupList());

    const __ZLVPoiContainer one(b);
    EXPECT_EQ(one.getPois(), (__ZLVPoiContainer::PoiList{b}));
    ASSERT_EQ(one.getPoiGroupList().size(), 1u);
    EXPECT_EQ(one.getPoiGroupList()[0]->getTitle(), "Bakery");

    const __ZLVPoiContainer empty;
    EXPECT_TRUE(empty.getPois().empty() && empty.getPoiGroupList().empty());
}

TEST(PoiContainerTest, Equality) {
    const auto a = PoiFixtures::make({"Coffee", "cafe"});
    const auto b = PoiFixtures::make({"Bakery", "shop"});
    const __ZLVPoiContainer container({a, b});
    EXPECT_TRUE(container == __ZLVPoiContainer({a, b}));
    // Order counts: the same two records the other way round make a different container.
    EXPECT_FALSE(container == __ZLVPoiContainer({b, a}));
    const auto groups = container.getPoiGroupList();
    EXPECT_TRUE(__ZLVPoiContainer(groups) == __ZLVPoiContainer(groups));
    EXPECT_FALSE(__ZLVPoiContainer(groups) ==
                 __ZLVPoiContainer(__ZLVPoiContainer::GroupList{groups[1], groups[0]}));
    // Both sides hold the same groups, but only container has a flat list as well, and that is
    // enough to make them unequal.
    EXPECT_FALSE(__ZLVPoiContainer(groups) == container);
}

} // namespace
