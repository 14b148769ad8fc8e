// Analytics records: searches and navigations of a session, and their stored form.
#include "engine/services/__ZLVAnalyticsData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "engine/core/ZLVSerialization.h"
#include "support/LogCapture.h"

namespace {

const __ZLVUuid kPoi("6b8f1d2e-3c4a-4b5c-9d6e-7f8091a2b3c4");

// One fixed location (a location made now carries the time it was made).
const __ZLVCalculatedLocation& here() {
    static const __ZLVCalculatedLocation location(__ZLVGeoPoint(46.05, 14.5));
    return location;
}

TEST(AnalyticsDataTest, SearchesAndNavigations) {
    __ZLVAnalyticsData data;
    LogCapture log;
    data.updateLatestPoiSearchData("milk", true, here(), {});
    EXPECT_TRUE(data.getSearchData().empty());
    EXPECT_TRUE(log.contains("Cannot have a successful search with empty data, skipping"));
    data.updateLatestPoiSearchData("mil", false, here(), {});
    data.updateLatestPoiSearchData("milk", true, here(), {kPoi});
    ASSERT_EQ(data.getSearchData().size(), 1u);
    EXPECT_EQ(data.getSearchData()[0].getInput(), "milk");
    data.addPoiSearchData("bread", false, here(), {});
    EXPECT_EQ(data.getSearchData().size(), 2u);

    const __ZLVAnalyticsPathFindingData navigation(kPoi, false, here(), "milk");
    data.updateLatestPathFindingData(navigation);
    data.addPathFindingData(navigation);
    data.addPathFindingData(navigation);
    auto finished = navigation;
    finished.setIsComplete(true);
    data.updateLatestPathFindingData(finished);
    ASSERT_EQ(data.getPathFindingData().size(), 3u);
    EXPECT_TRUE(data.getPathFindingData()[2].isComplete());
    EXPECT_FALSE(data.getPathFindingData()[1].isComplete());

    data.setData("sessionStartTimestamp", 1);
    data.setData("sessionStartTimestamp", 2);
    EXPECT_EQ(data.getData(), (std::map<std::string, double>{{"sessionStartTimestamp", 2}}));
    data.clear();
    EXPECT_TRUE(data.getData().empty());
    EXPECT_TRUE(data.getSearchData().empty());
    EXPECT_EQ(data.getPathFindingData().size(), 3u);
}

TEST(AnalyticsDataTest, NavigationDurationAndEquality) {
    __ZLVAnalyticsPathFindingData navigation(kPoi, false, here(), "milk");
    navigation.updateDuration();
    EXPECT_EQ(navigation.getDurationSeconds(), 0);
    EXPECT_TRUE(navigation == __ZLVAnalyticsPathFindingData(kPoi, false, here(), "milk"));

    __ZLVAnalyticsData a;
    __ZLVAnalyticsData b;
    a.setData("x", std::nan(""));
    b.setData("x", std::nan(""));
    EXPECT_FALSE(a == b);
}

TEST(AnalyticsDataTest, StoredForm) {
    __ZLVAnalyticsData empty;
    std::stringstream stream;
    ASSERT_TRUE(empty.serialization(__ZLVSerializationOperation::Serialize, stream));
    EXPECT_EQ(stream.str().size(), 40u);

    auto data = std::make_shared<__ZLVAnalyticsData>();
    data->setData("sessionStartTimestamp", 1700000000);
    data->addPoiSearchData("milk", true, here(), {kPoi, __ZLVUuid()});
    data->addPathFindingData(__ZLVAnalyticsPathFindingData(kPoi, true, here(), "milk"));
    std::stringstream full;
    ASSERT_TRUE(ZLV::serialize(full, data));
    std::shared_ptr<__ZLVAnalyticsData> back;
    ASSERT_TRUE(ZLV::deserialize(full, back));
    ASSERT_TRUE(back);
    EXPECT_TRUE(*back == *data);

    LogCapture log;
    __ZLVAnalyticsData read;
    std::stringstream nothing;
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, nothing));
    EXPECT_TRUE(log.lines().empty());
    std::stringstream wrong(std::string(40, '\x01'));
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, wrong));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
}

} // namespace
