#pragma once

#include "engine/backend/__ZLVHttpPriority.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <memory>
#include <string>

class __ZLVApiRequest;
class __ZLVApiResponse;

// What a package's owner is told when the package ends: its last response (may be empty).
using __ZLVNetworkOnResponse = std::function<void(std::shared_ptr<__ZLVApiResponse>)>;

// One outgoing backend request on its way through the network coordinator: the request with what the
// coordinator needs to deliver it later, retry it, give it up or keep it across restarts.
//
// Retry budget: a non-persistent package created with N retries is attempted N + 1 times; a persistent
// one has no budget (-1) and is given up only for an answer that will never change (see
// shouldBeDropped). Each failure puts the package one more back-off step away (linear, no cap).
//
// Stored form: id, persistence, authentication flag, timestamp, priority, then the request (in the
// shared-pointer form). The callback, last response, signature, budget and back-off are not stored.
//
// Concurrency: no lock; the coordinator changes a package only on its own serial queue.
class __ZLVNetworkPackage {
public:
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::NetworkPackage;

    // For reading a stored package: no request, Normal, no flags, no budget (-1).
    __ZLVNetworkPackage();
    // `retries` < 0 asks for the default: none (-1) for a persistent package, the priority's default
    // otherwise. The timestamp is now (milliseconds since the epoch).
    __ZLVNetworkPackage(int64_t id, std::shared_ptr<__ZLVApiRequest> request, __ZLVHttpPriority priority,
                        bool isPersistent, bool requiresAuthentication, __ZLVNetworkOnResponse callback,
                        int32_t retries);

    // Sets the budget (see the constructor) and clears the back-off.
    void setRetriesLeft(int32_t retries);

    int64_t getId() const { return _id; }
    std::shared_ptr<__ZLVApiRequest> getRequest() const { return _request; }
    __ZLVHttpPriority getPriority() const { return _priority; }
    int64_t getTimestamp() const { return _timestamp; }
    bool isPersistent() const { return _isPersistent; }
    bool requiresAuthentication() const { return _requiresAuthentication; }
    int32_t getRetriesLeft() const { return _retriesLeft; }
    int32_t getBackoffMultiplier() const { return _backoffMultiplier; }
    std::shared_ptr<__ZLVApiResponse> getLastResponse() const { return _lastResponse; }

    // The request's signature, computed once; 0 without a request.
    uint64_t signature();
    // `value` >= 0 sets the back-off multiplier; a negative value records one failure (one step more,
    // and one retry less for a non-persistent package).
    void updateBackoff(int32_t value);
    // currentCycle + step * back-off multiplier (dispatch cycles).
    int64_t getScheduledCycle(int64_t currentCycle, int64_t step) const;
    // Whether a failed package is given up rather than scheduled again; asked before the failure is
    // counted. True for a last response of 301, 302, 303, 305, 308, 400, 404 or 500, and for a
    // non-persistent package whose budget is used up.
    bool shouldBeDropped() const;
    void setLastResponse(std::shared_ptr<__ZLVApiResponse> response) { _lastResponse = std::move(response); }
    // Hands the last response to the callback (logs when there is none).
    void runCallback();

    // "{__ZLVNetworkPackage: id=.., isPersistent=0, requiresAuthentication=1, timestamp=.., priority=High,
    // retriesLeft=128, request={__ZLVApiRequest: ...}}"; "request=null" without a request.
    std::string toString() const;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);
    // Identifier, priority, both flags and the requests' identities.
    bool operator==(const __ZLVNetworkPackage& other) const;

private:
    int64_t _id = 0;
    std::shared_ptr<__ZLVApiRequest> _request;
    __ZLVHttpPriority _priority = __ZLVHttpPriority::Normal;
    bool _isPersistent = false;
    bool _requiresAuthentication = false;
    __ZLVNetworkOnResponse _callback;
    std::shared_ptr<__ZLVApiResponse> _lastResponse;
    int64_t _timestamp = 0;
    // 0: not computed yet.
    uint64_t _signature = 0;
    // -1: no budget applies.
    int32_t _retriesLeft = -1;
    int32_t _backoffMultiplier = 0;
};
