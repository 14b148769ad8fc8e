#include "engine/routing/__ZLVPathDirection.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "engine/core/ZLVSerializedTypeRegistry.h"

namespace {

const __ZLVLocation kPlace(__ZLVGeoPoint(46.05, 14.5), 1, 12, 3);

TEST(PathDirectionTest, FactoryDefaultAndFields) {
    const std::shared_ptr<__ZLVPathDirection> made =
        ZLV::deserializationFactory<__ZLVPathDirection>(__ZLVSerializedType::PathDirection);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->getLocation() == __ZLVLocation());
    EXPECT_EQ(made->getNodeType(), "");
    EXPECT_EQ(made->getType(), -1);
    EXPECT_EQ(made->getMessage(), "");
    EXPECT_EQ(made->getMessageType(), 0);
    EXPECT_EQ(made->getOrientation(), 0);
    EXPECT_EQ(made->getDistance(), 0);
    EXPECT_EQ(made->getDuration(), 0);

    __ZLVPathDirection direction(kPlace, "lift-node", 8, "Take Elevator up to L2", 10, 0.5, 12.5, 30);
    EXPECT_EQ(direction.getNodeType(), "lift-node");
    EXPECT_EQ(direction.getType(), 8);
    EXPECT_EQ(direction.getMessage(), "Take Elevator up to L2");
    EXPECT_EQ(direction.getMessageType(), 10);
    EXPECT_EQ(direction.getOrientation(), 0.5);
    EXPECT_EQ(direction.getDistance(), 12.5);
    EXPECT_EQ(direction.getDuration(), 30);
    direction.setLocation(__ZLVLocation(46.06, 14.51));
    EXPECT_TRUE(direction.getLocation() == __ZLVLocation(46.06, 14.51));
}

TEST(PathDirectionTest, Equality) {
    const __ZLVPathDirection direction(kPlace, "", 1, "Turn Left", 3, 1.5, 10, 8);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        __ZLVPathDirection other;
        bool equal;
    };
    const Case cases[] = {
        {"same", __ZLVPathDirection(kPlace, "", 1, "Turn Left", 3, 1.5, 10, 8), true},
        {"location", __ZLVPathDirection(__ZLVLocation(46.05, 14.5), "", 1, "Turn Left", 3, 1.5, 10, 8),
         false},
        {"node type", __ZLVPathDirection(kPlace, "lift-node", 1, "Turn Left", 3, 1.5, 10, 8), false},
        {"type", __ZLVPathDirection(kPlace, "", 3, "Turn Left", 3, 1.5, 10, 8), false},
        {"message", __ZLVPathDirection(kPlace, "", 1, "Turn Right", 3, 1.5, 10, 8), false},
        {"message type", __ZLVPathDirection(kPlace, "", 1, "Turn Left", 4, 1.5, 10, 8), false},
        {"orientation", __ZLVPathDirection(kPlace, "", 1, "Turn Left", 3, 1.25, 10, 8), false},
        {"distance", __ZLVPathDirection(kPlace, "", 1, "Turn Left", 3, 1.5, 11, 8), false},
        {"duration", __ZLVPathDirection(kPlace, "", 1, "Turn Left", 3, 1.5, 10, 9), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(direction == c.other, c.equal) << c.name;
        EXPECT_EQ(ZLV::serializedTypeIsEqual(__ZLVSerializedType::PathDirection, &direction, &c.other),
                  c.equal)
            << c.name;
    }
    const __ZLVPathDirection notANumber(kPlace, "", 1, "Turn Left", 3, 1.5, nan, 8);
    EXPECT_FALSE(notANumber == notANumber);
}

} // namespace
