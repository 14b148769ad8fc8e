/*
 * Turns a url, a method and a body into one blocking libcurl transfer, and its outcome into a
 * response object. submit drives it: it resolves the full address, builds the headers that address
 * may receive, sets up the handle, follows redirects itself and hands the last status and body to
 * handleCURLResponse. The header list and the body buffer belong to submit and must outlive the
 * transfer, as the handle keeps only pointers to them. Equality, signature and stored form use
 * what describes the request, not connection settings such as base address, token or proxy.
 */
#include "engine/backend/__ZLVApiRequest.h"

#include "engine/backend/__ZLVApiResponse.h"
#include "engine/configuration/ZLVLibraryVersion.h"
#include "engine/core/ZLVChecksums.h"
#include "engine/core/ZLVDeviceInformation.h"
#include "engine/core/ZLVTextFormatting.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <sstream>

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kApiRequestVersionWord = ZLV::versionWord("__ZLVApiRequest", 1);
// Counted in bytes from the start of the body; a page's opening tags are looked for only there.
constexpr size_t kApiRequestHtmlProbeLength = 60;
constexpr std::string_view kApiRequestUtf8ByteOrderMark = "\xEF\xBB\xBF";

// libcurl calls this once for each chunk received, so it appends. Returning a number other than
// size * count would make libcurl abort the transfer with a write error.
size_t apiRequestAppendBody(char* data, size_t size, size_t count, void* target) {
    static_cast<std::string*>(target)->append(data, size * count);
    return size * count;
}

bool apiRequestHasLineBreak(const std::string& value) {
    return value.find_first_of("\r\n") != std::string::npos;
}

// Where a url points: scheme, host and port, lower-cased, the port made explicit.
struct ApiRequestOrigin {
    std::string scheme;
    std::string host;
    std::string port;
    bool operator==(const ApiRequestOrigin&) const = default;
};

// Gives an empty string when the part is absent or can't be read. libcurl allocates the text, so
// it is copied and then released with curl_free.
std::string apiRequestUrlPart(CURLU* url, CURLUPart part, unsigned flags) {
    char* text = nullptr;
    if (curl_url_get(url, part, &text, flags) != CURLUE_OK || text == nullptr) {
        return {};
    }
    std::string value = __ZLVStringHelper::toLower(text);
    curl_free(text);
    return value;
}

ApiRequestOrigin apiRequestOriginOf(const std::string& address) {
    ApiRequestOrigin origin;
    CURLU* url = curl_url();
    if (url != nullptr && curl_url_set(url, CURLUPART_URL, address.c_str(), 0) == CURLUE_OK) {
        origin.scheme = apiRequestUrlPart(url, CURLUPART_SCHEME, 0);
        origin.host = apiRequestUrlPart(url, CURLUPART_HOST, 0);
        origin.port = apiRequestUrlPart(url, CURLUPART_PORT, CURLU_DEFAULT_PORT);
    }
    curl_url_cleanup(url);
    return origin;
}

// Other 2xx codes, such as 202, don't count and take the failure path in handleCURLResponse.
bool apiRequestIsSuccessStatus(__ZLVHttpResponseCode status) {
    return status == __ZLVHttpResponseCode::OK || status == __ZLVHttpResponseCode::Created ||
           status == __ZLVHttpResponseCode::NoContent;
}

} // namespace

__ZLVApiRequest::__ZLVApiRequest() = default;

// _isRelative is worked out from the member, since the parameter has been moved from by then. This
// needs _url to be declared before _isRelative in the class.
__ZLVApiRequest::__ZLVApiRequest(std::string url, __ZLVHttpMethod method, std::string requestData,
                                 __ZLVHttpTaskType taskType)
    : _url(std::move(url)), _method(method), _requestData(std::move(requestData)), _taskType(taskType),
      _isRelative(_url.find("://") == std::string::npos) {}

void __ZLVApiRequest::setStallTimeout(std::chrono::seconds timeout) {
    // At least one second, because libcurl takes a low-speed time of zero as "no check", and a
    // stalled transfer would then never be given up.
    _stallTimeout = std::max(timeout, std::chrono::seconds(1));
}

std::string __ZLVApiRequest::getFullUrl(const std::string& baseUrl) const {
    if (baseUrl.empty() || !_isRelative) {
        return _url;
    }
    std::string full = baseUrl;
    if (full.back() != '/') {
        full += '/';
    }
    full += "api/v8";
    if (_url.empty() || _url.front() != '/') {
        full += '/';
    }
    full += _url;
    const size_t firstQuestionMark = full.find('?');
    if (firstQuestionMark != std::string::npos) {
        // Question marks after the first become '&', so that parameters added with a second '?'
        // still join the query: "list?a=1?b=2" ends as "list?a=1&b=2".
        std::replace(full.begin() + static_cast<std::ptrdiff_t>(firstQuestionMark) + 1, full.end(), '?', '&');
    }
    return full;
}

// Includes the credentials whatever the url is, unlike submit, which decides by the address. The
// caller owns the list and frees it with curl_slist_free_all.
curl_slist* __ZLVApiRequest::prepareHeaders() const {
    return buildHeaders(true);
}

bool __ZLVApiRequest::addressesBackend(const std::string& fullUrl) const {
    return _isRelative || (!_baseUrl.empty() && apiRequestOriginOf(fullUrl) == apiRequestOriginOf(_baseUrl));
}

curl_slist* __ZLVApiRequest::buildHeaders(bool withCredentials) const {
    curl_slist* headers = nullptr;
    const auto append = [&headers](const std::string& header) {
        // On failure curl_slist_append returns null and leaves the list as it was. Keeping the old
        // pointer then loses that one header, not the whole list.
        if (curl_slist* longer = curl_slist_append(headers, header.c_str())) {
            headers = longer;
        }
    };
    // A line break in a value would end the header and start another one of the sender's choosing.
    if (withCredentials && !_deviceIdentifier.empty()) {
        if (apiRequestHasLineBreak(_deviceIdentifier)) {
            ZLV_LOG_ERROR("Device identifier holds a line break, not sending it");
        } else {
            append("deviceIdentifier: " + _deviceIdentifier);
        }
    }
    if (withCredentials && !_jwtToken.empty()) {
        if (apiRequestHasLineBreak(_jwtToken)) {
            ZLV_LOG_ERROR("Access token holds a line break, not sending it");
        } else {
            append("Authorization: Bearer " + _jwtToken);
        }
    }
    if (_taskType == __ZLVHttpTaskType::Data) {
        append("Content-Type: application/json");
    }
    // An unset version leaves the header out rather than sending the placeholder number.
    if (ZLV::getLibraryMajorVersion() != ZLV::kUnset) {
        append("version: " + ZLV::getLibraryVersion());
    }
    append("consumer: mobileSdk");
    append("platform: " + __ZLVStringHelper::toLower(ZLV::getPlatformName()));
    return headers;
}

// Returns a handle that the caller must clean up, or null when none could be made. The headers and
// the body are stored as pointers, so both must live until the last transfer on the handle is
// over; libcurl copies the url.
void* __ZLVApiRequest::setupCURLRequest(const std::string& fullUrl, curl_slist* headers,
                                        std::string* body) const {
    ZLV_LOG_VERBOSE("url=%s", fullUrl.c_str());
    CURL* curl = curl_easy_init();
    if (curl == nullptr) {
        ZLV_LOG_ERROR("Failed to create a transfer handle");
        return nullptr;
    }
    curl_easy_setopt(curl, CURLOPT_URL, fullUrl.c_str());
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, body);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &apiRequestAppendBody);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Z++");
    // Redirects are followed by submit, hop by hop, so that each target is checked before anything is
    // sent there.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals for its timeouts, which matters in a program with several
    // threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
    // Gives up when less than one byte a second arrives for the length of the stall timeout. The
    // transfer as a whole has no limit here, so a long download that keeps moving isn't cut off.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    // curl_easy_setopt is variadic and reads a long for this option, hence the cast.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, static_cast<long>(_stallTimeout.count()));
    // Sets the lowest version accepted; newer ones can still be negotiated.
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    if (!_proxy.empty()) {
        curl_easy_setopt(curl, CURLOPT_PROXY, _proxy.c_str());
    }
    // Put and Delete replace only the verb: the body options below make the transfer a POST, and
    // CUSTOMREQUEST changes the name sent. Get needs nothing, as it is libcurl's default.
    switch (_method) {
    case __ZLVHttpMethod::Put:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "PUT");
        break;
    case __ZLVHttpMethod::Delete:
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "DELETE");
        break;
    case __ZLVHttpMethod::Post:
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        break;
    case __ZLVHttpMethod::Get:
        break;
    }
    if (_method != __ZLVHttpMethod::Get) {
        // The size must be set before the copy is made. Otherwise libcurl would measure the body
        // with strlen and stop at the first zero byte.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(_requestData.size()));
        curl_easy_setopt(curl, CURLOPT_COPYPOSTFIELDS, _requestData.c_str());
    }
    setupTls(curl);
    return curl;
}

void __ZLVApiRequest::setupTls(void* handle) const {
    // Without a path libcurl's own defaults stay in force, and these include checking the
    // certificate and the host name.
    if (_caCertPath.empty()) {
        return;
    }
    CURL* curl = handle;
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_CAINFO, _caCertPath.c_str());
}

std::shared_ptr<__ZLVApiResponse> __ZLVApiRequest::submit() {
    // Compared as unsigned, so a negative value cast to the enum is turned away too. No transfer
    // is started.
    if (static_cast<uint32_t>(_taskType) > static_cast<uint32_t>(__ZLVHttpTaskType::Download)) {
        return std::make_shared<__ZLVApiResponse>("Unknown task type.", "", __ZLVHttpResponseCode::Retryable);
    }
    const std::string fullUrl = getFullUrl(_baseUrl);
    ZLV_LOG_VERBOSE("Submitting request to %s (baseUrl=%s, full=%s)", fullUrl.c_str(), _baseUrl.c_str(),
                    fullUrl.c_str());
    // The device identifier and the bearer token go only to the backend's own origin: an absolute
    // address elsewhere (a content server named by the backend's data) gets neither.
    curl_slist* headers = buildHeaders(addressesBackend(fullUrl));
    std::string body;
    CURL* curl = setupCURLRequest(fullUrl, headers, &body);
    if (curl == nullptr) {
        curl_slist_free_all(headers);
        return handleCURLResponse(__ZLVHttpResponseCode::Undefined, CURLE_FAILED_INIT, body, fullUrl);
    }

    // Each redirect is compared with this first origin, not with the previous hop.
    const ApiRequestOrigin start = apiRequestOriginOf(fullUrl);
    std::string currentUrl = fullUrl;
    long status = 0;
    CURLcode result = curl_easy_perform(curl);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // Each turn handles one redirect answer. Leaving with result still CURLE_OK passes the 3xx
    // status on to the response; leaving with an error code set reports a failed transfer instead.
    for (int redirects = 0; result == CURLE_OK && status >= 300 && status < 400; ++redirects) {
        char* location = nullptr;
        // A 3xx answer without a target, such as 304, ends here and keeps its status.
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) != CURLE_OK || location == nullptr) {
            break;
        }
        // Copied, because the text belongs to the handle, which is about to be used again.
        const std::string target = location;
        // Up to kMaxRedirects targets are fetched; one more redirect is an error, which
        // handleCURLResponse reports as retryable.
        if (redirects == kMaxRedirects) {
            result = CURLE_TOO_MANY_REDIRECTS;
            break;
        }
        const ApiRequestOrigin next = apiRequestOriginOf(target);
        // https is accepted from anywhere, http only when the request itself began with http. The
        // error set here becomes BadRequest, so it isn't reported as worth a retry.
        if (next.scheme != "https" && !(next.scheme == "http" && start.scheme == "http")) {
            ZLV_LOG_WARNING("Not following the redirect from %s: only https targets are allowed",
                            currentUrl.c_str());
            result = CURLE_UNSUPPORTED_PROTOCOL;
            break;
        }
        const bool leavesOrigin = !(next == start);
        if (leavesOrigin && _method != __ZLVHttpMethod::Get) {
            // The body goes only where the request was addressed.
            ZLV_LOG_WARNING("Not following the redirect from %s to another host with the request's body",
                            currentUrl.c_str());
            break;
        }
        if (leavesOrigin) {
            // The device identifier and the bearer token go only where the request was addressed.
            curl_slist* withoutToken = buildHeaders(false);
            // The new list is set before the old one is freed, or the handle would point to
            // released memory. The headers aren't put back later, even if a further redirect
            // returns to the first origin.
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, withoutToken);
            curl_slist_free_all(headers);
            headers = withoutToken;
        }
        ZLV_LOG_VERBOSE("Following redirect (%ld) to %s", status, target.c_str());
        currentUrl = target;
        // The callback appends, so without this the redirect's own body would stand in front of
        // the next answer.
        body.clear();
        status = 0;
        curl_easy_setopt(curl, CURLOPT_URL, currentUrl.c_str());
        result = curl_easy_perform(curl);
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    }

    auto response = handleCURLResponse(static_cast<__ZLVHttpResponseCode>(status), result, body, fullUrl,
                                       _isConfidential);
    // The handle goes first, since it still refers to the header list.
    curl_easy_cleanup(curl);
    curl_slist_free_all(headers);
    return response;
}

// Checks in a fixed order: transfer error, HTML page, success, then failure with or without a
// readable message. The status means something only when curlCode is CURLE_OK.
std::shared_ptr<__ZLVApiResponse> __ZLVApiRequest::handleCURLResponse(__ZLVHttpResponseCode status,
                                                                      int curlCode, const std::string& body,
                                                                      const std::string& fullUrl,
                                                                      bool isConfidential) {
    using Code = __ZLVHttpResponseCode;
    if (curlCode != CURLE_OK) {
        const char* text = curl_easy_strerror(static_cast<CURLcode>(curlCode));
        ZLV_LOG_WARNING("curl_easy_perform() failed: %s (%d)", text, curlCode);
        const std::string detail = std::string("curl_easy_perform() failed: ") + text;
        // Errors that lie in the request itself become BadRequest, as repeating it would fail the
        // same way. Connection and TLS trouble and the codes not listed become Retryable.
        switch (curlCode) {
        case CURLE_UNSUPPORTED_PROTOCOL:
        case CURLE_URL_MALFORMAT:
        case CURLE_NOT_BUILT_IN:
        case CURLE_REMOTE_ACCESS_DENIED:
        case CURLE_HTTP_POST_ERROR:
            return std::make_shared<__ZLVApiResponse>("Request Error", detail, Code::BadRequest);
        case CURLE_COULDNT_RESOLVE_HOST:
            return std::make_shared<__ZLVApiResponse>("Couldn't resolve host", detail, Code::Retryable);
        case CURLE_COULDNT_CONNECT:
        case CURLE_OPERATION_TIMEDOUT:
            return std::make_shared<__ZLVApiResponse>("Failed to connect", detail, Code::Retryable);
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSH:
        case CURLE_SSL_ISSUER_ERROR:
        case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
            ZLV_LOG_WARNING(
                "Request to %s failed due to SSL error. Certificate may be expired, invalid or not in "
                "the certificate list (cacert.pem)",
                fullUrl.c_str());
            return std::make_shared<__ZLVApiResponse>("Failed to connect due to SSL error", detail,
                                                      Code::Retryable);
        default:
            return std::make_shared<__ZLVApiResponse>("Request Error", detail, Code::Retryable);
        }
    }

    // Only the UTF-8 byte-order mark is dropped: JSON is UTF-8, and any other leading bytes are content.
    const std::string payload = body.starts_with(kApiRequestUtf8ByteOrderMark)
                                    ? body.substr(kApiRequestUtf8ByteOrderMark.size())
                                    : body;

    // Comes before the success check, so that a login page answered with 200 isn't handed on as
    // data. A page with a failure status keeps that status.
    const std::string probe =
        __ZLVStringHelper::toLower(std::string_view(body).substr(0, kApiRequestHtmlProbeLength));
    if (probe.find("<html") != std::string::npos || probe.find("doctype html") != std::string::npos) {
        // A page where JSON was expected comes from something between us and the backend (a captive
        // portal, a proxy's error page): worth trying again later, never a success.
        return std::make_shared<__ZLVApiResponse>("Unexpected HTML response", "<HTML>",
                                                  apiRequestIsSuccessStatus(status) ? Code::Retryable
                                                                                    : status);
    }

    if (apiRequestIsSuccessStatus(status)) {
        return std::make_shared<__ZLVApiResponse>(payload, status);
    }

    // The flag is separate from the text because an error may carry an empty message, which still
    // counts as found.
    std::string message;
    bool hasMessage = false;
    try {
        // Expects {"error":{"message":"Bad key"}}, which gives "Request failed:Bad key". Invalid
        // JSON, a missing key or a message that isn't a string throws and ends in the general text
        // below.
        message = nlohmann::json::parse(payload).at("error").at("message").get<std::string>();
        hasMessage = true;
    } catch (...) {
        hasMessage = false;
    }
    if (hasMessage) {
        ZLV_LOG_WARNING("Request to %s failed: %s", fullUrl.c_str(), message.c_str());
        return std::make_shared<__ZLVApiResponse>("Request failed:" + message, payload, status);
    }
    if (isConfidential) {
        ZLV_LOG_WARNING("Failed to parse JSON from non 200 response: data:`(%zu bytes, not shown)`",
                        body.size());
    } else {
        ZLV_LOG_WARNING("Failed to parse JSON from non 200 response: data:`%s`", body.c_str());
    }
    return std::make_shared<__ZLVApiResponse>("Request failed", payload, status);
}

// Covers the url and the body only: method and task type, which operator== compares, don't change
// it.
uint64_t __ZLVApiRequest::signature() const {
    return ZLV::crc64Variant(_url + _requestData);
}

// Base address, token, proxy and timeouts are left out, so the same request prepared for two
// backends compares equal.
bool __ZLVApiRequest::operator==(const __ZLVApiRequest& other) const {
    return _method == other._method && _taskType == other._taskType && _url == other._url &&
           _requestData == other._requestData && _isRelative == other._isRelative;
}

std::string __ZLVApiRequest::toString() const {
    std::ostringstream text;
    ZLV::beginToString(text, __PRETTY_FUNCTION__);
    ZLV::printField(text, __ZLVHttpMethodToString(_method), "_method", true);
    ZLV::printField(text, __ZLVHttpTaskTypeToString(_taskType), "_taskType", true);
    ZLV::printField(text, _isRelative, "_isRelative", true);
    ZLV::printField(text, _url, "_url", true);
    // The body may hold credentials or personal data: its length says enough in a log line.
    text << "requestData=(" << _requestData.size() << " bytes)}";
    return text.str();
}

// One chain serves both writing and reading, so the order of the fields is part of the stored
// form. Only these five are stored: base address, token, proxy and certificate path have to be set
// again on a request that was read back.
bool __ZLVApiRequest::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kApiRequestVersionWord);
    return record.begin() && record.field("_method", _method) && record.field("_taskType", _taskType) &&
           record.field("_isRelative", _isRelative) && record.field("_url", _url) &&
           record.field("_requestData", _requestData) && record.end();
}
