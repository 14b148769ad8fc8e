// The network coordinator against a real HTTP server on 127.0.0.1 (cpp-httplib, answering every POST at
// once with a small JSON body), with 4 package slots:
//   Coordinator/<period ms>: a batch of 64 requests handed over at once; the time from each
//                            sendApiRequest to its callback (p50, p99, microseconds) and the requests
//                            completed per second. The dispatch period is the shipped 100 ms and a short
//                            5 ms: a package waits for the next dispatch cycle, so the period bounds both.
// Beside it, the reference: the same 64 requests made one after the other by plain libcurl with one
// reused easy handle (keep-alive), as a straightforward client would.
#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/content/__ZLVDataManagerConfiguration.h"
#include "engine/core/__ZLVLogger.h"

#include <benchmark/benchmark.h>
#include <curl/curl.h>
#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

// This is sixteen times the 4 package slots set below, so a batch cannot be in flight all at once.
// BM_PlainCurl uses the same count, which keeps the request rates comparable.
constexpr int kCoordinatorBenchBatch = 64;
using CoordinatorBenchClock = std::chrono::steady_clock;

// The backend: answers every POST under /api/v8/ at once.
class CoordinatorBenchServer {
public:
    // The route is registered and the port bound before the thread starts, so baseUrl() has its
    // port as soon as construction ends.
    CoordinatorBenchServer() {
        _server.Post(R"(/api/v8/.*)", [](const httplib::Request&, httplib::Response& response) {
            response.set_content(R"({"ok":true})", "application/json");
        });
        _port = _server.bind_to_any_port("127.0.0.1");
        _thread = std::thread([this] { _server.listen_after_bind(); });
    }
    // stop() makes listen_after_bind return, which lets the join finish. Destroying a thread that
    // is still joinable would terminate the process.
    ~CoordinatorBenchServer() {
        _server.stop();
        _thread.join();
    }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }

private:
    httplib::Server _server;
    int _port = 0;
    // The thread's lambda holds this, so the server must stay at one address while it runs.
    std::thread _thread;
};

CoordinatorBenchServer& coordinatorBenchServer() {
    // Built on the first call and then shared by both benchmarks. Each asks for it before its
    // timed loop, so starting the server is not measured.
    static CoordinatorBenchServer server;
    return server;
}

// Takes its own copy because sorting reorders the values. The index is rounded down: with 64
// values, 0.99 * 63 = 62.37 picks index 62 and 0.50 * 63 = 31.5 picks index 31. The empty check
// also keeps size() - 1 from wrapping around.
double coordinatorBenchPercentile(std::vector<double> values, double fraction) {
    if (values.empty()) {
        return 0.0;
    }
    std::sort(values.begin(), values.end());
    const auto index = static_cast<size_t>(fraction * static_cast<double>(values.size() - 1));
    return values[index];
}

void coordinatorBenchReport(benchmark::State& state, const std::vector<double>& latencies, int64_t requests) {
    state.SetItemsProcessed(requests);
    state.counters["requests_per_s"] =
        benchmark::Counter(static_cast<double>(requests), benchmark::Counter::kIsRate);
    state.counters["p50_us"] = coordinatorBenchPercentile(latencies, 0.50);
    state.counters["p99_us"] = coordinatorBenchPercentile(latencies, 0.99);
}

void BM_Coordinator(benchmark::State& state) {
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kWarning);
    const std::string baseUrl = coordinatorBenchServer().baseUrl();
    auto coordinator = std::make_shared<__ZLVNetworkCoordinator>("", baseUrl, "");
    auto section = std::make_shared<__ZLVDataManagerConfiguration>(true);
    section->setInteger("networkCoordinatorCountPackageSlots", 4, false);
    // The benchmark argument is in milliseconds and this setting in seconds: 100 becomes 0.1 and 5
    // becomes 0.005.
    section->setFloat("networkCoordinatorDispatchPeriod", static_cast<double>(state.range(0)) / 1000.0,
                      false);
    coordinator->updateConfiguration(section);
    coordinator->start();

    // Guards latencies and answered, which the callbacks write and the waiting benchmark thread
    // reads. The requests total is touched by the benchmark thread alone and needs no lock.
    std::mutex mutex;
    std::condition_variable done;
    std::vector<double> latencies;
    int64_t requests = 0;
    for (auto _ : state) {
        int answered = 0;
        for (int i = 0; i < kCoordinatorBenchBatch; ++i) {
            auto request = std::make_shared<__ZLVApiRequest>("/positions", __ZLVHttpMethod::Post, "{\"n\":1}",
                                                             __ZLVHttpTaskType::Data);
            // Read after the request is built, so its construction is not part of the latency. The
            // callback captures it by value because each request needs its own start time and this
            // variable ends with the loop pass.
            const auto sent = CoordinatorBenchClock::now();
            coordinator->sendApiRequest(
                request, __ZLVHttpPriority::Normal, false, false,
                [&, sent](std::shared_ptr<__ZLVApiResponse> response) {
                    // Measured before taking the lock, so waiting for other callbacks does not
                    // count as latency.
                    const double micros =
                        std::chrono::duration<double, std::micro>(CoordinatorBenchClock::now() - sent)
                            .count();
                    std::lock_guard lock(mutex);
                    // A failed request marks the run as an error but is still counted as answered
                    // below; otherwise the wait would last until its timeout.
                    if (response->getCode() != __ZLVHttpResponseCode::OK) {
                        state.SkipWithError("a request failed");
                    }
                    latencies.push_back(micros);
                    ++answered;
                    done.notify_all();
                },
                0);
        }
        std::unique_lock lock(mutex);
        // The predicate covers answers that arrived before the wait began as well as spurious
        // wake-ups. Only the 64th answer ends the wait early.
        if (!done.wait_for(lock, std::chrono::seconds(60),
                           [&] { return answered == kCoordinatorBenchBatch; })) {
            state.SkipWithError("the coordinator did not answer within a minute");
            break;
        }
        requests += kCoordinatorBenchBatch;
    }
    coordinator->stop();
    coordinator->stopQueues();
    coordinatorBenchReport(state, latencies, requests);
}

// libcurl treats a return value other than the full byte count as a write error and aborts the
// transfer. Without this callback the bodies would go to standard output.
size_t coordinatorBenchDiscard(char*, size_t size, size_t count, void*) {
    return size * count;
}

void BM_PlainCurl(benchmark::State& state) {
    const std::string url = coordinatorBenchServer().baseUrl() + "/api/v8/positions";
    CURL* handle = curl_easy_init();
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/json");
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    // libcurl keeps a pointer to the header list instead of copying it, so the list is freed only
    // after the last request.
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    // Setting the body also turns the request into a POST. libcurl does not copy it, which is fine
    // for a string literal.
    curl_easy_setopt(handle, CURLOPT_POSTFIELDS, "{\"n\":1}");
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, coordinatorBenchDiscard);
    std::vector<double> latencies;
    int64_t requests = 0;
    for (auto _ : state) {
        for (int i = 0; i < kCoordinatorBenchBatch; ++i) {
            // Each request starts its clock only when its turn comes, so these latencies contain
            // no queueing behind the rest of the batch, unlike the coordinator's.
            const auto sent = CoordinatorBenchClock::now();
            long status = 0;
            if (curl_easy_perform(handle) != CURLE_OK ||
                curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status) != CURLE_OK || status != 200) {
                state.SkipWithError("a request failed");
            }
            latencies.push_back(
                std::chrono::duration<double, std::micro>(CoordinatorBenchClock::now() - sent).count());
        }
        requests += kCoordinatorBenchBatch;
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(handle);
    coordinatorBenchReport(state, latencies, requests);
}

} // namespace

// The requests are answered on other threads while this one sleeps, so wall-clock time is needed
// for both the iteration time and the per-second rate.
BENCHMARK(BM_Coordinator)->Arg(100)->Arg(5)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_PlainCurl)->Unit(benchmark::kMillisecond)->UseRealTime();
