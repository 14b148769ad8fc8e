// The content retriever: offline from the unpacked sample archive (and archives written in the test),
// online through a real network coordinator against loopback backends.
#include "engine/content/__ZLVDataRetriever.h"

#include "ZipFixtures.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "support/FastCoordinator.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/SampleSiteContent.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <future>
#include <memory>
#include <string>

namespace {

namespace fs = std::filesystem;
using Type = __ZLVDataType;
using Versions = std::unordered_map<int32_t, __ZLVDataTypeVersions>;

// Site id the tests pass for data that belongs to no single site; the versions map files its
// global record under the same key. The number has a second role as a version: a site record whose
// JSON names no feature type version returns it from getGlobalVersion.
constexpr int32_t kGlobal = -999999;
const std::string kSampleSite = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
const std::string kSampleArchive = kSampleSite + "/ZelvorContent.zip";

// Bundles what a retriever callback hands over, so that one EXPECT_EQ compares error text, code
// and body together. A success is {"", 200, body}; a failure carries an error text and an empty
// body.
struct Answer {
    std::string error;
    int32_t code = 0;
    std::string text;
    bool operator==(const Answer&) const = default;
};

// Google Test prints mismatches through this operator. The body appears only as its size, which
// keeps long JSON out of the log, so two answers of equal length that differ in content look the
// same in the message.
std::ostream& operator<<(std::ostream& stream, const Answer& answer) {
    return stream << "(" << answer.error << ", " << answer.code << ", " << answer.text.size() << " bytes)";
}

// Offline answers come before the call returns.
Answer offline(const __ZLVDataRetriever& retriever, int32_t siteId, Type type) {
    // The start value matches none of the expected answers, so a callback that did not run before
    // the return makes the comparison fail instead of passing on leftovers.
    Answer answer{"never answered", -1, ""};
    // The lambda writes to a local variable by reference. That works only because the callback
    // runs inside this call; a deferred callback would write to a stack frame that is gone.
    retriever.getDataOffline(siteId, type,
                             [&answer](const __ZLVDataManagementError& error, const std::string& text) {
                                 answer = {error.getText(), error.getCode(), text};
                             });
    return answer;
}

// Fails (with the answer "never answered") after 10 s: never hangs.
Answer online(const __ZLVDataRetriever& retriever, int32_t siteId, Type type,
              const std::string& contentBase = "") {
    // The promise is shared between this function and the callback. After a timeout the function
    // returns, and a late answer must still find a live promise. A promise can't be copied either,
    // so the shared pointer keeps the lambda copyable.
    auto promise = std::make_shared<std::promise<Answer>>();
    auto future = promise->get_future();
    retriever.getDataOnline(siteId, type, contentBase,
                            [promise](const __ZLVDataManagementError& error, const std::string& text) {
                                // A second set_value on the same promise throws, so the helper
                                // relies on one answer per request.
                                promise->set_value({error.getText(), error.getCode(), text});
                            });
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        // ADD_FAILURE records the failure and carries on. The ASSERT macros return without a value
        // and so can't be used in a function that returns an Answer.
        ADD_FAILURE() << "no answer for " << __ZLVDataTypeToString(type);
        return {"never answered", -1, ""};
    }
    return future.get();
}

// Same waiting scheme as online(), used for both offline and online versions. An empty map is also
// what a failed retrieval gives, so on a timeout the recorded failure is what tells the two apart.
Versions versionsOf(const __ZLVDataRetriever& retriever, bool isOnline, int32_t siteId) {
    auto promise = std::make_shared<std::promise<Versions>>();
    auto future = promise->get_future();
    retriever.getVersions(isOnline, siteId,
                          [promise](const Versions& versions) { promise->set_value(versions); });
    if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
        ADD_FAILURE() << "no versions";
        return {};
    }
    return future.get();
}

// The fixture supplies only paths. Each test builds its own retriever, because the constructor
// already unpacks the archive and the tests need to choose the archive and start the log capture
// before that.
class DataRetrieverOfflineTest : public ::testing::Test {
protected:
    // Has no trailing slash, while getOfflineDataDirectory() reports the folder with one; hence
    // the added "/" in the expectations.
    std::string offlineFolder() const { return folder.file("zelvor-offline-data"); }
    // Holds the signature of the archive unpacked last. The tests read it to see which archive the
    // retriever regards as already unpacked.
    std::string cacheFile() const { return offlineFolder() + "/.signature_cache"; }

    TempFolder folder;
};

TEST_F(DataRetrieverOfflineTest, SampleArchiveServesEveryContentType) {
    // Offline retrieval needs no coordinator, so null is passed. The constructor has unpacked the
    // archive by the time it returns, which is why the signature can be read right below.
    const __ZLVDataRetriever retriever(nullptr, kSampleArchive, offlineFolder());
    EXPECT_EQ(retriever.getOfflineDataDirectory(), offlineFolder() + "/");
    EXPECT_EQ(ZipFixtures::readFile(cacheFile()),
              ZipFixtures::readFile(kSampleSite + "/content/signature.txt"));

    struct Case {
        int32_t siteId;
        Type type;
        const char* file; // in the sample content folder; null: not there
    };
    // Geofence and Versions occur both globally and for site 1, which shows that the site id
    // selects the file: geofences.json against 1/geofences.json. The last two rows have no file:
    // points of interest asked for without a site, and a site the sample does not contain.
    const std::vector<Case> cases = {
        {kGlobal, Type::Beacons, "beacons.json"},
        {kGlobal, Type::Configuration, "configurations.json"},
        {kGlobal, Type::Geofence, "geofences.json"},
        {kGlobal, Type::Codec, "codecs.json"},
        {kGlobal, Type::Sites, "sites.json"},
        {kGlobal, Type::FeatureType, "featureTypes.json"},
        {kGlobal, Type::Versions, "versions.json"},
        {1, Type::Poi, "1/pois.json"},
        {1, Type::Obstacles, "1/obstacles.json"},
        {1, Type::Graph, "1/graphs.json"},
        {1, Type::Geofence, "1/geofences.json"},
        {1, Type::Versions, "1/versions.json"},
        {kGlobal, Type::Poi, nullptr},
        {2, Type::Graph, nullptr},
    };
    for (const Case& c : cases) {
        // The expected body is read from the unpacked copy of the content beside the archive, so
        // archive and folder must be kept in step when the sample changes.
        const Answer expected =
            c.file ? Answer{"", 200, ZipFixtures::readFile(kSampleSite + "/content/" + c.file)}
                   : Answer{"Offline data file doesn't exist", 404, ""};
        EXPECT_EQ(offline(retriever, c.siteId, c.type), expected)
            << c.siteId << " " << __ZLVDataTypeToString(c.type);
        // getData without the online flag is the same retrieval.
        Answer viaGetData;
        // The content base address plays no part when the online flag is false; the result must
        // equal the offline answer whatever is passed here.
        retriever.getData(false, c.siteId, c.type, "https://ignored.example/",
                          [&viaGetData](const __ZLVDataManagementError& error, const std::string& text) {
                              viaGetData = {error.getText(), error.getCode(), text};
                          });
        EXPECT_EQ(viaGetData, expected);
    }
    // These type codes have no offline path at all, which gives a different message from a path
    // whose file is absent. Site 1 has content, so the refusal comes from the type and not from
    // the site.
    for (const int32_t typeCode : {4, 5, 11, 13}) {
        EXPECT_EQ(offline(retriever, 1, static_cast<Type>(typeCode)),
                  (Answer{"Offline data path is not set", 404, ""}))
            << typeCode;
    }
}

TEST_F(DataRetrieverOfflineTest, WithoutAFolderNothingIsServed) {
    // An empty folder switches offline data off although the archive itself is good: there is
    // nowhere to unpack it.
    const __ZLVDataRetriever retriever(nullptr, kSampleArchive, "");
    EXPECT_EQ(retriever.getOfflineDataDirectory(), "");
    EXPECT_EQ(offline(retriever, kGlobal, Type::Sites),
              (Answer{"Offline data directory is not set", 404, ""}));
    EXPECT_TRUE(versionsOf(retriever, false, kGlobal).empty());
}

TEST_F(DataRetrieverOfflineTest, ArchiveIsUnpackedOnceUntilItsSignatureChanges) {
    const std::string archive = folder.file("ZelvorContent.zip");
    ASSERT_TRUE(ZipFixtures::writeSignedArchive(archive, {{"sites.json", "[1]"}}));
    // This first unpacking happens before a LogCapture exists, so the checks below see only what
    // the later setOfflineDataFile calls log.
    __ZLVDataRetriever retriever(nullptr, archive, offlineFolder());
    {
        LogCapture log;
        // Same archive, same signature: the cached value matches and nothing is extracted again.
        retriever.setOfflineDataFile(archive, offlineFolder());
        EXPECT_FALSE(log.contains("Extracting archive"));
    }
    // The new archive takes the same path and differs only in content and therefore in signature,
    // so a check by file name would miss the change.
    ASSERT_TRUE(ZipFixtures::writeSignedArchive(archive, {{"sites.json", "[2]"}}));
    LogCapture log;
    // This time the folder is given with a trailing slash. Both spellings must lead to the same
    // place, as the read of "[2]" and the cache file show.
    retriever.setOfflineDataFile(archive, offlineFolder() + "/");
    EXPECT_EQ(log.count("Extracting archive"), 1u);
    EXPECT_EQ(offline(retriever, kGlobal, Type::Sites).text, "[2]");
    EXPECT_EQ(ZipFixtures::readFile(cacheFile()),
              ZipFixtures::signatureOf("ZelvorContent.zip", {{"sites.json", "[2]"}}));
}

TEST_F(DataRetrieverOfflineTest, ArchiveFailingVerificationIsRefusedAtEveryStart) {
    // A good archive first: its files and its signature stay in the folder.
    const std::string archive = folder.file("ZelvorContent.zip");
    ASSERT_TRUE(ZipFixtures::writeSignedArchive(archive, {{"sites.json", "[1]"}}));
    { __ZLVDataRetriever first(nullptr, archive, offlineFolder()); }
    const std::string goodSignature = ZipFixtures::readFile(cacheFile());
    // Stops the test if the first archive left no full signature, because the later comparisons
    // with goodSignature would then prove nothing.
    ASSERT_EQ(goodSignature.size(), 32u);

    // Then a tampered one: signed for other content.
    ZipFixtures::Entries tampered = {
        {"sites.json", "[666]"},
        {"signature.txt", ZipFixtures::signatureOf("ZelvorContent.zip", {{"sites.json", "[2]"}})}};
    ASSERT_TRUE(ZipFixtures::writeArchive(archive, tampered));
    // Two starts, because a refusal that still cached the new signature would show only at the
    // second one: the archive would then count as unpacked and its folder would be served.
    for (int start = 0; start < 2; ++start) {
        LogCapture log;
        const __ZLVDataRetriever retriever(nullptr, archive, offlineFolder());
        EXPECT_TRUE(log.contains("Failed to extract offline data: Archive verification failed")) << start;
        // The old files with "[1]" stay on disk, yet the directory is left unset, so even that
        // earlier content is not served while the archive is refused.
        EXPECT_EQ(retriever.getOfflineDataDirectory(), "") << start;
        EXPECT_EQ(offline(retriever, kGlobal, Type::Sites).error, "Offline data directory is not set");
        EXPECT_EQ(ZipFixtures::readFile(cacheFile()), goodSignature) << start;
        EXPECT_EQ(ZipFixtures::readFile(offlineFolder() + "/sites.json"), "[1]") << start;
    }
    // A missing archive is refused the same way.
    LogCapture log;
    // With no archive to open, the cached signature must survive too, just as after a failed
    // verification.
    const __ZLVDataRetriever retriever(nullptr, folder.file("missing.zip"), offlineFolder());
    EXPECT_TRUE(log.contains("Failed to extract offline data: Failed to open from zip archive"));
    EXPECT_EQ(ZipFixtures::readFile(cacheFile()), goodSignature);
}

TEST_F(DataRetrieverOfflineTest, UnsignedArchiveIsNotUnpackedIntoAFreshFolder) {
    const std::string archive = folder.file("ZelvorContent.zip");
    // writeArchive stores the entries as given, so this archive has no signature.txt, unlike those
    // made by writeSignedArchive.
    ASSERT_TRUE(ZipFixtures::writeArchive(archive, {{"sites.json", "[1]"}}));
    LogCapture log;
    const __ZLVDataRetriever retriever(nullptr, archive, offlineFolder());
    // Nothing is logged, not even an error, and the directory is still set. That sets this case
    // apart from a failed verification, which logs and leaves the directory empty.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(retriever.getOfflineDataDirectory(), offlineFolder() + "/");
    EXPECT_FALSE(fs::exists(offlineFolder() + "/sites.json"));
}

TEST_F(DataRetrieverOfflineTest, GlobalVersionsWithoutFeatureTypesGetTheOfflineMark) {
    const std::string archive = folder.file("ZelvorContent.zip");
    // Neither versions file names a feature type version. The global one gives beacon version 3
    // and, for site 4, building 40 with poi version 5; the one under 4/ repeats only the site
    // part.
    ASSERT_TRUE(ZipFixtures::writeSignedArchive(
        archive,
        {{"versions.json",
          R"({"beacon":3,"sites":[{"siteInternalIdentifier":4,"buildings":[{"buildingInternalIdentifier":40,"poi":5}]}]})"},
         {"4/versions.json",
          R"({"sites":[{"siteInternalIdentifier":4,"buildings":[{"buildingInternalIdentifier":40,"poi":5}]}]})"}}));
    const __ZLVDataRetriever retriever(nullptr, archive, offlineFolder());
    const Versions global = versionsOf(retriever, false, kGlobal);
    ASSERT_EQ(global.count(kGlobal), 1u);
    // The mark -2 goes to each record of the global result, the one for site 4 included, and not
    // just to the record under kGlobal.
    for (const auto& [siteId, record] : global) {
        EXPECT_EQ(record.getGlobalVersion(Type::FeatureType), -2) << siteId;
    }
    EXPECT_EQ(global.at(kGlobal).getGlobalVersion(Type::Beacons), 3);
    const Versions site = versionsOf(retriever, false, 4);
    ASSERT_EQ(site.count(4), 1u);
    // Versions asked for by site get no mark: the feature type version stays at its unset value,
    // which equals kGlobal.
    EXPECT_EQ(site.at(4).getGlobalVersion(Type::FeatureType), kGlobal);
    EXPECT_EQ(site.at(4).getBuildingVersions().at(40).getVersion(Type::Poi), 5);

    // The sample's global record names its feature type version.
    const __ZLVDataRetriever sample(nullptr, kSampleArchive, folder.file("sample"));
    // A version named in the JSON is kept; the mark only fills a gap.
    EXPECT_EQ(versionsOf(sample, false, kGlobal).at(kGlobal).getGlobalVersion(Type::FeatureType),
              kSampleContentVersion);

    LogCapture log;
    ASSERT_TRUE(ZipFixtures::writeSignedArchive(archive, {{"versions.json", "not json"}}));
    // A separate folder keeps the earlier 4/versions.json out of reach, so that asking for site 4
    // below really finds no file.
    const __ZLVDataRetriever broken(nullptr, archive, folder.file("broken"));
    // Unparsable JSON and a missing file both end in an empty map. Only the log tells the caller's
    // two cases apart, so the test checks both messages.
    EXPECT_TRUE(versionsOf(broken, false, kGlobal).empty());
    EXPECT_TRUE(log.contains("Failed to parse versions JSON from: not json"));
    EXPECT_TRUE(versionsOf(broken, false, 4).empty());
    EXPECT_TRUE(log.contains("Failed to get versions: Offline data file doesn't exist [NotFound (404)]"));
}

class DataRetrieverOnlineTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Short dispatch cycles and back-off steps keep the test fast.
        coordinator = makeFastCoordinator(backend.baseUrl());
        // Device identifier and token are set before start(). The tests later look for them in the
        // deviceIdentifier header and, as "Bearer token.abc", in the Authorization header.
        coordinator->setDeviceIdentifier("device-1");
        coordinator->setJwtToken("token.abc");
        coordinator->start();
        // Archive and folder are empty, so this retriever has no offline content and the answers
        // can only come over the network.
        retriever = std::make_unique<__ZLVDataRetriever>(coordinator, "", "");
        // Becomes a path segment of the client-wide endpoints, as in
        // /api/v8/clients/client-7/sites.
        retriever->setClientInternalIdentifier("client-7");
    }
    // Runs before the members are destroyed, so the coordinator and its queues stop while the
    // backend is still there to talk to.
    void TearDown() override {
        coordinator->stop();
        coordinator->stopQueues();
    }

    // Members are destroyed in reverse order: declared first, the backend outlives the coordinator
    // and the retriever that send to it.
    LoopbackBackend backend;
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator;
    std::unique_ptr<__ZLVDataRetriever> retriever;
};

TEST_F(DataRetrieverOnlineTest, EveryTypeAsksItsEndpoint) {
    struct Case {
        int32_t siteId;
        Type type;
        const char* path;
    };
    // The site id picks the family of endpoints: Geofence for site 12 asks /sites/12/geofences,
    // the global one asks /clients/client-7/geofences/global. Feature types and global versions
    // carry neither a site nor a client in their path.
    const std::vector<Case> cases = {
        {12, Type::Poi, "/api/v8/sites/12/pois"},
        {12, Type::Obstacles, "/api/v8/sites/12/obstacles"},
        {12, Type::Graph, "/api/v8/sites/12/graphs"},
        {12, Type::Geofence, "/api/v8/sites/12/geofences"},
        {12, Type::Versions, "/api/v8/sites/12/versions"},
        {kGlobal, Type::Beacons, "/api/v8/clients/client-7/beacons"},
        {kGlobal, Type::Configuration, "/api/v8/clients/client-7/configurations/sdk-configurations"},
        {kGlobal, Type::Geofence, "/api/v8/clients/client-7/geofences/global"},
        {kGlobal, Type::Codec, "/api/v8/clients/client-7/codecs"},
        {kGlobal, Type::Sites, "/api/v8/clients/client-7/sites"},
        {kGlobal, Type::FeatureType, "/api/v8/featureTypes"},
        {kGlobal, Type::Versions, "/api/v8/versions"},
    };
    for (const Case& c : cases) {
        // The body repeats the path, so an answer from the wrong endpoint can't pass as the right
        // one.
        const std::string body = std::string("{\"path\":\"") + c.path + "\"}";
        backend.respond("GET", c.path, 200, body);
        EXPECT_EQ(online(*retriever, c.siteId, c.type), (Answer{"", 200, body})) << c.path;
        // online() has waited for the answer, so the last recorded request belongs to this case.
        const auto seen = backend.requests().back();
        EXPECT_EQ(seen.path, c.path);
        EXPECT_EQ(seen.header("Authorization"), "Bearer token.abc");
        EXPECT_EQ(seen.header("deviceIdentifier"), "device-1");
    }
    // One request per case: the retriever neither repeats a successful request nor sends extra
    // ones.
    EXPECT_EQ(backend.requests().size(), cases.size());
}

TEST_F(DataRetrieverOnlineTest, FailuresReachTheCallerWithTheirCode) {
    // Types without an endpoint must fail inside the retriever. The unchanged request count proves
    // that their 404 did not come from the backend.
    const size_t before = backend.requests().size();
    EXPECT_EQ(online(*retriever, 12, Type::Zone), (Answer{"Endpoint for type is not set", 404, ""}));
    EXPECT_EQ(online(*retriever, 12, static_cast<Type>(5)),
              (Answer{"Endpoint for type is not set", 404, ""}));
    EXPECT_EQ(backend.requests().size(), before);

    LogCapture log;
    // No response is registered for this path, so here the 404 does come from the backend. The
    // error wording is left open; it only has to be non-empty and to appear unchanged in the log.
    const Answer missing = online(*retriever, 12, Type::Graph);
    EXPECT_EQ(missing.code, 404);
    EXPECT_FALSE(missing.error.empty());
    EXPECT_EQ(missing.text, "");
    EXPECT_TRUE(log.contains("Retrieving online Graph data for siteId = 12 failed: " + missing.error));
}

TEST_F(DataRetrieverOnlineTest, VersionsOnlineGetTheOnlineFeatureTypeMark) {
    // The JSON names no feature type version, so the mark is filled in: -1 for online versions,
    // where the offline test expects -2.
    backend.respond("GET", "/api/v8/versions", 200, R"({"beacon":3,"cdnUrl":"https://cdn.example/"})");
    const Versions global = versionsOf(*retriever, true, kGlobal);
    ASSERT_EQ(global.count(kGlobal), 1u);
    EXPECT_EQ(global.at(kGlobal).getGlobalVersion(Type::FeatureType), -1);
    EXPECT_EQ(global.at(kGlobal).getCdnUrl(), "https://cdn.example/");
}

// The content base address comes from the backend's data: the credentials go only to the backend's own
// origin, and another origin must be https (plain http only on loopback).
TEST_F(DataRetrieverOnlineTest, ContentBaseAddressGetsNoCredentialsElsewhere) {
    LoopbackBackend cdn(LoopbackBackend::Transport::Https);
    // The loopback https server has its own certificate authority, which the coordinator must be
    // told about before it can verify the connection.
    coordinator->setCaCertPath(cdn.caCertPath());
    cdn.respond("GET", "/content/v8/sites/12/graphs/latest.json", 200, "{\"graph\":1}");
    cdn.respond("GET", "/v8/clients/client-7/geofences/global/latest.json", 200, "{\"geofences\":1}");
    // The first base address has no trailing slash and the second has one. Both must be joined
    // with exactly one slash: "/content" gives /content/v8/sites/12/graphs/latest.json and "/"
    // gives /v8/clients/client-7/geofences/global/latest.json.
    EXPECT_EQ(online(*retriever, 12, Type::Graph, cdn.baseUrl() + "/content"),
              (Answer{"", 200, "{\"graph\":1}"}));
    EXPECT_EQ(online(*retriever, kGlobal, Type::Geofence, cdn.baseUrl() + "/"),
              (Answer{"", 200, "{\"geofences\":1}"}));
    ASSERT_EQ(cdn.requests().size(), 2u);
    EXPECT_EQ(cdn.requests()[0].path, "/content/v8/sites/12/graphs/latest.json");
    EXPECT_EQ(cdn.requests()[1].path, "/v8/clients/client-7/geofences/global/latest.json");
    // The consumer header still arrives, so the empty values mean that just the token and the
    // device identifier were held back, not all the headers.
    for (const auto& seen : cdn.requests()) {
        EXPECT_EQ(seen.header("Authorization"), "");
        EXPECT_EQ(seen.header("deviceIdentifier"), "");
        EXPECT_EQ(seen.header("consumer"), "mobileSdk");
    }

    // A content base on the backend's own origin is the backend: it gets the credentials.
    backend.respond("GET", "/files/v8/sites/12/pois/latest.json", 200, "[]");
    EXPECT_EQ(online(*retriever, 12, Type::Poi, backend.baseUrl() + "/files"), (Answer{"", 200, "[]"}));
    EXPECT_EQ(backend.requests().back().header("Authorization"), "Bearer token.abc");
    EXPECT_EQ(backend.requests().back().header("deviceIdentifier"), "device-1");

    // Plain http to another machine is refused before anything is sent.
    LogCapture log;
    // One address for each way to miss the rule: plain http to a host that is not loopback,
    // another scheme, and no scheme at all. The retriever answers 400 itself.
    for (const char* address : {"http://cdn.example/", "ftp://cdn.example/", "cdn.example"}) {
        EXPECT_EQ(online(*retriever, 12, Type::Graph, address),
                  (Answer{"Content address is not https", 400, ""}))
            << address;
    }
    EXPECT_TRUE(log.contains("the content address http://cdn.example/ is not https"));
    EXPECT_EQ(cdn.requests().size(), 2u);
}

} // namespace
