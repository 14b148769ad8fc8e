// What the screens add to paths and directions: the route-summary icon by direction and node type, and
// whether two paths show the same directions.
#include "ui/categories/ZLVPathZelvor.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "api/TestModeMainLoop.h"
#include "api/model/ZLVPath.h"
#include "api/model/ZLVPathDirection.h"
#include "engine/model/__ZLVLocation.h"
#include "engine/routing/__ZLVInternalPath.h"
#include "engine/routing/__ZLVPath.h"
#include "engine/routing/__ZLVPathDirection.h"
#include "support/ScopedEnvironment.h"
#include "ui/categories/ZLVPathDirectionZelvor.h"

namespace {

TEST(ZLVPathDirectionZelvorTest, TheIconFollowsTheDirectionAndThePortal) {
    struct Case {
        // A plain integer, not the enum, so that the table can also hold values outside the known
        // directions, such as -1 and 13.
        int64_t type;
        ZLVNodeType node;
        // Empty means that no icon is expected, which differs from an icon with an empty name.
        std::optional<std::string> icon;
    };
    // Types 7 to 10 choose by node type as well. Type 7 falls back to the follow-the-line icon for
    // a default node, and 10 does so for a lift, while 8 and 9 give no icon for a travelator. The
    // same node can change icon with the type: an escalator is "lift" under 7 but "escalator-up"
    // under 8.
    const Case cases[] = {
        {1, ZLVNodeTypeDefault, "pf-route-summary-hard-left"},
        {3, ZLVNodeTypeDefault, "pf-route-summary-hard-right"},
        {12, ZLVNodeTypeDefault, "pf-route-summary-rotate-back"},
        {7, ZLVNodeTypeEscalator, "pf-route-summary-lift"},
        {7, ZLVNodeTypeRotationalStairs, "pf-route-summary-stairs"},
        {7, ZLVNodeTypeDefault, "pf-route-summary-follow-the-line"},
        {8, ZLVNodeTypeSkewedLift, "pf-route-summary-lift-up"},
        {8, ZLVNodeTypeEscalator, "pf-route-summary-escalator-up"},
        {8, ZLVNodeTypeRamp, "pf-route-summary-ramp-up"},
        {8, ZLVNodeTypeTravelator, std::nullopt},
        {9, ZLVNodeTypeServiceStairs, "pf-route-summary-stairs-down"},
        {9, ZLVNodeTypeTravelator, std::nullopt},
        {10, ZLVNodeTypeMetro, "pf-route-summary-shuttle-station"},
        {10, ZLVNodeTypeLift, "pf-route-summary-follow-the-line"},
        {11, ZLVNodeTypeDefault, "pf-route-summary-destination-flag"},
        {-1, ZLVNodeTypeDefault, std::nullopt},
        {13, ZLVNodeTypeDefault, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "type " << c.type << ", node " << c.node);
        // Location, message and the numbers stay the same in each row, so a difference in icon can
        // come from the type and the node alone.
        const auto direction = ZLVPathDirection::initWithLocation(
            nullptr, c.node, static_cast<ZLVPathDirectionType>(c.type), "", 0, 0, 0);
        EXPECT_EQ(ZLVPathDirectionZelvor::routeSummaryIconName(*direction), c.icon);
    }
}

// Builds a public path over a new engine path whose directions differ in their message and nothing
// else. Each call makes new objects, so two results can match by content but not by identity.
std::shared_ptr<ZLVPath> pathWith(const std::vector<std::string>& messages) {
    auto path = std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>());
    std::vector<__ZLVPathDirection> directions;
    for (const auto& message : messages) {
        directions.emplace_back(__ZLVLocation(), "graph-node", 1, message, 0, 0, 5, 4);
    }
    path->setDirections(directions);
    return ZLVPath::initWithPath(path);
}

TEST(ZLVPathZelvorTest, PathsCompareByTheirDirections) {
    const auto path = pathWith({"Turn left", "Arrive"});
    ASSERT_EQ(path->directions().size(), 2u);
    // The second path is a raw pointer that may be null; a missing path counts as different.
    EXPECT_FALSE(ZLVPathZelvor::hasSameDirections(*path, nullptr));
    EXPECT_TRUE(ZLVPathZelvor::hasSameDirections(*path, path.get()));
    EXPECT_TRUE(ZLVPathZelvor::hasSameDirections(*path, pathWith({"Turn left", "Arrive"}).get()));
    // The first two directions match here, so a comparison that stopped at the shorter list would
    // wrongly say yes. The next check keeps the length and changes one message.
    EXPECT_FALSE(ZLVPathZelvor::hasSameDirections(*path, pathWith({"Turn left", "Arrive", "Arrive"}).get()));
    EXPECT_FALSE(ZLVPathZelvor::hasSameDirections(*path, pathWith({"Turn right", "Arrive"}).get()));
}

// The entry object the texts ask for posts its start-up work to the main loop.
class PathSummaryTest : public TestModeMainLoop {};

TEST_F(PathSummaryTest, TheSummaryLineNamesArrivalDurationAndDistance) {
    // The loop's clock stands at 2023-11-14 22:13:20 UTC; a metric 24-hour locale, no running
    // configuration.
    ScopedEnvironment language("LANGUAGE", "en_GB");
    ScopedEnvironment zone("TZ", "UTC");
    auto record = std::make_shared<__ZLVPath>(std::make_shared<__ZLVInternalPath>());
    // 22:13:20 plus 240 seconds is 22:17:20, shown without seconds as 22:17; 240 / 60 gives 4 min.
    // A distance of 230 stays in metres.
    record->setTravelTime(240);
    record->setWalkingDistance(230);
    EXPECT_EQ(ZLVPathZelvor::arrivalSummaryText(*ZLVPath::initWithPath(record)),
              "Arrival 22:17 \u2022 4 min \u2022 230 m");
    // A negative travel time leaves the duration blank but keeps both bullets, hence the two in a
    // row with spaces between. The arrival stays at 22:13, and 1549 metres become 1.5 km with one
    // decimal.
    record->setTravelTime(-5);
    record->setWalkingDistance(1549);
    EXPECT_EQ(ZLVPathZelvor::arrivalSummaryText(*ZLVPath::initWithPath(record)),
              "Arrival 22:13 \u2022  \u2022 1.5 km");
}

} // namespace
