/*
 * Connects a network coordinator to a loopback backend and lets a test wait for the requests that
 * come through. The constructor configures and starts the coordinator, gives it its credentials
 * and then routes the report paths. Both forms of await end in the same real-time wait.
 */
#include "support/ReportBackend.h"

#include <gtest/gtest.h>

#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "support/FastCoordinator.h"
#include "support/ManualClock.h"

ReportBackend::ReportBackend()
    : _coordinator(std::make_shared<__ZLVNetworkCoordinator>("", _backend.baseUrl(), "")),
      _requests(_coordinator) {
    // One package at a time: requests arrive in the order they were handed over.
    _coordinator->updateConfiguration(fastCoordinatorSection(1));
    _coordinator->start();
    _coordinator->setDeviceIdentifier("device-7");
    _coordinator->setJwtToken("token-1");
    for (const char* path : {"/api/v8/mobile-sdk-analytics", "/api/v8/device-permissions/",
                             "/api/v8/beacons/all/statuses", "/api/v8/positions"}) {
        _backend.respond("POST", path, 200, "{}");
    }
}

// Runs before the members are destroyed, so the coordinator stops while _backend still exists.
ReportBackend::~ReportBackend() {
    _coordinator->stop();
    _coordinator->stopQueues();
}

std::vector<LoopbackBackend::RecordedRequest> ReportBackend::await(size_t count) {
    // A timeout is recorded as a failure but does not end the test, so the returned list can be
    // shorter than `count`; check its size before indexing.
    EXPECT_TRUE(_backend.waitForRequests(count, std::chrono::seconds(10)))
        << "expected " << count << " requests";
    return _backend.requests();
}

std::vector<LoopbackBackend::RecordedRequest> ReportBackend::await(size_t count, ManualClock& clock) {
    // 10 ms: the dispatch cycle of the fast coordinator section.
    for (int cycle = 0; cycle < 2000 && !_backend.waitForRequests(count, std::chrono::milliseconds(5));
         ++cycle) {
        clock.advanceMilliseconds(10);
    }
    return await(count);
}
