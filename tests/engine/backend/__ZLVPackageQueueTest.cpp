#include "engine/backend/__ZLVPackageQueue.h"

#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/backend/__ZLVNetworkPackage.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/storage/__ZLVSqliteStorage.h"
#include "engine/core/__ZLVLogger.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Priority = __ZLVHttpPriority;
using Package = __ZLVPackageQueue::Package;

const std::string kDatabaseKey(32, '\x3c');

struct Ending {
    int64_t id;
    __ZLVHttpResponseCode code;
    std::string error;
    std::string detail;
};

class PackageQueueTest : public ::testing::Test {
protected:
    // A package whose request is unique to its identifier unless `url` is given.
    Package make(int64_t id, Priority priority, bool requiresAuthentication = false, bool persistent = false,
                 const std::string& url = "") {
        auto request =
            std::make_shared<__ZLVApiRequest>(url.empty() ? "/r/" + std::to_string(id) : url,
                                              __ZLVHttpMethod::Post, "{}", __ZLVHttpTaskType::Data);
        return std::make_shared<__ZLVNetworkPackage>(
            id, request, priority, persistent, requiresAuthentication,
            [this, id](std::shared_ptr<__ZLVApiResponse> response) {
                endings.push_back({id, response ? response->getCode() : __ZLVHttpResponseCode::Retryable,
                                   response ? response->getError() : "",
                                   response ? response->getErrorDetail() : ""});
            },
            -1);
    }

    std::vector<int64_t> popAll(__ZLVPackageQueue& queue) {
        std::vector<int64_t> ids;
        while (Package package = queue.pop()) {
            ids.push_back(package->getId());
        }
        return ids;
    }

    std::vector<int64_t> endedIds() const {
        std::vector<int64_t> ids;
        for (const Ending& ending : endings) {
            ids.push_back(ending.id);
        }
        return ids;
    }

    std::vector<Ending> endings;
};

TEST_F(PackageQueueTest, PopTakesHighestPriorityThenNewest) {
    __ZLVPackageQueue queue(10000);
    queue.insert(make(5, Priority::Normal));
    queue.insert(make(6, Priority::High));
    queue.insert(make(7, Priority::High));
    queue.insert(make(2, Priority::Low));
    queue.insert(make(9, Priority::Highest));
    EXPECT_EQ(queue.queueSize(), 5u);
    EXPECT_EQ(popAll(queue), (std::vector<int64_t>{9, 7, 6, 5, 2}));
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.pop(), nullptr);
    EXPECT_TRUE(endings.empty());
}

TEST_F(PackageQueueTest, NewerDuplicateEndsTheOlder) {
    LogCapture log;
    __ZLVPackageQueue queue(10000);
    const Package older = make(1, Priority::Normal, false, false, "/same");
    queue.insert(older);
    queue.putOnHold(make(2, Priority::Low, false, false, "/same"), 40);
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_EQ(endings[0].id, 1);
    EXPECT_EQ(endings[0].code, __ZLVHttpResponseCode::Undefined);
    EXPECT_EQ(endings[0].error, "Package was discarded");
    EXPECT_EQ(endings[0].detail, "Package was discarded due to signature collision");
    EXPECT_TRUE(log.contains("Duplicate package signature " + std::to_string(older->signature()) + ", id=1"));
    EXPECT_TRUE(log.contains("Discarded package from main network queue"));
    EXPECT_EQ(queue.queueSize(), 0u);
    EXPECT_EQ(queue.onHoldSize(), 1u);

    // In flight, a package has no signature entry: its duplicate may wait meanwhile.
    queue.insert(make(3, Priority::High, false, false, "/other"));
    const Package inFlight = queue.pop();
    queue.insert(make(4, Priority::High, false, false, "/other"));
    EXPECT_EQ(endings.size(), 1u);
    EXPECT_EQ(inFlight->getId(), 3);

    // The duplicate waiting for authentication and the one on hold are found as well.
    queue.putOnHoldForAuthorization(make(5, Priority::Normal, true, false, "/auth"));
    queue.insert(make(6, Priority::Normal, true, false, "/auth"));
    queue.insert(make(7, Priority::Normal, false, false, "/same"));
    EXPECT_EQ(endedIds(), (std::vector<int64_t>{1, 5, 2}));
    EXPECT_TRUE(log.contains("Discarded package from on-hold [authentication]"));
    EXPECT_TRUE(log.contains("Discarded package from on-hold"));
}

TEST_F(PackageQueueTest, LimitEndsTheLeastImportantFirst) {
    // One Low on hold, one Normal awaiting authentication, one High queued: a fourth ends the Low one.
    __ZLVPackageQueue queue(3);
    queue.putOnHold(make(1, Priority::Low), 10);
    queue.insert(make(2, Priority::Normal, true));
    queue.insert(make(3, Priority::High));
    queue.insert(make(4, Priority::Normal));
    ASSERT_EQ(endings.size(), 1u);
    EXPECT_EQ(endings[0].id, 1);
    EXPECT_EQ(endings[0].detail, "Package was discarded due to queue limit");
    EXPECT_EQ(queue.onHoldSize(), 0u);
    EXPECT_EQ(queue.awaitingAuthenticationSize(), 1u);
    EXPECT_EQ(queue.queueSize(), 2u);
}

TEST_F(PackageQueueTest, LimitPassOrder) {
    struct Case {
        const char* name;
        std::vector<std::pair<int64_t, Priority>> onHold;   // (id, priority), released at cycle id
        std::vector<std::pair<int64_t, Priority>> awaiting; // (id, priority)
        std::vector<std::pair<int64_t, Priority>> queued;
        std::vector<int64_t> ended; // in order
    };
    const Case cases[] = {
        {"held before queued", {{1, Priority::High}}, {}, {{2, Priority::Low}}, {2}},
        {"on hold: latest release first", {{1, Priority::Low}, {2, Priority::Low}}, {}, {}, {2}},
        {"awaiting: lowest id first", {}, {{3, Priority::Normal}, {1, Priority::Normal}}, {}, {1}},
        {"queue: lowest priority, lowest id", {}, {}, {{4, Priority::Normal}, {3, Priority::Normal}}, {3}},
        {"Highest queued is never ended", {}, {}, {{1, Priority::Highest}, {2, Priority::Highest}}, {}},
        {"Highest on hold may be", {{1, Priority::Highest}}, {}, {{2, Priority::Highest}}, {1}},
    };
    for (const Case& c : cases) {
        endings.clear();
        __ZLVPackageQueue queue(2);
        for (const auto& [id, priority] : c.onHold) {
            queue.putOnHold(make(id, priority), id);
        }
        for (const auto& [id, priority] : c.awaiting) {
            queue.putOnHoldForAuthorization(make(id, priority, true));
        }
        for (const auto& [id, priority] : c.queued) {
            queue.insert(make(id, priority));
        }
        ASSERT_TRUE(endings.empty()) << c.name;
        queue.insert(make(100, Priority::Highest));
        EXPECT_EQ(endedIds(), c.ended) << c.name;
        EXPECT_EQ(queue.queueSize() + queue.onHoldSize() + queue.awaitingAuthenticationSize(),
                  3 - c.ended.size())
            << c.name;
    }
}

TEST_F(PackageQueueTest, TenThousandLimit) {
    __ZLVPackageQueue queue(10000);
    for (int64_t id = 0; id < 10000; ++id) {
        queue.insert(make(id, id % 2 == 0 ? Priority::Low : Priority::Normal));
    }
    EXPECT_TRUE(endings.empty());
    queue.insert(make(10000, Priority::High));
    queue.insert(make(10001, Priority::Normal));
    EXPECT_EQ(endedIds(), (std::vector<int64_t>{0, 2}));
    EXPECT_EQ(queue.queueSize(), 10000u);
}

TEST_F(PackageQueueTest, AuthenticationHold) {
    LogCapture log;
    __ZLVPackageQueue queue(10000);
    queue.insert(make(1, Priority::Normal, true));
    queue.insert(make(2, Priority::Low, false));
    queue.putOnHold(make(3, Priority::High, true), 5);
    EXPECT_TRUE(log.contains("Not authenticated yet, putting ({__ZLVNetworkPackage: id=1"));
    EXPECT_EQ(queue.awaitingAuthenticationSize(), 2u);
    EXPECT_EQ(queue.pop()->getId(), 2);
    EXPECT_EQ(queue.pop(), nullptr);
    EXPECT_TRUE(queue.isEmpty());

    queue.setAuthenticationHold(false);
    EXPECT_TRUE(log.contains("Auth is detected, put 2 packages from on auth hold back to queue"));
    EXPECT_EQ(queue.awaitingAuthenticationSize(), 0u);
    // Released straight to the queue, not on hold.
    EXPECT_EQ(queue.onHoldSize(), 0u);
    EXPECT_EQ(queue.queueSize(), 2u);

    // Authenticated packages now queue or wait on hold; without a token again they move back.
    queue.insert(make(4, Priority::Normal, true));
    queue.putOnHold(make(5, Priority::Normal, true), 9);
    queue.putOnHold(make(6, Priority::Normal, false), 9);
    EXPECT_EQ(queue.queueSize(), 3u);
    EXPECT_EQ(queue.onHoldSize(), 2u);
    queue.setAuthenticationHold(true);
    EXPECT_TRUE(log.contains("Auth is unavailable, put 4 packages on auth hold"));
    EXPECT_EQ(queue.queueSize(), 0u);
    EXPECT_EQ(queue.onHoldSize(), 1u);
    EXPECT_EQ(queue.awaitingAuthenticationSize(), 4u);

    // Held for authorisation whatever the hold; an entry already there stays.
    queue.setAuthenticationHold(false);
    queue.putOnHoldForAuthorization(make(7, Priority::Low, false));
    EXPECT_EQ(queue.awaitingAuthenticationSize(), 1u);
    EXPECT_TRUE(endings.empty());
}

TEST_F(PackageQueueTest, OnHoldReturnsWhenDue) {
    LogCapture log;
    __ZLVPackageQueue queue(10000);
    queue.putOnHold(make(1, Priority::Normal), 11);
    queue.putOnHold(make(2, Priority::Normal), 9);
    queue.putOnHold(make(3, Priority::Normal), 10);
    queue.checkOnHoldToPutOnQueue(8);
    EXPECT_FALSE(log.contains("Placed"));
    queue.checkOnHoldToPutOnQueue(10);
    EXPECT_TRUE(log.contains("Placed 2 packages from on-hold back to the queue"));
    EXPECT_EQ(popAll(queue), (std::vector<int64_t>{3, 2}));
    EXPECT_EQ(queue.onHoldSize(), 1u);
}

TEST_F(PackageQueueTest, ResetBackoffsReleasesNormalAndAbove) {
    __ZLVPackageQueue queue(10000);
    std::vector<Package> held;
    for (auto [id, priority] : {std::pair{1, Priority::Low},
                                {2, Priority::Normal},
                                {3, Priority::High},
                                {4, Priority::Highest},
                                {5, Priority::Low}}) {
        held.push_back(make(id, priority));
        held.back()->updateBackoff(-1);
        held.back()->updateBackoff(-1);
        queue.putOnHold(held.back(), 100 + id);
    }
    queue.resetBackoffs(1, 50, 3);
    EXPECT_EQ(queue.queueSize(), 3u);
    EXPECT_EQ(queue.onHoldSize(), 2u);
    for (const Package& package : held) {
        EXPECT_EQ(package->getBackoffMultiplier(), 0);
    }
    // The Low ones are due at the current cycle.
    queue.checkOnHoldToPutOnQueue(49);
    EXPECT_EQ(queue.onHoldSize(), 2u);
    queue.checkOnHoldToPutOnQueue(50);
    EXPECT_EQ(popAll(queue), (std::vector<int64_t>{4, 3, 2, 5, 1}));
}

TEST_F(PackageQueueTest, AllFromQueueToOnHoldAtScheduledCycles) {
    __ZLVPackageQueue queue(10000);
    const Package failed = make(1, Priority::High);
    failed->updateBackoff(-1);
    failed->updateBackoff(-1);
    queue.insert(failed);
    queue.insert(make(2, Priority::Normal));
    queue.allFromQueueToOnHold(100, 5);
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.onHoldSize(), 2u);
    queue.checkOnHoldToPutOnQueue(109);
    EXPECT_EQ(popAll(queue), (std::vector<int64_t>{2}));
    queue.checkOnHoldToPutOnQueue(110);
    EXPECT_EQ(popAll(queue), (std::vector<int64_t>{1}));
}

TEST_F(PackageQueueTest, DiscardByUnknownIdChangesNothing) {
    LogCapture log;
    __ZLVPackageQueue queue(10000);
    queue.insert(make(1, Priority::Normal));
    EXPECT_FALSE(queue.discardPackageById(99));
    EXPECT_TRUE(log.contains("Failed to find package with id=99, some signature entries are wrong"));
    EXPECT_EQ(queue.queueSize(), 1u);
    EXPECT_TRUE(queue.discardPackageById(1));
    EXPECT_EQ(endedIds(), (std::vector<int64_t>{1}));
}

TEST_F(PackageQueueTest, ClearEndsEveryPackageOnce) {
    LogCapture log;
    __ZLVPackageQueue queue(10000);
    queue.insert(make(1, Priority::Normal));
    queue.putOnHold(make(2, Priority::Normal), 3);
    queue.insert(make(3, Priority::Normal, true));
    queue.clear();
    ASSERT_EQ(endings.size(), 3u);
    EXPECT_EQ(endings[0].detail, "Package was discarded on queue clear (from queue)");
    EXPECT_EQ(endings[1].detail, "Package was discarded on queue clear (from onHold)");
    EXPECT_EQ(endings[2].detail, "Package was discarded on queue clear (from awaiting auth)");
    EXPECT_EQ(endings[2].error, "Package was discarded");
    EXPECT_TRUE(log.contains("Cleared/Dropped 3 packages"));
    EXPECT_EQ(queue.queueSize() + queue.onHoldSize() + queue.awaitingAuthenticationSize(), 0u);
    // The signatures went too: the same requests may come again.
    queue.insert(make(4, Priority::Normal, false, false, "/r/1"));
    EXPECT_EQ(endings.size(), 3u);
}

TEST_F(PackageQueueTest, CallbacksMayHandTheQueueNewPackages) {
    __ZLVPackageQueue queue(2);
    auto request =
        std::make_shared<__ZLVApiRequest>("/again", __ZLVHttpMethod::Post, "", __ZLVHttpTaskType::Data);
    int64_t nextId = 100;
    const auto resend = [&](std::shared_ptr<__ZLVApiResponse>) {
        queue.insert(std::make_shared<__ZLVNetworkPackage>(nextId++, request, Priority::Low, false, false,
                                                           nullptr, -1));
    };
    for (int64_t id = 1; id <= 2; ++id) {
        queue.putOnHold(
            std::make_shared<__ZLVNetworkPackage>(
                id,
                std::make_shared<__ZLVApiRequest>("/h/" + std::to_string(id), __ZLVHttpMethod::Post, "",
                                                  __ZLVHttpTaskType::Data),
                Priority::Low, false, false, resend, -1),
            id);
    }
    queue.clear();
    // Both callbacks ran after the clear; the second one's package replaced the first's duplicate.
    EXPECT_EQ(queue.queueSize(), 1u);
    EXPECT_EQ(queue.pop()->getId(), 101);
}

TEST_F(PackageQueueTest, EmptyWhileOnlyHeldOrAwaiting) {
    __ZLVPackageQueue queue(10000);
    queue.putOnHold(make(1, Priority::Normal), 5);
    queue.insert(make(2, Priority::Normal, true));
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_EQ(queue.pop(), nullptr);
}

// ---- Persistence on a real enciphered file ----

class PackageQueueStorageTest : public PackageQueueTest {
protected:
    std::string path() const { return folder.file("zelvor-data-storage.sqlite3"); }
    TempFolder folder;
};

TEST_F(PackageQueueStorageTest, PersistentPackagesComeBackInIdOrder) {
    {
        __ZLVPackageQueue queue(10000);
        queue.initializeStorage(path(), kDatabaseKey);
        ASSERT_TRUE(queue.isStorageInitialized());
        for (auto [id, priority] :
             {std::pair{8, Priority::Low}, {3, Priority::High}, {5, Priority::Normal}}) {
            const Package package = make(id, priority, id == 5, true);
            queue.insert(package);
            queue.saveToStorage(package);
        }
        queue.removeFromStorage(5);
        // Stopping ends the packages in memory and keeps the rows.
        queue.clear();
        EXPECT_EQ(endings.size(), 3u);
    }
    std::ifstream file(path(), std::ios::binary);
    std::string header(16, '\0');
    file.read(header.data(), 16);
    EXPECT_NE(header, std::string("SQLite format 3\0", 16));

    // An unreadable row is skipped, but the counter still moves past it.
    {
        __ZLVSqliteStorage raw;
        raw.init(path(), kDatabaseKey);
        raw.insert(
            "networkCoordinatorPackages",
            {{"id", int64_t{12}}, {"priority", 1}, {"data", std::string("garbage\0", 8)}, {"timestamp", 0}},
            true);
    }

    const int level = __ZLVLogger::minimumLevel();
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    LogCapture log;
    __ZLVPackageQueue reopened(10000);
    reopened.initializeStorage(path(), kDatabaseKey);
    int64_t nextId = 4;
    reopened.loadStorage(nextId);
    __ZLVLogger::setMinimumLevel(level);
    EXPECT_EQ(nextId, 13);
    EXPECT_TRUE(log.contains("Loading 3 packages from storage"));
    std::vector<std::string> loaded;
    for (const std::string& line : log.lines()) {
        const size_t at = line.find("Loaded Package ({__ZLVNetworkPackage: id=");
        if (at != std::string::npos) {
            loaded.push_back(line.substr(at + 41, 1));
        }
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{"3", "8"}));
    const Package first = reopened.pop();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getId(), 3);
    EXPECT_EQ(first->getPriority(), Priority::High);
    EXPECT_EQ(first->getRequest()->getUrl(), "/r/3");
    EXPECT_EQ(first->getRetriesLeft(), -1);
    EXPECT_EQ(reopened.pop()->getId(), 8);

    // A higher counter is kept.
    int64_t higher = 50;
    reopened.loadStorage(higher);
    EXPECT_EQ(higher, 50);
}

TEST_F(PackageQueueStorageTest, DiscardsDeleteRowsAndReloadingKeepsThem) {
    __ZLVPackageQueue queue(10000);
    queue.initializeStorage(path(), kDatabaseKey);
    const Package older = make(1, Priority::Normal, false, true, "/same");
    queue.insert(older);
    queue.saveToStorage(older);
    const Package newer = make(2, Priority::Normal, false, true, "/same");
    queue.insert(newer);
    queue.saveToStorage(newer);
    EXPECT_EQ(endedIds(), (std::vector<int64_t>{1}));

    // Loading again while the packages are held replaces them with themselves: nothing ends, no row goes.
    int64_t nextId = 0;
    queue.loadStorage(nextId);
    EXPECT_EQ(nextId, 3);
    EXPECT_EQ(endedIds(), (std::vector<int64_t>{1}));
    EXPECT_EQ(queue.queueSize(), 1u);

    __ZLVPackageQueue other(10000);
    other.initializeStorage(path(), kDatabaseKey);
    int64_t otherNext = 0;
    other.loadStorage(otherNext);
    EXPECT_EQ(other.queueSize(), 1u);
    EXPECT_EQ(other.pop()->getId(), 2);
}

TEST_F(PackageQueueStorageTest, FollowsAResetThroughTheCacheConnection) {
    __ZLVDataStorage cache;
    cache.init(path(), kDatabaseKey);
    __ZLVPackageQueue queue(10000);
    queue.initializeStorage(path(), kDatabaseKey);
    queue.saveToStorage(make(1, Priority::Normal, false, true));
    cache.setKeyValueStore("k", "v");

    cache.resetDatabase();
    EXPECT_TRUE(queue.isStorageInitialized());
    EXPECT_EQ(cache.getKeyValueStore("k"), "");
    // The table was made again on the new file, through the queue's own connection.
    queue.saveToStorage(make(2, Priority::High, false, true));
    __ZLVPackageQueue reader(10000);
    reader.initializeStorage(path(), kDatabaseKey);
    int64_t nextId = 0;
    reader.loadStorage(nextId);
    EXPECT_EQ(nextId, 3);
    EXPECT_EQ(reader.queueSize(), 1u);
    EXPECT_EQ(reader.pop()->getId(), 2);
}

TEST_F(PackageQueueStorageTest, WithoutStorageNothingIsWritten) {
    const int level = __ZLVLogger::minimumLevel();
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    LogCapture log;
    __ZLVPackageQueue queue(10000);
    queue.saveToStorage(make(1, Priority::Normal, false, true));
    queue.removeFromStorage(1);
    int64_t nextId = 7;
    queue.loadStorage(nextId);
    __ZLVLogger::setMinimumLevel(level);
    EXPECT_EQ(nextId, 7);
    EXPECT_TRUE(log.contains("Storage is not initialized, skipping saving package to storage"));
    EXPECT_TRUE(log.contains("Storage is not initialized, skipping deleting package from storage"));
    EXPECT_TRUE(log.contains("Storage is not initialized, skipping loading packages from storage"));
}

} // namespace
