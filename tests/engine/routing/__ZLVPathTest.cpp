// Path records: path nodes (portal test, stored form), path equality and location population.
#include "engine/routing/__ZLVPath.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <sstream>

#include "engine/core/ZLVSerialization.h"
#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "support/LogCapture.h"

namespace {

// The tests below share this location, and the unequal case in the equality test changes just one
// constructor argument of it.
const __ZLVLocation kPathPlace(__ZLVGeoPoint(46.05, 14.5), 1, 12, 3);
const __ZLVUuid kPathGroup("b0000000-0000-4000-8000-000000000001");

TEST(PathNodeTest, OrdinaryAndPortalNodes) {
    const __ZLVPathNode ordinary(kPathPlace);
    EXPECT_EQ(ordinary.getTypeCode(), "graph-node");
    EXPECT_FALSE(ordinary.getPortalGroupId().isValid());
    EXPECT_EQ(ordinary.getTravelTime(), 0.0);
    EXPECT_FALSE(ordinary.isPortal());
    EXPECT_TRUE(ordinary.getLocation() == kPathPlace);

    // The type code does not make a portal; the portal group does.
    EXPECT_FALSE(__ZLVPathNode(kPathPlace, "lift-node", __ZLVUuid(), 20).isPortal());
    // A travel time of 0 is fine for a portal: a valid group id alone decides, whatever the type
    // code or time.
    EXPECT_TRUE(__ZLVPathNode(kPathPlace, "graph-node", kPathGroup, 0).isPortal());

    // The factory makes the blank object that a reader then fills. Its type code is empty, unlike
    // that of a node built from a location alone, which is "graph-node".
    const std::shared_ptr<__ZLVPathNode> made =
        ZLV::deserializationFactory<__ZLVPathNode>(__ZLVSerializedType::PathNode);
    ASSERT_TRUE(made);
    EXPECT_TRUE(made->getLocation() == __ZLVLocation());
    EXPECT_EQ(made->getTypeCode(), "");
    EXPECT_FALSE(made->isPortal());
}

TEST(PathNodeTest, Equality) {
    const __ZLVPathNode lift(kPathPlace, "lift-node", kPathGroup, 20);
    EXPECT_TRUE(lift == __ZLVPathNode(kPathPlace, "lift-node", kPathGroup, 20));
    // Each entry differs from lift in one constructor argument, in order location, type code,
    // portal group and travel time, so a comparison that skipped one of these would fail on
    // exactly one entry.
    const __ZLVPathNode others[] = {
        __ZLVPathNode(__ZLVLocation(__ZLVGeoPoint(46.05, 14.5), 2, 12, 3), "lift-node", kPathGroup, 20),
        __ZLVPathNode(kPathPlace, "stairs-node", kPathGroup, 20),
        __ZLVPathNode(kPathPlace, "lift-node", __ZLVUuid("b0000000-0000-4000-8000-000000000002"), 20),
        __ZLVPathNode(kPathPlace, "lift-node", kPathGroup, 21),
    };
    for (const __ZLVPathNode& other : others) {
        EXPECT_FALSE(lift == other) << other.toString();
    }
}

TEST(PathNodeTest, StoredFormRoundTripsAndRejectsOtherRecords) {
    __ZLVPathNode written(kPathPlace, "escalator-node", kPathGroup, 12.5);
    std::stringstream stream;
    ASSERT_TRUE(written.serialization(__ZLVSerializationOperation::Serialize, stream));
    __ZLVPathNode read;
    ASSERT_TRUE(read.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_TRUE(read == written);

    {
        // Running out of data is a quiet failure: it returns false and logs nothing, unlike the
        // wrong version below. The inner block ends this capture before the second one starts.
        LogCapture log;
        std::stringstream empty;
        __ZLVPathNode untouched;
        EXPECT_FALSE(untouched.serialization(__ZLVSerializationOperation::Deserialize, empty));
        EXPECT_TRUE(log.lines().empty());
    }

    // A location record where a path node is expected: the version word differs.
    std::stringstream wrong;
    // Copied because kPathPlace is const, while the same serialization method also fills its
    // object when it deserializes.
    __ZLVLocation other = kPathPlace;
    ASSERT_TRUE(other.serialization(__ZLVSerializationOperation::Serialize, wrong));
    // Filled with values other than the defaults, so that a read which cleared or half overwrote
    // the node before failing would show in the last comparison.
    __ZLVPathNode kept(kPathPlace, "lift-node", kPathGroup, 3);
    LogCapture log;
    EXPECT_FALSE(kept.serialization(__ZLVSerializationOperation::Deserialize, wrong));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
    EXPECT_TRUE(kept == __ZLVPathNode(kPathPlace, "lift-node", kPathGroup, 3));

    // Stored through a pointer, as a holder of location-aware objects does.
    std::stringstream pointerStream;
    // The reader below starts from a null base pointer, so the concrete type has to come out of
    // the stream for a path node to be created again.
    std::shared_ptr<__ZLVLocationAware> asPlace = std::make_shared<__ZLVPathNode>(written);
    ASSERT_TRUE(ZLV::serialization(__ZLVSerializationOperation::Serialize, pointerStream, asPlace));
    std::shared_ptr<__ZLVLocationAware> back;
    ASSERT_TRUE(ZLV::serialization(__ZLVSerializationOperation::Deserialize, pointerStream, back));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getSerializedType(), __ZLVSerializedType::PathNode);
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(__ZLVSerializedType::PathNode, asPlace.get(), back.get()));
}

// Builds a fresh path with fixed contents around the given ends. Two calls with the same pointers
// must give equal paths although each has its own internal path object, so a test can change one
// value and know that it alone causes a difference.
std::shared_ptr<__ZLVPath> pathBetween(const std::shared_ptr<__ZLVLocationAware>& source,
                                       const std::shared_ptr<__ZLVLocationAware>& destination) {
    auto path = std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>());
    path->setSource(source);
    path->setDestination(destination);
    path->setNodes({__ZLVPathNode(kPathPlace), __ZLVPathNode(kPathPlace, "lift-node", kPathGroup, 20)});
    path->setDirections({__ZLVPathDirection(kPathPlace, "", 1, "Turn Left", 3, 0.5, 10, 8)});
    path->setWalkingDistance(10);
    path->setTravelTime(28);
    return path;
}

TEST(PathTest, NewPathAndEquality) {
    // A path may be made without an internal path; its lists are then empty, its distance 0 and
    // its source null.
    const __ZLVPath empty(nullptr);
    EXPECT_TRUE(empty.getNodes().empty() && empty.getMetroNodes().empty() &&
                empty.getDirectionalNodes().empty() && empty.getDirections().empty());
    EXPECT_EQ(empty.getWalkingDistance(), 0.0);
    EXPECT_EQ(empty.getLastUpdateTime(), __ZLVTime::TimePoint{});
    EXPECT_FALSE(empty.getSource());

    auto source = std::make_shared<__ZLVLocation>(kPathPlace);
    auto destination = std::make_shared<__ZLVLocation>(46.06, 14.51);
    const auto path = pathBetween(source, destination);
    EXPECT_TRUE(*path == *pathBetween(source, destination));
    // Sources compare by identity: an equal location in another object is another source.
    EXPECT_FALSE(*path == *pathBetween(std::make_shared<__ZLVLocation>(kPathPlace), destination));

    auto longer = pathBetween(source, destination);
    // The ordinary nodes still match, so only the metro nodes can make these two differ.
    longer->setMetroNodes({__ZLVPathNode(kPathPlace)});
    EXPECT_FALSE(*path == *longer);

    auto unknownDistance = pathBetween(source, destination);
    // NaN is unequal to itself under IEEE rules and the distance is compared as a plain number, so
    // such a path does not even equal itself. Code that looks a path up by equality would not find
    // it.
    unknownDistance->setWalkingDistance(std::numeric_limits<double>::quiet_NaN());
    EXPECT_FALSE(*unknownDistance == *unknownDistance);

    // Without a manager nothing changes.
    auto populated = pathBetween(source, destination);
    populated->populateLocations(nullptr);
    EXPECT_TRUE(*populated == *path);
    // The call above must return before touching any node: the location keeps its null site.
    EXPECT_FALSE(populated->getNodes()[0].getLocation().getSite());
}

} // namespace
