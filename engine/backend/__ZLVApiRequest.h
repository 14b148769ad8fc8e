#pragma once

#include "engine/backend/__ZLVHttpMethod.h"
#include "engine/backend/__ZLVHttpResponseCode.h"
#include "engine/backend/__ZLVHttpTaskType.h"
#include "engine/core/__ZLVSerializationOperation.h"
#include "engine/core/__ZLVSerializedType.h"

#include <chrono>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>

class __ZLVApiResponse;
struct curl_slist;

// One HTTP exchange with the backend, performed synchronously over libcurl on the calling thread.
//
// The url, method, body, task type and relative flag are the request's identity: they are compared,
// stored and printed. The base address, device identifier, bearer token, CA path and proxy are per-send
// values that the network coordinator sets again before every send: they are never stored, compared or
// printed. The stall time-out and the confidential flag belong to whoever builds the request and are
// not stored either.
//
// A relative url is sent to the base address followed by "/api/v8" (see getFullUrl); an absolute one (it
// contains "://") as it is. Only http and https are spoken. Redirects are followed (at most 25), a
// POST staying a POST, but only to https (to http as well when the request itself went to http, as on
// loopback), and a request with a body is never sent on to another host: such a redirect ends the
// exchange with the redirect's status. The device identifier and the bearer token are sent only to the
// base address's origin (scheme, host and port): never to an absolute url elsewhere, never on to
// another host.
//
// Every exchange fails as retryable when it receives less than one byte per second for the stall
// time-out (a stalled connection must not hold a dispatcher slot for ever); connecting may take 90 s.
// TLS peer and host verification are always on; with a CA path only the certificates listed in that
// file are trusted, otherwise the system's trust store.
//
// The body of a request is never written to the log (its text form shows the length only), and the
// reply of a confidential request (the login, whose body holds the client secret and whose reply holds
// the tokens) is never logged either. Neither is the bearer token.
//
// Concurrency: one thread at a time. The coordinator sets the per-send values on its queue and then
// calls submit on a dispatcher thread; each submit uses an easy handle of its own.
class __ZLVApiRequest {
public:
    static constexpr __ZLVSerializedType kSerializedType = __ZLVSerializedType::ApiRequest;
    static constexpr std::chrono::seconds kDefaultStallTimeout{30};
    static constexpr long kConnectTimeoutSeconds = 90;
    static constexpr int kMaxRedirects = 25;

    // An empty Get Data request, for reading a stored one.
    __ZLVApiRequest();
    __ZLVApiRequest(std::string url, __ZLVHttpMethod method, std::string requestData,
                    __ZLVHttpTaskType taskType);

    // Per-send values.
    void setBaseUrl(const std::string& baseUrl) { _baseUrl = baseUrl; }
    void setDeviceIdentifier(const std::string& deviceIdentifier) { _deviceIdentifier = deviceIdentifier; }
    void setJwtToken(const std::string& jwtToken) { _jwtToken = jwtToken; }
    // A PEM file of the certificate authorities to trust instead of the system's; empty for the system's.
    void setCaCertPath(const std::string& caCertPath) { _caCertPath = caCertPath; }
    // A libcurl proxy text ("http://proxy:3128"); empty for none.
    void setProxy(const std::string& proxy) { _proxy = proxy; }
    std::string getJwtToken() const { return _jwtToken; }

    // How long the transfer may stall (less than one byte per second) before it fails; at least 1 s.
    void setStallTimeout(std::chrono::seconds timeout);
    // A confidential request's reply is never logged, whatever its status.
    void setConfidential(bool isConfidential) { _isConfidential = isConfidential; }
    bool isConfidential() const { return _isConfidential; }

    const std::string& getUrl() const { return _url; }
    __ZLVHttpMethod getMethod() const { return _method; }
    const std::string& getRequestData() const { return _requestData; }
    __ZLVHttpTaskType getTaskType() const { return _taskType; }
    bool isRelative() const { return _isRelative; }

    // The url requested with this base address: the url itself when it is absolute or the base is
    // empty; otherwise base + "/" + "api/v8" + "/" + url with exactly one "/" at each joint, and every
    // "?" after the first turned into "&" (/items?a=1?b=2 gives <base>/api/v8/items?a=1&b=2).
    std::string getFullUrl(const std::string& baseUrl) const;

    // Performs the exchange; never throws and never returns an empty pointer.
    std::shared_ptr<__ZLVApiResponse> submit();
    // The headers in their fixed order: deviceIdentifier, Authorization (bearer), Content-Type (Data
    // only), version (once the library version is set), consumer, platform. A value holding a line
    // break is left out. The caller frees the list (curl_slist_free_all).
    curl_slist* prepareHeaders() const;
    // A new easy handle (a CURL*) set up for this request, writing the reply into `body`; null when
    // libcurl cannot make one. The caller cleans it up (curl_easy_cleanup) before freeing `headers`.
    void* setupCURLRequest(const std::string& fullUrl, curl_slist* headers, std::string* body) const;
    // The response for a finished transfer: `curlCode` is the CURLcode of the transfer, `status` the
    // HTTP status received (0 for none).
    static std::shared_ptr<__ZLVApiResponse> handleCURLResponse(__ZLVHttpResponseCode status, int curlCode,
                                                                const std::string& body,
                                                                const std::string& fullUrl,
                                                                bool isConfidential = false);

    // Duplicate-detection key: ZLV::crc64Variant of the url followed by the body, whatever the method.
    uint64_t signature() const;
    // Compares the identity only.
    bool operator==(const __ZLVApiRequest& other) const;
    // "{__ZLVApiRequest: method=Post, taskType=Data, isRelative=1, url=/positions, requestData=(12 bytes)}"
    std::string toString() const;
    bool serialization(__ZLVSerializationOperation operation, std::iostream& stream);

private:
    // Without credentials: no deviceIdentifier and no Authorization header.
    curl_slist* buildHeaders(bool withCredentials) const;
    // Whether `fullUrl` is the backend's: a relative url, or one with the base address's scheme, host and
    // port.
    bool addressesBackend(const std::string& fullUrl) const;
    void setupTls(void* curl) const;

    std::string _url;
    __ZLVHttpMethod _method = __ZLVHttpMethod::Get;
    std::string _requestData;
    __ZLVHttpTaskType _taskType = __ZLVHttpTaskType::Data;
    bool _isRelative = true;

    std::string _baseUrl;
    std::string _deviceIdentifier;
    std::string _jwtToken;
    std::string _caCertPath;
    std::string _proxy;

    std::chrono::seconds _stallTimeout = kDefaultStallTimeout;
    bool _isConfidential = false;
};
