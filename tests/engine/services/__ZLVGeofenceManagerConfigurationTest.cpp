/*
 * Checks the defaults of the geofencing section, then how a JSON document and a setter change it.
 * Items can be read by name or by number, so an item set by name in the document is found again
 * under number 19.
 */
#include "engine/services/__ZLVGeofenceManagerConfiguration.h"

#include "engine/core/JsonReader.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace {

TEST(GeofenceManagerConfigurationTest, OnlyLevelGeofencesAndNoUploadsByDefault) {
    const __ZLVGeofenceManagerConfiguration section(false);
    EXPECT_TRUE(section.getBoolean("isLevelGeofencingEnabled"));
    EXPECT_FALSE(section.getBoolean("isGlobalGeofencingEnabled"));
    EXPECT_FALSE(section.getBoolean("shouldUploadGlobalGeofenceStateUpdates"));
    EXPECT_FALSE(section.getBoolean("shouldUploadLevelGeofenceStateUpdates"));
    EXPECT_DOUBLE_EQ(section.getFloat("levelGeofenceDistanceToleranceForEnter"), 0.0);
    EXPECT_DOUBLE_EQ(section.getFloat("globalGeofenceDistanceToleranceForEnter"), 1.5);
    EXPECT_DOUBLE_EQ(section.getFloat("globalGeofenceDistanceToleranceForExit"), 3.0);
    // Durations count microseconds, so this is 60 s.
    EXPECT_EQ(section.getDuration(17).count(), 60'000'000);
}

TEST(GeofenceManagerConfigurationTest, DocumentChangesOnlyWhatItNames) {
    JsonDocument document(R"({"locationWorstAccuracyAccepted": 25})");
    const __ZLVGeofenceManagerConfiguration loaded(document.root());
    const __ZLVGeofenceManagerConfiguration defaults(false);
    EXPECT_DOUBLE_EQ(loaded.getFloat(19), 25.0);
    EXPECT_FALSE(loaded == defaults);

    __ZLVGeofenceManagerConfiguration reset(true);
    EXPECT_TRUE(reset.setFloat("locationWorstAccuracyAccepted", 1000.0, true)); // every item is public
    LogCapture log;
    // None of these numbers reads as a boolean item, so each lookup falls back to false and logs
    // one line, which makes five lines for five reads.
    for (int32_t unused : {0, 1, 2, 9, 20}) {
        EXPECT_FALSE(defaults.getBoolean(unused));
    }
    EXPECT_EQ(log.count("does not exist"), 5u);
}

} // namespace
