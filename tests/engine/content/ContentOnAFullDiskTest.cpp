// The content side of the engine (cache database, data manager, updater) on a disk that fills up: a small
// site's content loaded from its offline archive, with the disk full at every point at which a write can
// fail, then space given back and the engine started again. Two disks: the full-disk VFS shim below the
// page codec (always), and a real tmpfs file system, when a script has mounted one
// (tests/full-disk-tmpfs.sh, which needs root).
#include <gtest/gtest.h>

#include <sys/statvfs.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "ZipFixtures.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataRetriever.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/__ZLVDataTypeVersions.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/model/__ZLVSite.h"
#include "support/FastCoordinator.h"
#include "support/FullDiskVfs.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/StoredRows.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

namespace {

using Type = __ZLVDataType;

constexpr int32_t kGlobal = -999999;
constexpr int32_t kSite = 1;
const std::string kFullDiskKey("full-disk-content-test-key-32byt", 32);
const std::string kSampleContent = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site/content/";

// What the global and the site cycle store, with the scope each is stored under.
const std::vector<std::pair<Type, int32_t>> kStoredTypes = {
    {Type::Beacons, kGlobal}, {Type::Configuration, kGlobal}, {Type::Geofence, kGlobal},
    {Type::Codec, kGlobal},   {Type::Sites, kGlobal},         {Type::FeatureType, kGlobal},
    {Type::Poi, kSite},       {Type::Obstacles, kSite},       {Type::Graph, kSite},
    {Type::Geofence, kSite},
};

// The sample mall's document, its feature list cut to the first `features` entries (0: whole).
std::string sampleDocument(const std::string& name, size_t features = 0) {
    const std::string text = ZipFixtures::readFile(kSampleContent + name);
    if (features == 0) {
        return text;
    }
    nlohmann::json document = nlohmann::json::parse(text);
    auto& list = document.at("features");
    list.erase(list.begin() + static_cast<std::ptrdiff_t>(std::min(features, list.size())), list.end());
    return document.dump();
}

// A small site: the sample mall's documents, the long lists cut short, so that a load writes a few dozen
// pages.
ZipFixtures::Entries smallSiteContent() {
    return {
        {"versions.json", sampleDocument("versions.json")},
        {"beacons.json", sampleDocument("beacons.json", 20)},
        {"codecs.json", sampleDocument("codecs.json")},
        {"configurations.json", sampleDocument("configurations.json")},
        {"featureTypes.json", sampleDocument("featureTypes.json")},
        {"geofences.json", sampleDocument("geofences.json")},
        {"sites.json", sampleDocument("sites.json")},
        {"1/versions.json", sampleDocument("1/versions.json")},
        {"1/pois.json", sampleDocument("1/pois.json", 8)},
        {"1/obstacles.json", sampleDocument("1/obstacles.json", 6)},
        {"1/graphs.json", sampleDocument("1/graphs.json", 20)},
        {"1/geofences.json", sampleDocument("1/geofences.json")},
    };
}

// The stored content of one type: the rows that hold it.
std::string storedContent(__ZLVDataStorage& storage, Type type, int32_t siteId) {
    switch (type) {
    case Type::Beacons:
        return storedRows(storage, "mappedBeacons");
    case Type::Configuration:
        return storedRows(storage, "configuration");
    case Type::Codec:
        return storedRows(storage, "keyvaluestore", "key='Codecs'");
    case Type::Sites:
        return storedRows(storage, "keyvaluestore", "key='Sites'");
    case Type::FeatureType:
        return storedRows(storage, "keyvaluestore", "key='FeatureTypes'");
    default: {
        const char* table = type == Type::Poi         ? "poisv2"
                            : type == Type::Obstacles ? "obstacles"
                            : type == Type::Graph     ? "graphs"
                                                      : "geofences";
        return storedRows(storage, table, "siteId=" + std::to_string(siteId));
    }
    }
}

using Snapshot = std::map<std::pair<Type, int32_t>, std::string>;

// Names the types whose content differs (the rows are binary and long).
void expectSameContent(const Snapshot& actual, const Snapshot& expected, const std::string& name) {
    for (const auto& [key, content] : expected) {
        const auto found = actual.find(key);
        EXPECT_TRUE(found != actual.end() && found->second == content)
            << name << ": " << __ZLVDataTypeToString(key.first) << " " << key.second
            << " differs from a clean start's";
    }
}

Snapshot snapshotOf(__ZLVDataStorage& storage) {
    Snapshot snapshot;
    for (const auto& [type, siteId] : kStoredTypes) {
        snapshot[{type, siteId}] = storedContent(storage, type, siteId);
    }
    return snapshot;
}

// The end of each content step: (type, site, stored).
class StepRecorder : public __ZLVDataManagerListener {
public:
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType type, bool,
                                               bool successful, const std::vector<std::string>&) override {
        std::lock_guard lock(_mutex);
        _steps.emplace_back(type, site ? site->getInternalIdentifier() : 0, successful);
    }
    void onDataManagerCompleteAllForSite(std::shared_ptr<__ZLVSite>, bool, bool online,
                                         const std::vector<std::string>&) override {
        std::lock_guard lock(_mutex);
        _onlinePhasesEnded += online ? 1 : 0;
        _changed.notify_all();
    }
    bool waitForOnlinePhases(int count) {
        std::unique_lock lock(_mutex);
        return _changed.wait_for(lock, std::chrono::seconds(30), [&] { return _onlinePhasesEnded >= count; });
    }
    std::vector<std::tuple<Type, int32_t, bool>> steps() {
        std::lock_guard lock(_mutex);
        return _steps;
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::tuple<Type, int32_t, bool>> _steps;
    int _onlinePhasesEnded = 0;
};

// One start of the engine's content side on a files folder: the cache database opened, the offline
// archive handed over (its configuration and site list preloaded), the global content and the site
// loaded, until both cycles have ended. The backend answers no versions, so only the archive is read.
class ContentStart {
public:
    ContentStart(const std::string& folder, const std::string& archive, const std::string& backendUrl) {
        storage->init(folder + "/zelvor-data-storage.sqlite3", kFullDiskKey);
        coordinator = makeFastCoordinator(backendUrl);
        coordinator->setDeviceIdentifier("device-1");
        coordinator->setJwtToken("token");
        coordinator->start();
        manager = std::make_shared<__ZLVDataManager>(coordinator, storage,
                                                     std::weak_ptr<__ZLVConfigurationManager>(), "", "");
        manager->setClientInternalIdentifier("client-1");
        manager->addListener(recorder, recorderQueue);
        manager->initOfflineDataDirectories(archive, folder + "/offline", true);
        manager->loadDataForSite(kGlobal, false);
        manager->loadDataForSite(kSite, false);
        ended = recorder->waitForOnlinePhases(2);
        manager->waitUntilDone();
        recorderQueue->dispatchSync([] {});
    }
    ~ContentStart() {
        coordinator->stop();
        coordinator->stopQueues();
    }

    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator;
    std::shared_ptr<__ZLVDataManager> manager;
    std::shared_ptr<StepRecorder> recorder = std::make_shared<StepRecorder>();
    std::shared_ptr<__ZLVSerialDispatchQueue> recorderQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("FullDiskRecorderQueue");
    bool ended = false;
};

// A disk that can be filled and given its space back.
class Disk {
public:
    virtual ~Disk() = default;
    // A new empty folder on the disk.
    virtual std::string newFolder(const std::string& name) = 0;
    void removeFolder(const std::string& folder) { std::filesystem::remove_all(folder); }
    // From now on at most `bytes` more bytes fit.
    virtual void fill(int64_t bytes) = 0;
    virtual void giveSpaceBack() = 0;
};

class Scenario {
public:
    // The small site's archive is written to the disk first.
    explicit Scenario(Disk& disk) : _disk(disk), _archive(disk.newFolder("archive") + "/ZelvorContent.zip") {
        EXPECT_TRUE(ZipFixtures::writeSignedArchive(_archive, smallSiteContent()));
    }

    // A clean start on a folder of its own: what every other start must end with.
    Snapshot cleanRun() {
        const std::string folder = prepareFolder("clean");
        Snapshot snapshot;
        {
            ContentStart start(folder, _archive, _backend.baseUrl());
            EXPECT_TRUE(start.ended) << "the clean start did not end";
            snapshot = snapshotOf(*start.storage);
        }
        for (const auto& [key, content] : snapshot) {
            EXPECT_FALSE(content.empty()) << __ZLVDataTypeToString(key.first) << " " << key.second;
        }
        _disk.removeFolder(folder);
        return snapshot;
    }

    // fullThenRoom with each room in turn, up to the first failure: how many steps failed at each.
    std::vector<size_t> sweep(const std::string& name, const std::vector<int64_t>& rooms,
                              const Snapshot& clean) {
        std::vector<size_t> failed;
        for (const int64_t room : rooms) {
            failed.push_back(fullThenRoom(name + "-" + std::to_string(room), room, clean));
            if (::testing::Test::HasFailure()) {
                break;
            }
        }
        return failed;
    }

    // A start on a disk with `room` bytes left, then one with space again. Every step announced as
    // stored holds the clean content, so does every type whose version was recorded; the start with space
    // stores everything. Answers how many steps of the start on the full disk failed.
    size_t fullThenRoom(const std::string& name, int64_t room, const Snapshot& clean) {
        const std::string folder = prepareFolder(name);
        size_t failed = 0;
        {
            _disk.fill(room);
            ContentStart start(folder, _archive, _backend.baseUrl());
            EXPECT_TRUE(start.ended) << name << ": the start on a full disk did not end";
            checkNothingClaimedThatIsNotStored(start, clean, name);
            for (const auto& [type, siteId, stored] : start.recorder->steps()) {
                failed += stored ? 0 : 1;
            }
        }
        _disk.giveSpaceBack();
        {
            ContentStart restart(folder, _archive, _backend.baseUrl());
            EXPECT_TRUE(restart.ended) << name << ": the start after space came back did not end";
            expectSameContent(snapshotOf(*restart.storage), clean, name);
        }
        _disk.removeFolder(folder);
        return failed;
    }

    // Good content stored, then a start on a disk with no room at all: the file stays as it was, the
    // engine runs its cycles; with space again everything is there. `log` captures the test's lines.
    void fullAtStart(const Snapshot& clean, LogCapture& log) {
        const std::string folder = prepareFolder("full-at-start");
        const std::string database = folder + "/zelvor-data-storage.sqlite3";
        {
            ContentStart start(folder, _archive, _backend.baseUrl());
            expectSameContent(snapshotOf(*start.storage), clean, "second clean start");
        }
        const std::string stored = ZipFixtures::readFile(database);
        {
            log.clear();
            _disk.fill(0);
            ContentStart start(folder, _archive, _backend.baseUrl());
            EXPECT_TRUE(start.ended) << "the start on a full disk did not end";
            EXPECT_TRUE(start.storage->isInitialized());
            EXPECT_FALSE(log.contains("Something is wrong with the DB")) << "the file was judged damaged";
            EXPECT_FALSE(log.contains("resetting database"));
            checkNothingClaimedThatIsNotStored(start, clean, "full at start");
        }
        EXPECT_EQ(ZipFixtures::readFile(database), stored) << "the database changed on a full disk";
        _disk.giveSpaceBack();
        {
            ContentStart restart(folder, _archive, _backend.baseUrl());
            expectSameContent(snapshotOf(*restart.storage), clean, "after a full disk at start");
        }
        _disk.removeFolder(folder);
    }

private:
    // A new folder with the archive unpacked, as an earlier start left it: the disk fills up after that.
    std::string prepareFolder(const std::string& name) {
        const std::string folder = _disk.newFolder(name);
        __ZLVDataRetriever unpacking(nullptr, _archive, folder + "/offline");
        EXPECT_FALSE(unpacking.getOfflineDataDirectory().empty()) << name;
        return folder;
    }

    static void checkNothingClaimedThatIsNotStored(ContentStart& start, const Snapshot& clean,
                                                   const std::string& name) {
        const __ZLVDataTypeVersions global = start.storage->getVersions(kGlobal);
        const __ZLVDataTypeVersions site = start.storage->getVersions(kSite);
        for (const auto& [type, siteId] : kStoredTypes) {
            if (ZLV::hasVersion(siteId == kGlobal ? global : site, type)) {
                EXPECT_TRUE(storedContent(*start.storage, type, siteId) == clean.at({type, siteId}))
                    << name << ": " << __ZLVDataTypeToString(type) << " " << siteId
                    << " has a version but not its content";
            }
        }
        for (const auto& [type, siteId, stored] : start.recorder->steps()) {
            if (stored) {
                EXPECT_TRUE(storedContent(*start.storage, type, siteId) == clean.at({type, siteId}))
                    << name << ": " << __ZLVDataTypeToString(type) << " " << siteId
                    << " was announced as stored and is not";
            }
        }
    }

    Disk& _disk;
    std::string _archive;
    LoopbackBackend _backend;
};

// The full-disk VFS shim: room counted in bytes written.
class ShimDisk : public Disk {
public:
    std::string newFolder(const std::string& name) override {
        const std::string folder = _root.file(name);
        std::filesystem::create_directories(folder);
        return folder;
    }
    void fill(int64_t bytes) override { FullDiskVfs::limitRoom(bytes); }
    void giveSpaceBack() override { FullDiskVfs::unlimitRoom(); }

private:
    TempFolder _root;
};

// A real file system of limited size (a tmpfs mounted by tests/full-disk-tmpfs.sh): filled by a file of
// its own, which takes all space but the room asked for.
class TmpfsDisk : public Disk {
public:
    explicit TmpfsDisk(std::string root) : _root(std::move(root)) {}
    ~TmpfsDisk() override { giveSpaceBack(); }

    std::string newFolder(const std::string& name) override {
        const std::string folder = _root + "/" + name;
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
        return folder;
    }
    void fill(int64_t bytes) override {
        giveSpaceBack();
        struct statvfs disk {};
        ASSERT_EQ(statvfs(_root.c_str(), &disk), 0);
        int64_t filler = static_cast<int64_t>(disk.f_bavail) * static_cast<int64_t>(disk.f_frsize) - bytes;
        std::ofstream out(fillerPath(), std::ios::binary);
        const std::string block(1 << 16, '\0');
        while (filler > 0 && out) {
            const auto chunk = static_cast<std::streamsize>(std::min<int64_t>(filler, block.size()));
            out.write(block.data(), chunk);
            filler -= chunk;
        }
    }
    void giveSpaceBack() override { std::filesystem::remove(fillerPath()); }

private:
    std::string fillerPath() const { return _root + "/filler"; }
    std::string _root;
};

TEST(ContentOnAFullDiskTest, EveryCommitThatMeetsAFullDiskLeavesContentThatARestartCompletes) {
    ASSERT_TRUE(FullDiskVfs::isInstalled());
    TestWatchdog watchdog{std::chrono::seconds(600)};
    LogCapture log;
    ShimDisk disk;
    Scenario scenario(disk);

    FullDiskVfs::startRecording();
    const Snapshot clean = scenario.cleanRun();
    // The disk full at the commit of each transaction of the clean start, and at its checkpoint (a full
    // disk at any other write of a transaction fails it the same way; the storage tests try every write).
    const std::vector<int64_t> rooms = FullDiskVfs::commitPoints();
    ASSERT_GT(rooms.size(), 15u);
    const std::vector<size_t> failed = scenario.sweep("room", rooms, clean);
    // All but the starts whose disk filled up at the last commits or the checkpoint lost a step.
    EXPECT_GT(std::count_if(failed.begin(), failed.end(), [](size_t count) { return count > 0; }),
              static_cast<std::ptrdiff_t>(rooms.size() / 2));
    scenario.fullAtStart(clean, log);
}

// The same on a real file system that fills up, where SQLite meets ENOSPC itself: room left from none to
// about what a clean start takes.
TEST(ContentOnAFullDiskTest, AFilledTmpfsLeavesContentThatARestartCompletes) {
    const char* root = std::getenv("ZELVOR_FULL_DISK_FOLDER");
    if (root == nullptr) {
        GTEST_SKIP() << "no file system to fill; tests/full-disk-tmpfs.sh mounts one";
    }
    TestWatchdog watchdog{std::chrono::seconds(600)};
    LogCapture log;
    TmpfsDisk disk(root);
    Scenario scenario(disk);

    FullDiskVfs::startRecording();
    const Snapshot clean = scenario.cleanRun();
    // The shim below counts what the clean start wrote, whatever the disk.
    const std::vector<int64_t> written = FullDiskVfs::writeEnds();
    ASSERT_FALSE(written.empty());
    const int64_t total = written.back();
    std::vector<int64_t> rooms = {0, 4096, 16384, 65536};
    for (int step = 1; step <= 6; ++step) {
        rooms.push_back(total * step / 6);
    }
    const std::vector<size_t> failed = scenario.sweep("tmpfs-room", rooms, clean);
    // The disk really was full: with no room, nothing could be stored.
    ASSERT_FALSE(failed.empty());
    EXPECT_EQ(failed.front(), kStoredTypes.size());
    scenario.fullAtStart(clean, log);
}

} // namespace
