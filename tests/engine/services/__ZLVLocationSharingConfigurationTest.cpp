/*
 * Checks the defaults of the location sharing section, that its items accept public changes, and
 * that a document overrides the poll interval.
 */
#include "engine/services/__ZLVLocationSharingConfiguration.h"

#include "engine/core/JsonReader.h"

#include <gtest/gtest.h>

namespace {

TEST(LocationSharingConfigurationTest, PollingIsOffByDefaultAndEveryItemIsPublic) {
    __ZLVLocationSharingConfiguration section(true);
    EXPECT_FALSE(section.getBoolean("isSeeOtherPeopleOnlineEnabled"));
    EXPECT_EQ(section.getDuration(0).count(), 10'000'000);
    EXPECT_DOUBLE_EQ(section.getFloat("maxAgeOnlineLocationsInSeconds"), 3600.0);
    EXPECT_TRUE(section.setBoolean("isSeeOtherPeopleOnlineEnabled", true, true));
    EXPECT_TRUE(section.setFloat("positionUploadIntervalBackgroundInSeconds", 60.0, true));

    JsonDocument document(R"({"onlineLocationPollFrequencyInSeconds": 2.5})");
    const __ZLVLocationSharingConfiguration loaded(document.root());
    // Seconds become microseconds without losing the fraction: 2.5 s is 2'500'000.
    EXPECT_EQ(loaded.getDuration(0).count(), 2'500'000);
    // A section read from a document cannot be changed afterwards.
    EXPECT_FALSE(loaded.isMutable());
}

} // namespace
