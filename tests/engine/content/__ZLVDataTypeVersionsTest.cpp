// Content type names, the version records and the rules that compare and merge them.
#include "engine/content/__ZLVDataTypeVersions.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/ZLVUnset.h"
#include "support/LogCapture.h"

namespace {

using T = __ZLVDataType;
// Stands for "no version": a Codec set to kU makes hasVersion false, just like a type that was
// never set. kU + 1 is therefore used below as the lowest version that still counts.
constexpr int32_t kU = ZLV::kUnset;

// Types missing from the list are not touched, so building(3, 2, {}) is a record with its two ids
// set and no version of its own. The tests rely on that to tell a missing version from an old one.
__ZLVBuildingVersions building(int32_t siteId, int32_t buildingId,
                               std::initializer_list<std::pair<T, int32_t>> v) {
    __ZLVBuildingVersions versions;
    versions.setSiteId(siteId);
    versions.setBuildingId(buildingId);
    for (const auto& [type, version] : v) {
        versions.setVersion(type, version);
    }
    return versions;
}

// Never sets a site id, so the record keeps the default one. That is what separates it from the
// records made by site() when needsUpdate and mergeVersion handle a type such as Geofence, which
// exists in both scopes.
__ZLVDataTypeVersions global(std::initializer_list<std::pair<T, int32_t>> v) {
    __ZLVDataTypeVersions versions;
    for (const auto& [type, version] : v) {
        versions.setGlobalVersion(type, version);
    }
    return versions;
}

// The map key is taken from the building record itself, so key and record cannot disagree. No
// global version is set here; a test that wants one on a site record adds it afterwards.
__ZLVDataTypeVersions site(int32_t siteId, std::initializer_list<__ZLVBuildingVersions> buildings) {
    __ZLVDataTypeVersions versions;
    versions.setSiteId(siteId);
    for (const auto& b : buildings) {
        versions.setBuildingVersions(b.getBuildingId(), b);
    }
    return versions;
}

TEST(DataTypeVersionsTest, TypeNames) {
    // Codes 5, 11 and 13 are gaps between the named types and -1 lies below them; these four must
    // give "Unknown" rather than fail.
    const struct {
        int32_t code;
        const char* name;
    } cases[] = {{0, "Poi"},     {1, "Beacons"},  {2, "Obstacles"},    {3, "Configuration"}, {4, "Zone"},
                 {5, "Unknown"}, {6, "Graph"},    {7, "Versions"},     {8, "Geofence"},      {9, "Codec"},
                 {10, "Sites"},  {11, "Unknown"}, {12, "FeatureType"}, {13, "Unknown"},      {-1, "Unknown"}};
    for (const auto& c : cases) {
        EXPECT_EQ(__ZLVDataTypeToString(static_cast<T>(c.code)), c.name) << c.code;
    }
}

TEST(DataTypeVersionsTest, HasVersionAndReadiness) {
    // A site without buildings has no version of anything. The rule is not "no building lacks it",
    // which would be true for an empty map.
    EXPECT_FALSE(ZLV::hasVersion(site(3, {}), T::Poi));
    // Graph and Obstacles are present in both buildings, Poi in building 1 alone and Geofence in
    // building 2 alone, so the checks below can tell "some building" from "each building".
    const auto twoBuildings = site(3, {building(3, 1, {{T::Poi, 1}, {T::Graph, 1}, {T::Obstacles, 1}}),
                                       building(3, 2, {{T::Graph, 2}, {T::Obstacles, 2}, {T::Geofence, 2}})});
    // Building 2 lacks Poi, and one such building is enough to make the answer false for the site.
    EXPECT_FALSE(ZLV::hasVersion(twoBuildings, T::Poi));
    EXPECT_TRUE(ZLV::hasVersion(twoBuildings, T::Graph));
    // Geofence counts as a global type, also on a site record.
    EXPECT_FALSE(ZLV::hasVersion(site(3, {building(3, 1, {{T::Geofence, 1}})}), T::Geofence));
    EXPECT_TRUE(ZLV::hasVersion(global({{T::Geofence, 1}}), T::Geofence));
    // Storing the unset value explicitly must count the same as not storing the type.
    EXPECT_FALSE(ZLV::hasVersion(global({{T::Codec, kU}}), T::Codec));

    // With no types asked for there is nothing to miss, so the record is ready.
    EXPECT_TRUE(ZLV::isReady(twoBuildings, {}));
    // These three types are not judged on a site record: the site has no building and no version
    // at all and is still ready for them.
    EXPECT_TRUE(ZLV::isReady(site(3, {}), {T::Codec, T::Sites, T::Versions}));
    // Geofence is also a site type, judged by its global version.
    EXPECT_FALSE(ZLV::isReady(site(3, {}), {T::Geofence}));
    EXPECT_TRUE(ZLV::isReady(twoBuildings, {T::Graph, T::Obstacles}));
    // Graph and Obstacles pass in the line above; Poi, missing from building 2, turns the same
    // question false.
    EXPECT_FALSE(ZLV::isReady(twoBuildings, {T::Graph, T::Poi, T::Obstacles}));
}

TEST(DataTypeVersionsTest, NeedsUpdateAndMerge) {
    // stored, incoming, type, needsUpdate, then the stored record's state after merging
    const auto stored = site(3, {building(3, 1, {{T::Poi, 4}, {T::Graph, 5}})});
    const struct {
        const char* name;
        __ZLVDataTypeVersions current;
        __ZLVDataTypeVersions incoming;
        T type;
        bool needed;
    } cases[] = {
        {"global newer", global({{T::Codec, 4}}), global({{T::Codec, 5}}), T::Codec, true},
        {"global same", global({{T::Codec, 5}}), global({{T::Codec, 5}}), T::Codec, false},
        {"global older", global({{T::Codec, 6}}), global({{T::Codec, 5}}), T::Codec, false},
        {"global first", global({}), global({{T::Sites, 1}}), T::Sites, true},
        {"global first, one below unset", global({}), global({{T::Configuration, kU + 1}}), T::Configuration,
         true},
        {"global incoming unset", global({{T::Codec, 4}}), global({{T::Codec, kU}}), T::Codec, false},
        {"global incoming missing", global({}), global({}), T::Codec, false},
        {"site newer", stored, site(3, {building(3, 1, {{T::Poi, 5}})}), T::Poi, true},
        {"site same", stored, site(3, {building(3, 1, {{T::Poi, 4}})}), T::Poi, false},
        {"site new building", stored, site(3, {building(3, 2, {{T::Poi, 1}})}), T::Poi, true},
        {"site no incoming version", stored, site(3, {building(3, 2, {{T::Graph, 1}})}), T::Poi, false},
        {"site record ignores its global versions", stored,
         [] {
             // Poi 9 is above the stored 4 and would ask for an update if a site record's global
             // versions were read. The lambda is needed because site() cannot set them.
             auto versions = site(3, {});
             versions.setGlobalVersion(T::Poi, 9);
             return versions;
         }(),
         T::Poi, false},
        {"site geofence per building", stored, site(3, {building(3, 1, {{T::Geofence, 2}})}), T::Geofence,
         true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ZLV::needsUpdate(c.current, c.incoming, c.type), c.needed) << c.name;
        // Merging works on a copy, after needsUpdate has been asked about the untouched record.
        auto merged = c.current;
        // The merge runs for the cases that need no update too, such as stored 6 against incoming
        // 5, so it is also checked that merging older or unset versions creates no new need.
        ZLV::mergeVersion(merged, c.incoming, c.type);
        // Once merged, the same versions never need the type again.
        EXPECT_FALSE(ZLV::needsUpdate(merged, c.incoming, c.type)) << c.name;
        // The site id is taken over even when no version was newer.
        EXPECT_EQ(merged.getSiteId(), c.incoming.getSiteId()) << c.name;
    }
}

TEST(DataTypeVersionsTest, MergeTakesOnlyTheType) {
    auto target = site(3, {building(3, 1, {{T::Poi, 4}, {T::Graph, 5}}), building(3, 7, {{T::Poi, 1}})});
    target.setCdnUrl("https://old.example");
    // Site 4 differs from the target's site 3 so that the takeover shows. Building 1 offers a
    // newer Poi (6 over 4) and a newer Graph (9 over 5), of which the Poi merge may take just the
    // first.
    auto source = site(4, {building(4, 1, {{T::Poi, 6}, {T::Graph, 9}}), building(4, 2, {{T::Poi, 2}}),
                           building(4, 8, {{T::Graph, 3}})});
    source.setCdnUrl("https://new.example");
    ZLV::mergeVersion(target, source, T::Poi);
    // Site id and content address belong to the record, not to a type, so merging one type
    // replaces both.
    EXPECT_EQ(target.getSiteId(), 4);
    EXPECT_EQ(target.getCdnUrl(), "https://new.example");
    const auto buildings = target.getBuildingVersions();
    ASSERT_EQ(buildings.size(), 3u); // 1 and 7 kept, 2 added; 8 has no Poi version
    EXPECT_EQ(buildings.at(1).getVersion(T::Poi), 6);
    EXPECT_EQ(buildings.at(1).getVersion(T::Graph), 5);
    EXPECT_EQ(buildings.at(7).getVersion(T::Poi), 1);
    // The added building is compared as a whole record: it carries its own ids and its Poi
    // version, nothing else.
    EXPECT_EQ(buildings.at(2), building(4, 2, {{T::Poi, 2}}));

    auto globals = global({{T::Beacons, 1}, {T::Codec, 1}});
    // Codec 2 is newer as well but is not the type asked for, so the stored Codec stays at 1.
    ZLV::mergeVersion(globals, global({{T::Beacons, 2}, {T::Codec, 2}}), T::Beacons);
    EXPECT_EQ(globals.getGlobalVersion(T::Beacons), 2);
    EXPECT_EQ(globals.getGlobalVersion(T::Codec), 1);

    // A site's geofences are merged per building, so the next cycle finds nothing newer.
    auto stored = site(3, {building(3, 1, {{T::Geofence, 1}})});
    const auto incoming = site(3, {building(3, 1, {{T::Geofence, 2}})});
    ZLV::mergeVersion(stored, incoming, T::Geofence);
    EXPECT_EQ(stored.getBuildingVersions().at(1).getVersion(T::Geofence), 2);
    EXPECT_TRUE(ZLV::typesToUpdate(stored, incoming).empty());
}

TEST(DataTypeVersionsTest, TypesToUpdateInAscendingOrder) {
    // Listed out of order on purpose. Zone, Versions and the codes 5 and 11 have a version too,
    // yet must not be returned: they are not types that get updated.
    auto incoming = global({{T::FeatureType, 1},
                            {T::Beacons, 1},
                            {T::Zone, 1},
                            {T::Versions, 1},
                            {static_cast<T>(5), 1},
                            {static_cast<T>(11), 1},
                            {T::Geofence, 1}});
    const auto types = ZLV::typesToUpdate(global({}), incoming);
    EXPECT_EQ(types, (std::set<T>{T::Beacons, T::Geofence, T::FeatureType}));

    const auto siteTypes = ZLV::typesToUpdate(
        site(3, {}),
        site(3, {building(3, 1, {{T::Graph, 1}, {T::Poi, 1}, {T::Zone, 1}, {T::Obstacles, 1}})}));
    // Copying into a vector makes the order part of the comparison: codes 0, 2 and 6, although
    // Graph was given first. Zone is left out here as well.
    EXPECT_EQ(std::vector<T>(siteTypes.begin(), siteTypes.end()),
              (std::vector<T>{T::Poi, T::Obstacles, T::Graph}));
}

TEST(DataTypeVersionsTest, StoredFormRoundTrips) {
    // Building 2 has no versions, so an empty version map nested inside the building map is stored
    // and read back too.
    auto versions = site(3, {building(3, 1, {{T::Poi, 4}, {T::Graph, 5}}), building(3, 2, {})});
    versions.setGlobalVersion(T::Codec, 8);
    versions.setCdnUrl("https://cdn.example/content/");
    // The second record is default-constructed, which covers empty maps, an empty address and the
    // default site id.
    for (const auto& record : {versions, __ZLVDataTypeVersions()}) {
        std::stringstream stream;
        // One non-const method both writes and reads, while the elements of a braced list are
        // const; hence the cast for the writing direction.
        ASSERT_TRUE(const_cast<__ZLVDataTypeVersions&>(record).serialization(
            __ZLVSerializationOperation::Serialize, stream));
        __ZLVDataTypeVersions back;
        // A value neither record holds. If reading left the site id alone, the default record
        // would otherwise still compare equal.
        back.setSiteId(99);
        ASSERT_TRUE(back.serialization(__ZLVSerializationOperation::Deserialize, stream));
        EXPECT_EQ(back, record);
    }

    std::stringstream stream;
    versions.serialization(__ZLVSerializationOperation::Serialize, stream);
    std::string bytes = stream.str();
    LogCapture log;
    // The first building's record damaged: the building map fails, and with it the record.
    bytes[4 + 4 + 4 + 8 + 4] ^= 0x5a;
    std::stringstream damaged(bytes);
    __ZLVDataTypeVersions back;
    EXPECT_FALSE(back.serialization(__ZLVSerializationOperation::Deserialize, damaged));
    EXPECT_TRUE(log.contains("Serialization failed at map element"));
    EXPECT_TRUE(log.contains("Failed to de-serialize _buildingVersions"));

    // Without clearing, the two lines logged for the damaged record would make the check for an
    // empty log fail.
    log.clear();
    // Nothing stored is treated differently from something damaged: reading fails, but without a
    // log line.
    std::stringstream empty;
    EXPECT_FALSE(back.serialization(__ZLVSerializationOperation::Deserialize, empty));
    EXPECT_TRUE(log.lines().empty());
}

TEST(DataTypeVersionsTest, TextForm) {
    // One entry per map keeps the expected text independent of the order in which a map is walked.
    auto versions = site(3, {building(3, 1, {{T::Poi, 4}})});
    versions.setGlobalVersion(T::Codec, 8);
    versions.setCdnUrl("https://cdn.example");
    EXPECT_EQ(
        versions.toString(),
        "{__ZLVDataTypeVersions: siteId=3, buildingVersions={1: {__ZLVBuildingVersions: siteId=3, "
        "buildingId=1, typeVersions={Poi: 4}}}, globalVersions={Codec: 8}, cdnUrl=https://cdn.example}");
}

} // namespace
