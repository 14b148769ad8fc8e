#include "engine/backend/__ZLVNetworkPackage.h"

#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVLogger.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

using Priority = __ZLVHttpPriority;
using Code = __ZLVHttpResponseCode;

std::shared_ptr<__ZLVApiRequest> makeRequest(const std::string& url = "/positions",
                                             const std::string& body = "{}") {
    return std::make_shared<__ZLVApiRequest>(url, __ZLVHttpMethod::Post, body, __ZLVHttpTaskType::Data);
}

__ZLVNetworkPackage makePackage(Priority priority, bool persistent, int32_t retries) {
    return __ZLVNetworkPackage(1, makeRequest(), priority, persistent, false, nullptr, retries);
}

std::shared_ptr<__ZLVApiResponse> answer(int code) {
    return std::make_shared<__ZLVApiResponse>("", "", static_cast<Code>(code));
}

TEST(NetworkPackageTest, PriorityTextsAndDefaultRetries) {
    struct Case {
        int32_t priority;
        const char* text;
        int32_t retries;
    };
    const Case cases[] = {{0, "Low", 4}, {1, "Normal", 8}, {2, "High", 128}, {3, "Highest", 256},
                          {4, "N/A", 0}, {7, "N/A", 0},    {-1, "N/A", 0}};
    for (const Case& c : cases) {
        const auto priority = static_cast<Priority>(c.priority);
        EXPECT_EQ(__ZLVHttpPriorityToString(priority), c.text);
        EXPECT_EQ(__ZLVHttpPriorityDefaultRetries(priority), c.retries);
        EXPECT_EQ(makePackage(priority, false, -1).getRetriesLeft(), c.retries) << c.priority;
        EXPECT_EQ(makePackage(priority, true, -1).getRetriesLeft(), -1) << c.priority;
    }
}

// A failed package is asked shouldBeDropped first; when kept, the failure is counted.
int attemptsUntilDropped(__ZLVNetworkPackage& package, int limit) {
    for (int attempt = 1; attempt <= limit; ++attempt) {
        package.setLastResponse(answer(503));
        if (package.shouldBeDropped()) {
            return attempt;
        }
        package.updateBackoff(-1);
    }
    return 0;
}

TEST(NetworkPackageTest, RetryBudgets) {
    struct Case {
        Priority priority;
        bool persistent;
        int32_t retries;
        int attempts; // 0: never dropped within 1000 attempts
    };
    const Case cases[] = {
        {Priority::Normal, false, 0, 1},  {Priority::Normal, false, 3, 4},
        {Priority::Normal, false, -1, 9}, {Priority::Low, false, -1, 5},
        {Priority::High, false, -1, 129}, {Priority::Highest, false, -1, 257},
        {Priority::Normal, true, -1, 0},  {Priority::Normal, true, 2, 0},
    };
    for (const Case& c : cases) {
        auto package = makePackage(c.priority, c.persistent, c.retries);
        EXPECT_EQ(attemptsUntilDropped(package, 1000), c.attempts)
            << __ZLVHttpPriorityToString(c.priority) << " persistent=" << c.persistent
            << " retries=" << c.retries;
    }
}

TEST(NetworkPackageTest, PermanentAnswersDropEvenPersistentPackages) {
    for (int code = -1; code < 600; ++code) {
        auto package = makePackage(Priority::Highest, true, -1);
        package.setLastResponse(answer(code));
        const bool permanent = code == 301 || code == 302 || code == 303 || code == 305 || code == 308 ||
                               code == 400 || code == 404 || code == 500;
        EXPECT_EQ(package.shouldBeDropped(), permanent) << code;
    }
    auto fresh = makePackage(Priority::Normal, false, 1);
    EXPECT_FALSE(fresh.shouldBeDropped());
}

TEST(NetworkPackageTest, BackoffIsLinearAndResettable) {
    auto package = makePackage(Priority::Normal, false, 5);
    EXPECT_EQ(package.getScheduledCycle(100, 5), 100);
    for (int i = 0; i < 3; ++i) {
        package.updateBackoff(-1);
    }
    EXPECT_EQ(package.getBackoffMultiplier(), 3);
    EXPECT_EQ(package.getRetriesLeft(), 2);
    EXPECT_EQ(package.getScheduledCycle(100, 5), 115);
    package.updateBackoff(0);
    EXPECT_EQ(package.getScheduledCycle(100, 5), 100);
    EXPECT_EQ(package.getRetriesLeft(), 2);
    package.updateBackoff(7);
    EXPECT_EQ(package.getScheduledCycle(1LL << 40, 1LL << 20), (1LL << 40) + 7 * (1LL << 20));
    // A new budget clears the back-off.
    package.setRetriesLeft(4);
    EXPECT_EQ(package.getBackoffMultiplier(), 0);
    EXPECT_EQ(package.getRetriesLeft(), 4);
}

TEST(NetworkPackageTest, SignatureIsTheRequestsAndCached) {
    auto request = makeRequest("/a", "b");
    __ZLVNetworkPackage package(1, request, Priority::Normal, false, false, nullptr, -1);
    EXPECT_EQ(package.signature(), request->signature());
    __ZLVNetworkPackage empty;
    EXPECT_EQ(empty.signature(), 0u);
}

TEST(NetworkPackageTest, CallbackGetsTheLastResponse) {
    std::vector<std::shared_ptr<__ZLVApiResponse>> seen;
    __ZLVNetworkPackage package(
        1, makeRequest(), Priority::Normal, false, false,
        [&](std::shared_ptr<__ZLVApiResponse> response) { seen.push_back(response); }, -1);
    package.runCallback();
    const auto response = answer(201);
    package.setLastResponse(response);
    package.runCallback();
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], nullptr);
    EXPECT_EQ(seen[1], response);

    const int level = __ZLVLogger::minimumLevel();
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    LogCapture log;
    makePackage(Priority::Low, false, 0).runCallback();
    __ZLVLogger::setMinimumLevel(level);
    EXPECT_TRUE(log.contains("No callback for package ({__ZLVNetworkPackage: id=1"));
}

TEST(NetworkPackageTest, TextForm) {
    ManualClock clock(1'700'000'000'123'456);
    const __ZLVNetworkPackage package(42, makeRequest("/p", "{\"secret\":1}"), static_cast<Priority>(7),
                                      false, true, nullptr, -1);
    EXPECT_EQ(package.toString(),
              "{__ZLVNetworkPackage: id=42, isPersistent=0, requiresAuthentication=1, "
              "timestamp=1700000000123, priority=N/A, retriesLeft=0, request={__ZLVApiRequest: "
              "method=Post, taskType=Data, isRelative=1, url=/p, requestData=(12 bytes)}}");
    const __ZLVNetworkPackage empty;
    EXPECT_EQ(empty.toString(), "{__ZLVNetworkPackage: id=0, isPersistent=0, requiresAuthentication=0, "
                                "timestamp=1700000000123, priority=Normal, retriesLeft=-1, request=null}");
}

TEST(NetworkPackageTest, StoredInTheSharedPointerFormAndReadBackEqual) {
    ManualClock clock(1'700'000'000'123'456);
    auto request = makeRequest("/reports", "{\"r\":1}");
    // The two flags stored side by side differ, so that flags stored in another order cannot pass.
    auto package = std::make_shared<__ZLVNetworkPackage>(
        9, request, Priority::High, true, false, [](std::shared_ptr<__ZLVApiResponse>) {}, 5);
    package->updateBackoff(-1);
    package->setLastResponse(answer(503));
    std::stringstream stream;
    ASSERT_TRUE(ZLV::serialize(stream, package));

    // Wrapper word and type 5, then the package's own word and fields, then the request in its wrapper.
    const std::string bytes = stream.str();
    const auto word = [&](size_t at) {
        uint32_t value = 0;
        std::memcpy(&value, bytes.data() + at, 4);
        return value;
    };
    EXPECT_EQ(word(0), ZLV::crc32Variant("ZLV") + 7000);
    EXPECT_EQ(word(4), 5u);
    EXPECT_EQ(word(8), ZLV::crc32Variant("__ZLVNetworkPackage") + 2);
    int64_t id = 0;
    std::memcpy(&id, bytes.data() + 12, 8);
    EXPECT_EQ(id, 9);
    EXPECT_EQ(bytes[20], 1); // persistent
    EXPECT_EQ(bytes[21], 0); // does not require authentication
    int64_t timestamp = 0;
    std::memcpy(&timestamp, bytes.data() + 22, 8);
    EXPECT_EQ(timestamp, 1'700'000'000'123);
    EXPECT_EQ(word(30), 2u); // High
    EXPECT_EQ(word(34), ZLV::crc32Variant("ZLV") + 7000);
    EXPECT_EQ(word(38), 6u);
    EXPECT_EQ(word(42), ZLV::crc32Variant("__ZLVApiRequest") + 1);

    std::shared_ptr<__ZLVNetworkPackage> read;
    ASSERT_TRUE(ZLV::deserialize(stream, read));
    ASSERT_NE(read, nullptr);
    EXPECT_TRUE(*read == *package);
    EXPECT_EQ(read->getTimestamp(), 1'700'000'000'123);
    EXPECT_EQ(read->getRetriesLeft(), -1);
    EXPECT_EQ(read->getBackoffMultiplier(), 0);
    EXPECT_EQ(read->getLastResponse(), nullptr);
    EXPECT_TRUE(*read->getRequest() == *request);
    EXPECT_EQ(read->signature(), request->signature());
}

TEST(NetworkPackageTest, EqualityAndReadFailures) {
    const auto a = __ZLVNetworkPackage(1, makeRequest("/a"), Priority::Normal, false, false, nullptr, -1);
    EXPECT_TRUE(a == __ZLVNetworkPackage(1, makeRequest("/a"), Priority::Normal, false, false, nullptr, 3));
    EXPECT_FALSE(a == __ZLVNetworkPackage(2, makeRequest("/a"), Priority::Normal, false, false, nullptr, -1));
    EXPECT_FALSE(a == __ZLVNetworkPackage(1, makeRequest("/b"), Priority::Normal, false, false, nullptr, -1));
    EXPECT_FALSE(a == __ZLVNetworkPackage(1, makeRequest("/a"), Priority::High, false, false, nullptr, -1));
    EXPECT_FALSE(a == __ZLVNetworkPackage(1, makeRequest("/a"), Priority::Normal, true, false, nullptr, -1));
    EXPECT_FALSE(a == __ZLVNetworkPackage(1, makeRequest("/a"), Priority::Normal, false, true, nullptr, -1));
    EXPECT_FALSE(a == __ZLVNetworkPackage(1, nullptr, Priority::Normal, false, false, nullptr, -1));

    LogCapture log;
    std::stringstream stream;
    auto package =
        std::make_shared<__ZLVNetworkPackage>(3, makeRequest(), Priority::Low, true, false, nullptr, -1);
    ASSERT_TRUE(ZLV::serialize(stream, package));
    const std::string whole = stream.str();
    std::stringstream cut(whole.substr(0, 25));
    std::shared_ptr<__ZLVNetworkPackage> read;
    EXPECT_FALSE(ZLV::deserialize(cut, read));
    EXPECT_TRUE(log.contains("Failed to de-serialize _timestamp"));
}

} // namespace
