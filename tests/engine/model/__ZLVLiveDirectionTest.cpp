/*
 * Nests a location in a path direction and that in a live direction, then checks that the
 * outermost object hands back what it was given. The path direction must compare equal as a whole,
 * and the location must still be reachable through it two levels down.
 */
#include "engine/model/__ZLVLiveDirection.h"

#include <gtest/gtest.h>

namespace {

TEST(LiveDirectionTest, CarriesItsPathDirection) {
    const __ZLVLocation place(__ZLVGeoPoint(46.05, 14.5), 1, 12, 3);
    const __ZLVPathDirection direction(place, "escalator-node", 8, "Take Escalator up to L2", 10, 0.5, 12.5,
                                       30);
    const __ZLVLiveDirection live(1, "Take Escalator up to L2", 10, true, "escalator-node", 7.5, 6,
                                  direction);
    EXPECT_EQ(live.getType(), 1);
    EXPECT_EQ(live.getMessage(), "Take Escalator up to L2");
    EXPECT_EQ(live.getMessageType(), 10);
    EXPECT_TRUE(live.getShouldDisplayDistance());
    EXPECT_EQ(live.getTransition(), "escalator-node");
    EXPECT_EQ(live.getDistance(), 7.5);
    EXPECT_EQ(live.getTime(), 6);
    EXPECT_TRUE(live.getDirection() == direction);
    EXPECT_TRUE(live.getDirection().getLocation() == place);
}

} // namespace
