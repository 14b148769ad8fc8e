// The engine root stopped while it loads the sample mall's content, at many points of the load, then
// taken apart as a program's end would. The content comes from the mall's offline archive and from the
// development backend on loopback, which serves the same files under newer versions, so that both
// phases store content.
#include "engine/core/__Zelvor.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/__ZLVDataTypeVersions.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVSite.h"
#include "support/DataManagerEventCount.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"
#include "tools/dev-backend/DevelopmentBackend.h"

namespace {

const std::string kStopMall = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";
constexpr int32_t kStopMallSite = 1;
constexpr const char* kStopClient = "zelvor-stop-test";
constexpr const char* kStopSecret = "stop-test-secret";

std::string stopReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

// Every `"key":1` of the version records becomes `"key":2`: the backend then has newer content.
void stopRaiseVersions(const std::filesystem::path& path) {
    std::string text = stopReadText(path);
    for (const std::string key : {"beacon", "codec", "configuration", "featureType", "geofence", "site",
                                  "graph", "obstacle", "poi"}) {
        const std::string from = "\"" + key + "\":1";
        const std::string to = "\"" + key + "\":2";
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
            text.replace(at, from.size(), to);
        }
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class ZelvorStopWhileLoadingTest : public ::testing::Test {
protected:
    void SetUp() override {
        content = folder.file("content");
        std::filesystem::copy(kStopMall + "/content", content, std::filesystem::copy_options::recursive);
        stopRaiseVersions(content / "versions.json");
        DevelopmentBackend::Options served;
        served.contentFolder = content.string();
        served.clientId = kStopClient;
        served.clientSecret = kStopSecret;
        backend = std::make_unique<DevelopmentBackend>(served);
        std::string error;
        ASSERT_TRUE(backend->start(error)) << error;
    }

    __ZelvorParams params(const std::string& files) const {
        __ZelvorParams made;
        made.internalFilesPath = files;
        made.resourcesFolder = kStopMall;
        made.baseUrl = backend->baseUrl();
        made.clientIdentifier = kStopClient;
        made.loginCredentials[made.environment] = kStopSecret;
        return made;
    }

    TestWatchdog watchdog{std::chrono::seconds(600)};
    TempFolder folder;
    LogCapture log;
    std::filesystem::path content;
    std::unique_ptr<DevelopmentBackend> backend;
};

// Whether the stored content of one type is there: what the stored version record claims must be held.
struct StoredTypeCase {
    const char* name;
    int32_t site;
    __ZLVDataType type;
    std::function<bool(__ZLVDataStorage& storage)> held;
};

const std::vector<StoredTypeCase>& stopStoredTypes() {
    static const std::vector<StoredTypeCase> cases = {
        {"site list", ZLV::kUnset, __ZLVDataType::Sites,
         [](__ZLVDataStorage& storage) { return !storage.getSites().empty(); }},
        {"beacons", ZLV::kUnset, __ZLVDataType::Beacons,
         [](__ZLVDataStorage& storage) {
             return !storage.getMappedBeacons(ZLV::kUnset, ZLV::kUnset, ZLV::kUnset).empty();
         }},
        {"beacon codecs", ZLV::kUnset, __ZLVDataType::Codec,
         [](__ZLVDataStorage& storage) { return !storage.getBeaconCodecs().empty(); }},
        {"feature types", ZLV::kUnset, __ZLVDataType::FeatureType,
         [](__ZLVDataStorage& storage) { return !storage.getFeatureTypes().empty(); }},
        {"points of interest", kStopMallSite, __ZLVDataType::Poi,
         [](__ZLVDataStorage& storage) { return !storage.getPois(kStopMallSite).empty(); }},
        {"obstacles", kStopMallSite, __ZLVDataType::Obstacles,
         [](__ZLVDataStorage& storage) { return !storage.getObstacles(kStopMallSite).empty(); }},
        {"graph", kStopMallSite, __ZLVDataType::Graph,
         [](__ZLVDataStorage& storage) { return storage.getGraph(kStopMallSite) != nullptr; }},
    };
    return cases;
}

TEST_F(ZelvorStopWhileLoadingTest, AStopAtAnyPointOfTheLoadEndsItAndLeavesEveryStoredTypeWhole) {
    // The stop points: after so many of the data manager's events (0: at once), over both phases. The
    // load of the global content and the mall sends over forty.
    for (int stopAfter = 0; stopAfter <= 30; stopAfter += 3) {
        SCOPED_TRACE("stopped after " + std::to_string(stopAfter) + " events");
        auto root = std::make_unique<__Zelvor>("8.4.0");
        const auto events =
            std::make_shared<DataManagerEventCount>(DataManagerEventCount::Counted::everyEvent);
        root->getDataManager()->addListener(events, nullptr);
        std::mutex stateMutex;
        std::condition_variable stateChanged;
        bool running = false;
        __ZelvorParams started = params(folder.file("files-" + std::to_string(stopAfter)));
        started.onStateChanged = [&](__ZelvorState reached) {
            std::lock_guard lock(stateMutex);
            running = running || reached == __ZelvorState::Running;
            stateChanged.notify_all();
        };
        root->setParams(started);
        root->start();
        {
            std::unique_lock lock(stateMutex);
            ASSERT_TRUE(stateChanged.wait_for(lock, std::chrono::seconds(60), [&] { return running; }));
        }
        root->getDataManager()->loadDataForSite(kStopMallSite, true);
        ASSERT_TRUE(events->awaitAtLeast(stopAfter, std::chrono::seconds(60)));
        root->stop();

        // Nothing of the load runs on: no cycle, no update, no content stored from now on.
        EXPECT_FALSE(root->getDataManager()->isRunning());
        const auto storage = root->getDataStorage();
        const __ZLVDataTypeVersions global = storage->getVersions(ZLV::kUnset);
        const __ZLVDataTypeVersions mall = storage->getVersions(kStopMallSite);
        for (const auto& stored : stopStoredTypes()) {
            const bool claimed = ZLV::hasVersion(stored.site == ZLV::kUnset ? global : mall, stored.type);
            EXPECT_TRUE(!claimed || stored.held(*storage)) << stored.name << " claimed but not held";
        }
        const size_t updates = log.count("Updated type =");
        root.reset();
        EXPECT_EQ(log.count("Updated type ="), updates) << "a content type was stored after the stop";
    }
}

} // namespace
