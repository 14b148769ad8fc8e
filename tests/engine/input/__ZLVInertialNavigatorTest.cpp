#include "engine/input/__ZLVInertialNavigator.h"

#include "support/PhoneWalks.h"

#include <gtest/gtest.h>

namespace {

TEST(InertialNavigatorWalkTest, Explore) {
    for (const char* name : phone_walks::kNames) {
        const auto walk = phone_walks::load(ZELVOR_FIXTURES_DIR "/walks", name);
        ASSERT_FALSE(walk.name.empty());
        for (int mode = 0; mode < 2; ++mode) {
            const auto run =
                phone_walks::run(mode == 0 ? walk.withOrientation : walk.withoutOrientation, walk.waypoints);
            const double offset = mode == 0 ? 0.0 : phone_walks::bestHeadingOffset(run);
            printf(
                "%s mode %d walked %.1f steps %.1f track %.1f headingErr %.1f deg (offset %.1f, best %.1f)\n",
                name, mode, walk.walkedMetres, run.stepDistance, run.trackLength,
                ZLV::toDegrees(phone_walks::meanHeadingError(run, offset)), ZLV::toDegrees(offset),
                ZLV::toDegrees(phone_walks::bestHeadingOffset(run)));
            for (size_t i = 0; i < run.legBearings.size(); ++i) {
                printf("   leg %zu bearing %.0f heading %.0f\n", i, ZLV::toDegrees(run.legBearings[i]),
                       ZLV::toDegrees(run.legHeadings[i]));
            }
        }
    }
}

} // namespace
