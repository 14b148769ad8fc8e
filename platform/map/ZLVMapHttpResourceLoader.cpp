/*
 * Fetches one address with a blocking libcurl transfer and returns either the body or a failure
 * message. The address is checked first, then a handle is set up whose write callback gathers the
 * reply in a body object on the caller's stack. After the transfer the size cap, the transfer
 * result and the HTTP status are examined in that order.
 */
#include "platform/map/ZLVMapHttpResourceLoader.h"

#include "engine/backend/ZLVBackendAddress.h"

#include <curl/curl.h>

#include <cmath>
#include <memory>
#include <mutex>

namespace {

struct HttpLoaderBody {
    std::string data;
    size_t maximumBytes = 0;
    // Tells fetch that the callback stopped the transfer itself, which libcurl reports only as a
    // general write error.
    bool tooLarge = false;
};

size_t httpLoaderAppend(char* bytes, size_t size, size_t count, void* context) {
    auto* body = static_cast<HttpLoaderBody*>(context);
    const size_t length = size * count;
    // Tested before appending, so the data never exceeds the cap. With a cap of 10 and 8 bytes
    // held, 2 more fit and 3 stop the transfer.
    if (body->data.size() + length > body->maximumBytes) {
        body->tooLarge = true;
        return 0; // stops the transfer
    }
    body->data.append(bytes, length);
    return length;
}

// The address without its query or fragment, for messages.
std::string httpLoaderShown(const std::string& address) {
    // With neither character present the search gives npos and the whole address is kept.
    return address.substr(0, address.find_first_of("?#"));
}

// Frees the handle on every return path of fetch.
struct HttpLoaderHandleDeleter {
    void operator()(CURL* handle) const { curl_easy_cleanup(handle); }
};

} // namespace

ZLVMapResourceLoader::Result ZLVMapHttpResourceLoader::fetch(const std::string& address) {
    const std::string shown = httpLoaderShown(address);
    if (!ZLV::isAllowedBackendAddress(address)) {
        return {false, {}, "refused address " + shown + ": only https, or http to this machine"};
    }
    static std::once_flag once;
    // Global set-up runs once, even when several threads make their first fetch together.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_ALL); });
    std::unique_ptr<CURL, HttpLoaderHandleDeleter> handle(curl_easy_init());
    if (!handle) {
        return {false, {}, "no transfer handle for " + shown};
    }
    CURL* curl = handle.get();
    HttpLoaderBody body;
    body.maximumBytes = _options.maximumBytes;
    curl_easy_setopt(curl, CURLOPT_URL, address.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // A 3xx reply therefore arrives as a normal answer and fails the status test below.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    // Rounded up because libcurl takes 0 as no time limit: 0.0004 seconds becomes 1 ms, not 0.
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS,
                     static_cast<long>(std::ceil(_options.timeoutSeconds * 1000.0)));
    // Refuses early when the server announces its size; the callback covers replies that do not.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(_options.maximumBytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &httpLoaderAppend);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &body);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2));
    curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Z++ map");
    if (!_options.caCertificatePath.empty()) {
        curl_easy_setopt(curl, CURLOPT_CAINFO, _options.caCertificatePath.c_str());
    }
    const CURLcode code = curl_easy_perform(curl);
    // Comes before the general error test, which would otherwise report the callback's stop as a
    // write error.
    if (body.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
        return {false, {}, shown + " is larger than " + std::to_string(_options.maximumBytes) + " bytes"};
    }
    if (code != CURLE_OK) {
        return {false, {}, shown + ": " + curl_easy_strerror(code)};
    }
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    // libcurl counts a 404 as a successful transfer here, so the status needs its own test.
    if (status < 200 || status > 299) {
        return {false, {}, shown + " answered " + std::to_string(status)};
    }
    return {true, std::move(body.data), {}};
}
