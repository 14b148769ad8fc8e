#include "engine/backend/__ZLVNetworkPackage.h"

#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVTime.h"

#include <sstream>

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kNetworkPackageVersionWord = ZLV::versionWord("__ZLVNetworkPackage", 2);
// Answers that will not change however often the request is repeated.
bool networkPackageIsPermanentAnswer(__ZLVHttpResponseCode code) {
    switch (code) {
    case __ZLVHttpResponseCode::MovedPermanently:
    case __ZLVHttpResponseCode::Found:
    case __ZLVHttpResponseCode::SeeOther:
    case __ZLVHttpResponseCode::UseProxy:
    case __ZLVHttpResponseCode::PermanentRedirect:
    case __ZLVHttpResponseCode::BadRequest:
    case __ZLVHttpResponseCode::NotFound:
    case __ZLVHttpResponseCode::InternalServerError:
        return true;
    default:
        return false;
    }
}

} // namespace

__ZLVNetworkPackage::__ZLVNetworkPackage() : _timestamp(__ZLVTime::nowInMilliseconds()) {}

__ZLVNetworkPackage::__ZLVNetworkPackage(int64_t id, std::shared_ptr<__ZLVApiRequest> request,
                                         __ZLVHttpPriority priority, bool isPersistent,
                                         bool requiresAuthentication, __ZLVNetworkOnResponse callback,
                                         int32_t retries)
    : _id(id), _request(std::move(request)), _priority(priority), _isPersistent(isPersistent),
      _requiresAuthentication(requiresAuthentication), _callback(std::move(callback)),
      _timestamp(__ZLVTime::nowInMilliseconds()) {
    setRetriesLeft(retries);
}

void __ZLVNetworkPackage::setRetriesLeft(int32_t retries) {
    if (retries >= 0) {
        _retriesLeft = retries;
    } else {
        _retriesLeft = _isPersistent ? -1 : __ZLVHttpPriorityDefaultRetries(_priority);
    }
    _backoffMultiplier = 0;
}

uint64_t __ZLVNetworkPackage::signature() {
    if (_signature == 0 && _request) {
        _signature = _request->signature();
    }
    return _signature;
}

void __ZLVNetworkPackage::updateBackoff(int32_t value) {
    if (value >= 0) {
        _backoffMultiplier = value;
        return;
    }
    ++_backoffMultiplier;
    if (!_isPersistent) {
        --_retriesLeft;
    }
}

int64_t __ZLVNetworkPackage::getScheduledCycle(int64_t currentCycle, int64_t step) const {
    return currentCycle + step * static_cast<int64_t>(_backoffMultiplier);
}

bool __ZLVNetworkPackage::shouldBeDropped() const {
    if (_lastResponse && networkPackageIsPermanentAnswer(_lastResponse->getCode())) {
        return true;
    }
    return !_isPersistent && _retriesLeft <= 0;
}

void __ZLVNetworkPackage::runCallback() {
    if (_callback) {
        _callback(_lastResponse);
    } else {
        ZLV_LOG_VERBOSE("No callback for package (%s)", toString().c_str());
    }
}

std::string __ZLVNetworkPackage::toString() const {
    std::ostringstream text;
    ZLV::beginToString(text, __PRETTY_FUNCTION__);
    ZLV::printField(text, _id, "_id", true);
    ZLV::printField(text, _isPersistent, "_isPersistent", true);
    ZLV::printField(text, _requiresAuthentication, "_requiresAuthentication", true);
    ZLV::printField(text, _timestamp, "_timestamp", true);
    ZLV::printField(text, __ZLVHttpPriorityToString(_priority), "_priority", true);
    ZLV::printField(text, _retriesLeft, "_retriesLeft", true);
    ZLV::printField(text, _request, "_request", false);
    text << '}';
    return text.str();
}

bool __ZLVNetworkPackage::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kNetworkPackageVersionWord);
    return record.begin() && record.field("_id", _id) && record.field("_isPersistent", _isPersistent) &&
           record.field("_requiresAuthentication", _requiresAuthentication) &&
           record.field("_timestamp", _timestamp) && record.field("_priority", _priority) &&
           record.field("_request", _request) && record.end();
}

bool __ZLVNetworkPackage::operator==(const __ZLVNetworkPackage& other) const {
    const bool sameRequest =
        _request == other._request || (_request && other._request && *_request == *other._request);
    return _id == other._id && _priority == other._priority && _isPersistent == other._isPersistent &&
           _requiresAuthentication == other._requiresAuthentication && sameRequest;
}
