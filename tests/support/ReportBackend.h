#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "support/LoopbackBackend.h"

class ManualClock;
class __ZLVNetworkCoordinator;

// The loopback backend behind a running network coordinator that already has a device identifier and a
// token, and the request set over it: what the reporting managers send through the data manager's
// request set reaches this backend. Every report path answers 200 ("{}"); the location-sharing poll
// answers what the test routes.
class ReportBackend {
public:
    ReportBackend();
    ~ReportBackend();

    const __ZLVNonVersionedRequests* requests() const { return &_requests; }
    LoopbackBackend& backend() { return _backend; }
    // The recorded requests once `count` have arrived; a test failure after 10 s when they do not come.
    std::vector<LoopbackBackend::RecordedRequest> await(size_t count);
    // As await, while the test's `clock` is installed: the coordinator dispatches only on the cycles of
    // the monotonic clock, so the wait moves it on, one dispatch cycle at a time.
    std::vector<LoopbackBackend::RecordedRequest> await(size_t count, ManualClock& clock);

private:
    LoopbackBackend _backend;
    std::shared_ptr<__ZLVNetworkCoordinator> _coordinator;
    __ZLVNonVersionedRequests _requests;
};
