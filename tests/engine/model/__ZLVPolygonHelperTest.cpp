#include "engine/model/__ZLVPolygonHelper.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

using Ring = std::vector<__ZLVPoint>;

TEST(PolygonHelperTest, SignedAreaAndOrientation) {
    struct Case {
        const char* name;
        Ring ring;
        double area;
        bool counterClockwise;
    };
    const Case cases[] = {
        {"unit square counter-clockwise", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 1, true},
        {"unit square clockwise", {{0, 0}, {0, 1}, {1, 1}, {1, 0}}, -1, false},
        {"closing point adds nothing", {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, 1, true},
        {"triangle away from the origin", {{10, 10}, {14, 10}, {10, 13}}, 6, true},
        {"L shape", {{0, 0}, {10, 0}, {10, 1}, {1, 1}, {1, 10}, {0, 10}}, 19, true},
        {"two points", {{0, 0}, {5, 5}}, 0, true},
        {"empty", {}, 0, true},
        {"collinear", {{0, 0}, {1, 1}, {2, 2}}, 0, true},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(__ZLVPolygonHelper::getSignedArea(c.ring), c.area) << c.name;
        EXPECT_EQ(__ZLVPolygonHelper::isCounterClockwise(c.ring), c.counterClockwise) << c.name;
        Ring reversed(c.ring.rbegin(), c.ring.rend());
        EXPECT_DOUBLE_EQ(__ZLVPolygonHelper::getSignedArea(reversed), -c.area) << c.name;
    }
}

} // namespace
