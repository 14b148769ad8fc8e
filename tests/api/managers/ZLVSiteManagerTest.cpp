// The site manager facade over a real site-building manager and a real cache database: delegates hear
// of rebuilds on the process-wide queue, once each, until removed or released.
#include "api/managers/ZLVSiteManager.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "api/ZLVSiteManagerDelegate.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/__ZLVGlobalDispatchQueue.h"
#include "engine/model/__ZLVSite.h"
#include "engine/model/__ZLVSiteBuildingManager.h"
#include "support/BeaconFixtures.h"
#include "support/CallJournal.h"
#include "support/LogCapture.h"
#include "support/RecordingDataManager.h"
#include "support/TempFolder.h"
#include "support/TestWatchdog.h"

namespace {

class Delegate : public ZLVSiteManagerDelegate {
public:
    Delegate(std::shared_ptr<CallJournal> journal, std::string name)
        : _journal(std::move(journal)), _name(std::move(name)) {}
    void onSiteManagerDataChanged() override { _journal->record(_name); }

private:
    std::shared_ptr<CallJournal> _journal;
    std::string _name;
};

class CountingEngineListener : public __ZLVSiteBuildingManagerListener {};

class ZLVSiteManagerTest : public ::testing::Test {
protected:
    // Stores a list that differs from the last one, so that the manager rebuilds and announces it.
    void rebuild() {
        ++_nextSite;
        storage->setSites(
            {std::make_shared<__ZLVSite>(_nextSite, "site-" + std::to_string(_nextSite), "Site")});
        manager->resetCache();
    }
    // The announcements posted so far have run (resetCache returns after posting them).
    static void flush() {
        __ZLVGlobalDispatchQueue::instance().dispatchSync([] {});
    }
    // Posts a marker onto the process-wide queue, behind what is queued there.
    void mark(const std::string& marker) {
        __ZLVGlobalDispatchQueue::dispatch([journal = journal, marker] { journal->record(marker); });
    }
    // The engine's registrations, read by registering and removing a probe.
    size_t engineRegistrations() {
        const auto probe = std::make_shared<CountingEngineListener>();
        const size_t withProbe = manager->addListener(probe, nullptr).second;
        manager->removeListener(probe);
        return withProbe - 1;
    }

    TestWatchdog watchdog;
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage =
        beacon_fixtures::openStorage(folder.file("zelvor-data-storage-facade.sqlite3"));
    std::shared_ptr<RecordingDataManager> dataManager = std::make_shared<RecordingDataManager>();
    std::shared_ptr<__ZLVSiteBuildingManager> manager =
        std::make_shared<__ZLVSiteBuildingManager>(storage, dataManager);
    std::shared_ptr<ZLVSiteManager> facade = ZLVSiteManager::initWithCpp(manager);
    std::shared_ptr<CallJournal> journal = std::make_shared<CallJournal>();

private:
    int32_t _nextSite = 0;
};

TEST_F(ZLVSiteManagerTest, ADelegateAddedTwiceIsRegisteredOnceAndHearsOnTheGlobalQueueInOrder) {
    auto delegate = std::make_shared<Delegate>(journal, "changed");
    LogCapture log;
    facade->addListener(delegate);
    facade->addListener(delegate);
    const auto lines = log.lines();
    ASSERT_EQ(log.count("Listener already added, will not attempt to add again"), 1u);
    for (const auto& line : lines) {
        if (line.find("Listener already added") != std::string::npos) {
            EXPECT_NE(line.find("[Z++][ZLVSiteManager::addListener:"), std::string::npos) << line;
            EXPECT_NE(line.find("[\xE2\x84\xB9\xEF\xB8\x8Finfo]"), std::string::npos) << line;
        }
    }
    EXPECT_EQ(engineRegistrations(), 1u);

    rebuild();
    mark("first marker");
    rebuild();
    rebuild();
    mark("second marker");
    flush();
    EXPECT_EQ(journal->entries(),
              (std::vector<std::string>{"changed", "first marker", "changed", "changed", "second marker"}));
    std::thread::id globalThread;
    __ZLVGlobalDispatchQueue::instance().dispatchSync([&] { globalThread = std::this_thread::get_id(); });
    for (const auto& thread : journal->threads()) {
        EXPECT_EQ(thread, globalThread);
    }
    EXPECT_NE(globalThread, std::this_thread::get_id());
}

TEST_F(ZLVSiteManagerTest, RemovedAndReleasedDelegatesHearNothing) {
    auto removed = std::make_shared<Delegate>(journal, "removed");
    auto released = std::make_shared<Delegate>(journal, "released");
    auto staying = std::make_shared<Delegate>(journal, "staying");
    // Implements nothing: it can be added and removed and receives nothing.
    auto silent = std::make_shared<ZLVSiteManagerDelegate>();
    for (const auto& delegate : {removed, released, staying}) {
        facade->addListener(delegate);
    }
    facade->addListener(silent);
    rebuild();
    flush();
    EXPECT_EQ(journal->entries().size(), 3u);

    LogCapture log;
    facade->removeListener(removed);
    facade->removeListener(removed); // a second time: nothing, silently
    facade->removeListener(std::make_shared<Delegate>(journal, "never added"));
    facade->removeListener(silent);
    EXPECT_TRUE(log.lines().empty());
    released.reset();
    rebuild();
    flush();
    const auto entries = journal->entries();
    EXPECT_EQ(std::vector<std::string>(entries.begin() + 3, entries.end()),
              std::vector<std::string>{"staying"});

    // Added again after removal: a new registration that hears the next rebuild once.
    facade->addListener(removed);
    rebuild();
    flush();
    EXPECT_EQ(journal->entries().size(), 6u);
}

TEST_F(ZLVSiteManagerTest, AnnouncementsQueuedForARemovedDelegateAreDropped) {
    auto delegate = std::make_shared<Delegate>(journal, "changed");
    facade->addListener(delegate);
    // Hold the global queue so the announcement waits there while the delegate is removed.
    std::mutex gate;
    std::unique_lock hold(gate);
    __ZLVGlobalDispatchQueue::dispatch([&gate] { std::lock_guard wait(gate); });
    rebuild();
    facade->removeListener(delegate);
    hold.unlock();
    flush();
    EXPECT_TRUE(journal->entries().empty());
}

TEST_F(ZLVSiteManagerTest, AThousandAddAndReleaseCyclesLeaveNoRegistrationBehind) {
    for (int i = 0; i < 1000; ++i) {
        facade->addListener(std::make_shared<Delegate>(journal, "released"));
    }
    auto live = std::make_shared<Delegate>(journal, "live");
    facade->addListener(live);
    EXPECT_EQ(engineRegistrations(), 1u);
    rebuild();
    flush();
    EXPECT_EQ(journal->entries(), std::vector<std::string>{"live"});
}

TEST(ZLVSiteManagerFacadeTest, NoFacadeWithoutAManager) {
    EXPECT_EQ(ZLVSiteManager::initWithCpp(nullptr), nullptr);
}

} // namespace
