#include "engine/backend/__ZLVNetworkCoordinator.h"

#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "support/FastCoordinator.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>

namespace {

using Code = __ZLVHttpResponseCode;
using Priority = __ZLVHttpPriority;

const std::string kDatabaseKey(32, '\x21');

// The final responses handed to callbacks, by request name.
class Answers {
public:
    __ZLVNetworkOnResponse callbackFor(const std::string& name) {
        return [this, name](std::shared_ptr<__ZLVApiResponse> response) {
            std::lock_guard lock(_mutex);
            _answers.emplace_back(name, response);
            _changed.notify_all();
        };
    }
    // Fails after 10 s: never hangs.
    std::shared_ptr<__ZLVApiResponse> waitFor(const std::string& name) {
        std::unique_lock lock(_mutex);
        std::shared_ptr<__ZLVApiResponse> found;
        const bool arrived = _changed.wait_for(lock, std::chrono::seconds(10), [&] {
            for (const auto& [answered, response] : _answers) {
                if (answered == name) {
                    found = response;
                    return true;
                }
            }
            return false;
        });
        EXPECT_TRUE(arrived) << "no answer for " << name;
        return found;
    }
    size_t count() {
        std::lock_guard lock(_mutex);
        return _answers.size();
    }

private:
    std::mutex _mutex;
    std::condition_variable _changed;
    std::vector<std::pair<std::string, std::shared_ptr<__ZLVApiResponse>>> _answers;
};

std::shared_ptr<__ZLVApiRequest> post(const std::string& url, const std::string& body = "{}") {
    return std::make_shared<__ZLVApiRequest>(url, __ZLVHttpMethod::Post, body, __ZLVHttpTaskType::Data);
}

class NetworkCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Short dispatch cycles and back-off steps keep the test fast.
        coordinator = makeFastCoordinator(backend.baseUrl());
    }
    void TearDown() override {
        backend.releaseStalled();
        coordinator->stop();
        coordinator->stopQueues();
    }

    LoopbackBackend backend;
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator;
    Answers answers;
};

TEST_F(NetworkCoordinatorTest, RequestsBeforeStartOrWithoutUrlAreRefused) {
    coordinator->sendApiRequest(post("/a"), Priority::Normal, false, false, answers.callbackFor("early"), -1);
    const auto early = answers.waitFor("early");
    ASSERT_NE(early, nullptr);
    EXPECT_EQ(early->getError(), "Rejecting request");
    EXPECT_EQ(early->getErrorDetail(), "Network coordinator is not started");
    EXPECT_EQ(early->getCode(), Code::Retryable);

    auto noUrl = std::make_shared<__ZLVNetworkCoordinator>("", "", "");
    noUrl->start();
    noUrl->sendApiRequest(post(""), Priority::Normal, false, false, answers.callbackFor("nourl"), -1);
    EXPECT_EQ(answers.waitFor("nourl")->getError(), "Invalid request - URL does not exist.");
    noUrl->stop();
    noUrl->stopQueues();
    EXPECT_TRUE(backend.requests().empty());
}

TEST_F(NetworkCoordinatorTest, PackagesGoOutAndAnswersComeBack) {
    backend.respond("POST", "/api/v8/positions", 200, "{\"ok\":1}");
    coordinator->start();
    coordinator->sendApiRequest(post("/positions"), Priority::Low, false, false, answers.callbackFor("low"),
                                -1);
    coordinator->sendApiRequest(post("/positions", "{\"n\":2}"), Priority::High, false, false,
                                answers.callbackFor("high"), -1);
    EXPECT_EQ(answers.waitFor("low")->getBody(), "{\"ok\":1}");
    EXPECT_EQ(answers.waitFor("high")->getCode(), Code::OK);
}

TEST_F(NetworkCoordinatorTest, AuthorisedPackagesWaitForAToken) {
    backend.respond("POST", "/api/v8/private", 200, "{}");
    backend.respond("POST", "/api/v8/public", 200, "{}");
    coordinator->start();
    coordinator->sendApiRequest(post("/private"), Priority::High, false, true, answers.callbackFor("private"),
                                -1);
    coordinator->sendApiRequest(post("/public"), Priority::Normal, false, false,
                                answers.callbackFor("public"), -1);
    answers.waitFor("public");
    EXPECT_EQ(answers.count(), 1u);
    ASSERT_EQ(backend.requests().size(), 1u);

    coordinator->setDeviceIdentifier("device-1");
    coordinator->setJwtToken("token-1");
    answers.waitFor("private");
    const auto seen = backend.requests().back();
    EXPECT_EQ(seen.path, "/api/v8/private");
    EXPECT_EQ(seen.header("Authorization"), "Bearer token-1");
    EXPECT_EQ(seen.header("deviceIdentifier"), "device-1");
}

TEST_F(NetworkCoordinatorTest, ARejectedTokenHoldsThePackagesAndAsksForANewOneOnce) {
    // Both packages reach the backend with the stale token before either is refused: the second refusal
    // of one token must not ask for another login.
    std::mutex staleMutex;
    std::condition_variable staleArrived;
    int staleCount = 0;
    backend.route("POST", "/api/v8/private",
                  [&](const httplib::Request& request, httplib::Response& response) {
                      response.set_content("{}", "application/json");
                      if (request.get_header_value("Authorization") == "Bearer fresh") {
                          response.status = 200;
                          return;
                      }
                      std::unique_lock lock(staleMutex);
                      ++staleCount;
                      staleArrived.notify_all();
                      staleArrived.wait_for(lock, std::chrono::seconds(10), [&] { return staleCount >= 2; });
                      response.status = 401;
                  });
    std::promise<void> firstRelogin;
    std::atomic<int> relogins{0};
    coordinator->addUnauthorizedResponseCallback([&](std::shared_ptr<__ZLVApiResponse> response) {
        EXPECT_EQ(response->getCode(), Code::Unauthorized);
        if (++relogins == 1) {
            firstRelogin.set_value();
        }
    });
    coordinator->setDeviceIdentifier("device-1");
    coordinator->start();
    // Without a token both wait; the token releases them together, into one dispatch cycle.
    coordinator->sendApiRequest(post("/private", "{\"n\":1}"), Priority::High, false, true,
                                answers.callbackFor("first"), -1);
    coordinator->sendApiRequest(post("/private", "{\"n\":2}"), Priority::High, false, true,
                                answers.callbackFor("second"), -1);
    coordinator->setJwtToken("stale");

    // The new token comes later than the refusals, as a login's would: not from within the callback.
    ASSERT_EQ(firstRelogin.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    coordinator->setJwtToken("fresh");
    for (const char* name : {"first", "second"}) {
        const auto answer = answers.waitFor(name);
        EXPECT_TRUE(answer && answer->getCode() == Code::OK) << name;
    }
    EXPECT_EQ(relogins.load(), 1);
    std::vector<std::string> tokens;
    for (const auto& request : backend.requests()) {
        tokens.push_back(request.header("Authorization"));
    }
    EXPECT_EQ(tokens,
              (std::vector<std::string>{"Bearer stale", "Bearer stale", "Bearer fresh", "Bearer fresh"}));
}

TEST_F(NetworkCoordinatorTest, FailuresAreRetriedWithinTheBudget) {
    std::atomic<int> calls{0};
    backend.route("POST", "/api/v8/flaky", [&](const httplib::Request&, httplib::Response& response) {
        response.status = ++calls <= 2 ? 503 : 200;
        response.set_content("{}", "application/json");
    });
    backend.respond("POST", "/api/v8/down", 503, "{\"error\":{\"message\":\"busy\"}}");
    coordinator->start();
    coordinator->sendApiRequest(post("/flaky"), Priority::Normal, false, false, answers.callbackFor("flaky"),
                                2);
    EXPECT_EQ(answers.waitFor("flaky")->getCode(), Code::OK);
    EXPECT_EQ(calls.load(), 3);

    coordinator->sendApiRequest(post("/down"), Priority::Normal, false, false, answers.callbackFor("down"),
                                1);
    const auto down = answers.waitFor("down");
    EXPECT_EQ(down->getCode(), Code::ServiceUnavailable);
    EXPECT_EQ(down->getError(), "Request failed:busy");
    size_t downCalls = 0;
    for (const auto& request : backend.requests()) {
        downCalls += request.path == "/api/v8/down";
    }
    EXPECT_EQ(downCalls, 2u);
}

TEST_F(NetworkCoordinatorTest, AtMostOneExchangePerSlotAndStopWaitsForThem) {
    backend.stall("POST", "/api/v8/slow");
    coordinator->start();
    for (int i = 0; i < 10; ++i) {
        coordinator->sendApiRequest(post("/slow", std::to_string(i)), Priority::Normal, false, false,
                                    answers.callbackFor("slow" + std::to_string(i)), -1);
    }
    ASSERT_TRUE(backend.waitForRequests(4));
    // A fifth would have arrived by the time a later request on a free path is seen: there is none free.
    EXPECT_FALSE(backend.waitForRequests(5, std::chrono::milliseconds(300)));

    auto stopped = std::async(std::launch::async, [&] { coordinator->stop(); });
    // Released only once the stop has ended the waiting packages, so that none of them goes out.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (coordinator->isStarted()) {
        ASSERT_LT(std::chrono::steady_clock::now(), deadline) << "stop did not begin";
        std::this_thread::yield();
    }
    backend.releaseStalled();
    ASSERT_EQ(stopped.wait_for(std::chrono::seconds(10)), std::future_status::ready);
    // Four answered by the server (503 from the released stall), six ended by the stop.
    EXPECT_EQ(answers.count(), 10u);
    EXPECT_EQ(backend.requests().size(), 4u);
    EXPECT_FALSE(coordinator->isStarted());
}

TEST_F(NetworkCoordinatorTest, StopFromItsOwnQueueDoesNotWaitForItself) {
    backend.respond("POST", "/api/v8/a", 200, "{}");
    coordinator->start();
    std::promise<void> stopped;
    std::weak_ptr<__ZLVNetworkCoordinator> weak = coordinator;
    coordinator->sendApiRequest(
        post("/a"), Priority::High, false, false,
        [&, weak](std::shared_ptr<__ZLVApiResponse>) {
            if (auto strong = weak.lock()) {
                strong->stop();
            }
            stopped.set_value();
        },
        -1);
    ASSERT_EQ(stopped.get_future().wait_for(std::chrono::seconds(10)), std::future_status::ready);
    EXPECT_FALSE(coordinator->isStarted());
}

// Counts the requests of `path` the backend has seen.
size_t requestsTo(const LoopbackBackend& backend, const std::string& path) {
    size_t count = 0;
    for (const auto& request : backend.requests()) {
        count += request.path == path;
    }
    return count;
}

TEST(NetworkCoordinatorStorageTest, PersistentPackagesSurviveARestartUntilDeliveredOrGivenUp) {
    TempFolder folder;
    LoopbackBackend backend;
    std::atomic<bool> up{false};
    backend.route("POST", "/api/v8/report", [&](const httplib::Request&, httplib::Response& response) {
        response.status = up ? 200 : 503;
    });
    backend.respond("POST", "/api/v8/refused", 404, "{\"error\":{\"message\":\"no\"}}");
    backend.respond("POST", "/api/v8/marker", 200, "{}");
    Answers answers;
    auto coordinator =
        std::make_shared<__ZLVNetworkCoordinator>(folder.file("db.sqlite3"), backend.baseUrl(), kDatabaseKey);
    coordinator->start();
    coordinator->sendApiRequest(post("/refused"), Priority::High, true, false, answers.callbackFor("refused"),
                                -1);
    EXPECT_EQ(answers.waitFor("refused")->getCode(), Code::NotFound);
    coordinator->sendApiRequest(post("/report"), Priority::High, true, false, answers.callbackFor("first"),
                                -1);
    ASSERT_TRUE(backend.waitForRequests(2));
    coordinator->stop();
    // Ended by the stop: on hold for its back-off, or dropped with the server's answer when that came
    // back after the stop began. Either way its row stays.
    const auto first = answers.waitFor("first");
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->getCode() == Code::ServiceUnavailable || first->getError() == "Package was discarded")
        << first->getError();

    // The stored report comes back and is delivered; the refused one was given up for good.
    up = true;
    coordinator->start();
    ASSERT_TRUE(backend.waitForRequests(3));
    // The stop returns once the delivery's answer has been handled.
    coordinator->stop();
    EXPECT_EQ(requestsTo(backend, "/api/v8/refused"), 1u);
    EXPECT_EQ(backend.requests().back().path, "/api/v8/report");
    const size_t reports = requestsTo(backend, "/api/v8/report");

    // A delivered report is gone from the store: the next start sends it no more. With one slot a stored
    // report (High) would go out before the marker (Normal) sent after the start.
    coordinator->updateConfiguration(fastCoordinatorSection(1));
    coordinator->start();
    coordinator->sendApiRequest(post("/marker"), Priority::Normal, false, false,
                                answers.callbackFor("marker"), -1);
    const auto marker = answers.waitFor("marker");
    EXPECT_TRUE(marker && marker->getCode() == Code::OK);
    coordinator->stop();
    coordinator->stopQueues();
    EXPECT_EQ(requestsTo(backend, "/api/v8/report"), reports);
}

} // namespace
