// The augmented-reality path records: AR locations and AR path nodes read back what was written and
// refuse what is not theirs; AR paths compare by the identity of their route; the user-to-path
// direction.
#include "ar/engine/__ZLVARPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <sstream>
#include <vector>

#include "ar/engine/__ZLVARLocation.h"
#include "ar/engine/__ZLVARPathNode.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVCalculatedLocation.h"
#include "engine/model/__ZLVGeoPoint.h"
#include "engine/routing/__ZLVPath.h"
#include "support/LogCapture.h"

namespace {

constexpr double kPi = std::numbers::pi;

// Carries a type code, a portal group id and a third value besides the location, so a round trip
// has more to lose than coordinates. It is built afresh on each call, which lets a test compare
// two equal nodes that share no object.
__ZLVPathNode liftNode() {
    return __ZLVPathNode(__ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3), "lift-node",
                         __ZLVUuid("5a8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4"), 30.0);
}

// The record comes in by non-const reference because one serialization method serves both
// directions, so callers need a named variable. The check is EXPECT, not ASSERT, because a fatal
// assertion cannot be used in a function that returns a value; after a failed write the caller
// still gets the bytes written so far.
template <class Record> std::string written(Record& record) {
    std::stringstream stream;
    EXPECT_TRUE(record.serialization(__ZLVSerializationOperation::Serialize, stream));
    return stream.str();
}

TEST(ARLocationTest, TheDefaultIsUnsetAndEqualsAnotherDefault) {
    const __ZLVARLocation location;
    EXPECT_EQ(location.getX(), ZLV::kUnsetReal);
    EXPECT_EQ(location.getY(), ZLV::kUnsetReal);
    EXPECT_EQ(location.getZ(), ZLV::kUnsetReal);
    EXPECT_EQ(location, __ZLVARLocation());
    // Equality has no tolerance: a difference of 1e-12 in z alone already makes two locations
    // unequal.
    EXPECT_NE(__ZLVARLocation(1, 2, 0), __ZLVARLocation(1, 2, 1e-12));
}

TEST(ARLocationTest, ReadsBackWhatItWroteAndRefusesAnEmptyStreamSilentlyAndAnotherRecordWithAWarning) {
    // 1.5, -2.25 and 0.0 are exact in binary, so comparing with == after the read cannot fail
    // through rounding.
    __ZLVARLocation original(1.5, -2.25, 0.0);
    std::stringstream stream(written(original));
    __ZLVARLocation back;
    EXPECT_TRUE(back.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_EQ(back, original);

    // The capture starts after the successful read, and the check for silence has to come before
    // the mismatch below, since both refusals write to this one log.
    LogCapture log;
    std::stringstream empty;
    EXPECT_FALSE(back.serialization(__ZLVSerializationOperation::Deserialize, empty));
    EXPECT_TRUE(log.lines().empty());

    // A path node's stored form starts with another version word.
    __ZLVPathNode node = liftNode();
    // `back` still holds the values of the first read, so the comparison after this refusal would
    // show a half-done assignment.
    std::stringstream other(written(node));
    EXPECT_FALSE(back.serialization(__ZLVSerializationOperation::Deserialize, other));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
    EXPECT_EQ(back, original) << "nothing is assigned before the version word is checked";
}

TEST(ARPathNodeTest, ReadsBackEqualAndATruncatedFormFails) {
    __ZLVARPathNode original(liftNode(), __ZLVARLocation(1.5, -2.25, 0.0));
    EXPECT_EQ(original.getSerializedType(), __ZLVSerializedType::ARPathNode);
    const std::string bytes = written(original);

    __ZLVARPathNode back;
    std::stringstream stream(bytes);
    EXPECT_TRUE(back.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_EQ(back, original);
    EXPECT_EQ(back.getTypeCode(), "lift-node");
    EXPECT_EQ(back.getARLocation(), __ZLVARLocation(1.5, -2.25, 0.0));

    LogCapture log;
    __ZLVARPathNode truncated;
    // Four bytes short, the record breaks off at its end. The log has to name `_z`, which shows
    // that the fields before it were still read and that the failure is reported for the field
    // where the bytes ran out.
    std::stringstream cut(bytes.substr(0, bytes.size() - 4));
    EXPECT_FALSE(truncated.serialization(__ZLVSerializationOperation::Deserialize, cut));
    EXPECT_TRUE(log.contains("_z"));

    // The two nodes differ only in the y of the AR location, -2.25 against -2.0.
    EXPECT_NE(__ZLVARPathNode(liftNode(), __ZLVARLocation(1.5, -2.25, 0.0)),
              __ZLVARPathNode(liftNode(), __ZLVARLocation(1.5, -2.0, 0.0)));
    // Here the AR locations agree and the path nodes differ: the second is rebuilt from the bare
    // location, without the type code and the group id. Together with the check above, this shows
    // that equality looks at both halves.
    EXPECT_NE(__ZLVARPathNode(liftNode(), __ZLVARLocation(1.5, -2.25, 0.0)),
              __ZLVARPathNode(__ZLVPathNode(liftNode().getLocation()), __ZLVARLocation(1.5, -2.25, 0.0)));
}

TEST(ARPathTest, PathsAreEqualOnlyWhenBuiltFromTheVerySameRoute) {
    const std::vector<__ZLVARPathNode> nodes = {__ZLVARPathNode(liftNode(), __ZLVARLocation(1, 2, 0))};
    const auto route = std::make_shared<__ZLVPath>(nullptr);
    const auto twin = std::make_shared<__ZLVPath>(nullptr);
    // The two routes must be equal by value first; otherwise the inequality of the AR paths below
    // could come from their content and would say nothing about identity.
    ASSERT_EQ(*route, *twin);

    EXPECT_EQ(__ZLVARPath(route, nodes), __ZLVARPath(route, nodes));
    EXPECT_NE(__ZLVARPath(route, nodes), __ZLVARPath(twin, nodes));
    // Sharing the route is necessary but not enough: the node lists are compared too.
    EXPECT_NE(__ZLVARPath(route, nodes), __ZLVARPath(route, {}));
    EXPECT_EQ(__ZLVARPath(route, nodes).getOriginalPath(), route);
}

// A route from `source` through the given points (degrees) on level 0.
__ZLVARPath routeFrom(const std::shared_ptr<__ZLVLocationAware>& source,
                      const std::vector<__ZLVGeoPoint>& points) {
    auto route = std::make_shared<__ZLVPath>(nullptr);
    // The source may be null or a plain location; the tests of the unset direction rely on passing
    // both.
    route->setSource(source);
    std::vector<__ZLVARPathNode> nodes;
    for (const auto& point : points) {
        // Each node gets the same AR location, so a direction that differs between paths can only
        // come from the geographic points.
        nodes.emplace_back(__ZLVPathNode(__ZLVLocation(point, 0, 1, 10)), __ZLVARLocation(0, 0, 0));
    }
    return __ZLVARPath(route, nodes);
}

// A calculated location at (0, 0) on level 0, which is also the first point of the paths below.
// The heading is in radians; passing `ZLV::kUnsetReal` gives a calculated location that has no
// heading.
std::shared_ptr<__ZLVCalculatedLocation> userFacing(double heading) {
    return std::make_shared<__ZLVCalculatedLocation>(
        __ZLVLocation(__ZLVGeoPoint(0.0, 0.0), 0, 1, 10), __ZLVCalculatedLocationType::Indoor,
        __ZLVCalculatedLocationState::Active, __ZLVCalculatedLocation::Accuracy(2.0),
        __ZLVCalculatedLocation::Heading(heading), __ZLVCalculatedLocation::HeadingAccuracy(0.1),
        __ZLVHeadingAccuracyClass::High);
}

TEST(ARPathTest, TheUserToPathDirectionIsTheHeadingLessTheFirstLegsAzimuthWrapped) {
    // Due north along a meridian and due east along the equator: azimuths 0 and pi/2 exactly.
    const std::vector<__ZLVGeoPoint> north = {__ZLVGeoPoint(0.0, 0.0), __ZLVGeoPoint(0.001, 0.0),
                                              __ZLVGeoPoint(0.002, 0.001)};
    // The north path turns off the meridian at its third point, so a result taken from the last
    // leg or from the whole path would miss the expected values; this path has just the one leg.
    const std::vector<__ZLVGeoPoint> east = {__ZLVGeoPoint(0.0, 0.0), __ZLVGeoPoint(0.0, 0.001)};
    struct Case {
        const char* name;
        double heading;
        std::vector<__ZLVGeoPoint> points;
        double expected;
    };
    // The third case gives pi/2 + 0.25 - pi/2 = 0.25. The fourth gives -3.0 - pi/2, about -4.571,
    // which lies below -pi and becomes about 1.712 once 2 pi is added. The last one sits on the
    // edge of the range and must stay at +pi, not flip to -pi.
    const Case cases[] = {
        {"facing the first leg", 0.0, north, 0.0}, {"turned right of a north leg", 1.0, north, 1.0},
        {"east leg", kPi / 2 + 0.25, east, 0.25},  {"wraps below -pi", -3.0, east, -3.0 - kPi / 2 + 2 * kPi},
        {"pi stays pi", kPi, north, kPi},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(routeFrom(userFacing(c.heading), c.points).getUserToPathDirection(), c.expected, 1e-9);
    }
}

TEST(ARPathTest, TheUserToPathDirectionIsUnsetWithoutACalculatedSourceHeadingOrSecondNode) {
    // Two nodes make a full first leg, so in the cases that use this list only the source can be
    // the reason for an unset result.
    const std::vector<__ZLVGeoPoint> two = {__ZLVGeoPoint(0.0, 0.0), __ZLVGeoPoint(0.001, 0.0)};
    // The reverse case: the heading is there, but a single node gives no leg to measure against.
    EXPECT_EQ(routeFrom(userFacing(1.0), {__ZLVGeoPoint(0.0, 0.0)}).getUserToPathDirection(),
              ZLV::kUnsetReal);
    EXPECT_EQ(routeFrom(std::make_shared<__ZLVLocation>(__ZLVGeoPoint(0.0, 0.0), 0, 1, 10), two)
                  .getUserToPathDirection(),
              ZLV::kUnsetReal);
    EXPECT_EQ(routeFrom(userFacing(ZLV::kUnsetReal), two).getUserToPathDirection(), ZLV::kUnsetReal);
    EXPECT_EQ(routeFrom(nullptr, two).getUserToPathDirection(), ZLV::kUnsetReal);
    // Neither a route nor nodes: the method has to cope with a null route and answer unset.
    EXPECT_EQ(__ZLVARPath(nullptr, {}).getUserToPathDirection(), ZLV::kUnsetReal);
}

} // namespace
