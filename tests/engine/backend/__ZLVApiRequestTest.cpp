/*
 * Follows an API request from its construction to the response it turns into. Most of the early
 * tests need no server: they call the url, header, response mapping and storage methods directly
 * and compare exact texts or bytes. The later ones set a base address, call submit against servers
 * on loopback, and check both the response and what the server recorded. Routes have to be
 * registered before the request is submitted. The device texts and the log level are shared by the
 * whole process, so small scope objects set them and put them back.
 */
#include "engine/backend/__ZLVApiRequest.h"

#include "engine/backend/__ZLVApiResponse.h"
#include "engine/configuration/ZLVLibraryVersion.h"
#include "engine/core/ZLVChecksums.h"
#include "engine/core/ZLVDeviceInformation.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVLogger.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/RawHttpListener.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>

namespace {

using Code = __ZLVHttpResponseCode;
using Method = __ZLVHttpMethod;
using TaskType = __ZLVHttpTaskType;

// Gives the header lines in the order in which they would be sent. The curl list belongs to the
// caller, so it is freed here.
std::vector<std::string> headerTexts(const __ZLVApiRequest& request) {
    curl_slist* headers = request.prepareHeaders();
    std::vector<std::string> texts;
    for (curl_slist* item = headers; item != nullptr; item = item->next) {
        // Copies the text, because the list's own characters are gone after the free below.
        texts.emplace_back(item->data);
    }
    curl_slist_free_all(headers);
    return texts;
}

// Device texts are process-wide: each test that reads them sets them, and they are put back after.
class DeviceTexts {
public:
    DeviceTexts(const std::string& platform, const std::string& version) {
        ZLV::setPlatformName(platform);
        ZLV::setLibraryVersion(version);
    }
    ~DeviceTexts() {
        // Fixed texts are put back, not the ones found at construction, so these objects are not
        // meant to be nested.
        ZLV::setPlatformName("Unknown");
        ZLV::setLibraryVersion("");
    }
};

// Lowers the log threshold to verbose for the length of a scope, so that even the most detailed
// messages reach a log capture.
class VerboseLog {
public:
    // The old level is read in the initializer list, before the body changes it; the destructor
    // needs that value.
    VerboseLog() : _level(__ZLVLogger::minimumLevel()) {
        __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    }
    ~VerboseLog() { __ZLVLogger::setMinimumLevel(_level); }

private:
    int _level;
};

// ---- The enumerations' texts ----

TEST(ApiRequestTest, MethodAndTaskTypeTexts) {
    // These texts are for people, as in toString; on the wire the methods are upper case, such as
    // GET.
    EXPECT_EQ(__ZLVHttpMethodToString(Method::Get), "Get");
    EXPECT_EQ(__ZLVHttpMethodToString(Method::Post), "Post");
    EXPECT_EQ(__ZLVHttpMethodToString(Method::Delete), "Delete");
    EXPECT_EQ(__ZLVHttpMethodToString(Method::Put), "Put");
    // Values just outside the enumeration on both sides get a text as well instead of failing.
    EXPECT_EQ(__ZLVHttpMethodToString(static_cast<Method>(4)), "N/A");
    EXPECT_EQ(__ZLVHttpMethodToString(static_cast<Method>(-1)), "N/A");
    EXPECT_EQ(__ZLVHttpTaskTypeToString(TaskType::Data), "Data");
    EXPECT_EQ(__ZLVHttpTaskTypeToString(TaskType::Download), "Download");
    EXPECT_EQ(__ZLVHttpTaskTypeToString(static_cast<TaskType>(2)), "N/A");
}

// ---- The url rule ----

TEST(ApiRequestTest, FullUrlJoinsBaseAndRelativePathOnce) {
    struct Case {
        std::string url;
        std::string base;
        std::string full;
        bool relative;
    };
    // With a base, \"/items?a=1?b=2?c=3\" gets the /api/v8 prefix, keeps its first question mark
    // and has the later ones turned into ampersands. One slash joins the parts, whether the base,
    // the path, both or neither brings it. With an empty base the url comes back untouched, and it
    // still counts as relative.
    const Case cases[] = {
        {"/positions", "https://b.example/", "https://b.example/api/v8/positions", true},
        {"positions", "https://b.example", "https://b.example/api/v8/positions", true},
        {"/positions", "https://b.example", "https://b.example/api/v8/positions", true},
        {"", "https://b.example", "https://b.example/api/v8/", true},
        {"", "https://b.example/", "https://b.example/api/v8/", true},
        {"/items?a=1?b=2", "https://b.example", "https://b.example/api/v8/items?a=1&b=2", true},
        {"/items?a=1?b=2?c=3", "https://b.example", "https://b.example/api/v8/items?a=1&b=2&c=3", true},
        {"/items?a=1", "", "/items?a=1", true},
        {"/items?a=1?b=2", "", "/items?a=1?b=2", true},
        // Absolute addresses go out unchanged, question marks included.
        {"https://cdn.example/f?a=1?b=2", "https://b.example", "https://cdn.example/f?a=1?b=2", false},
        {"x://y", "https://b.example", "x://y", false},
    };
    for (const Case& c : cases) {
        const __ZLVApiRequest request(c.url, Method::Get, "", TaskType::Data);
        EXPECT_EQ(request.isRelative(), c.relative) << c.url;
        EXPECT_EQ(request.getFullUrl(c.base), c.full) << c.url << " on " << c.base;
    }
}

// ---- Headers ----

TEST(ApiRequestTest, HeadersInTheirFixedOrder) {
    // Written in mixed case on purpose: the platform header is expected in lower case.
    DeviceTexts device("LiNuX", "8.4.0");
    __ZLVApiRequest data("/x", Method::Post, "{}", TaskType::Data);
    // Without a device identifier and a token their headers are left out, not sent empty.
    EXPECT_EQ(headerTexts(data), (std::vector<std::string>{"Content-Type: application/json", "version: 8.4.0",
                                                           "consumer: mobileSdk", "platform: linux"}));
    data.setDeviceIdentifier("device-1");
    data.setJwtToken("token.abc");
    // The two optional headers go in front of the fixed ones, whatever the order of the setters.
    EXPECT_EQ(headerTexts(data),
              (std::vector<std::string>{"deviceIdentifier: device-1", "Authorization: Bearer token.abc",
                                        "Content-Type: application/json", "version: 8.4.0",
                                        "consumer: mobileSdk", "platform: linux"}));

    __ZLVApiRequest download("/zip", Method::Get, "", TaskType::Download);
    // A download has no Content-Type header; the rest keeps its order.
    EXPECT_EQ(headerTexts(download),
              (std::vector<std::string>{"version: 8.4.0", "consumer: mobileSdk", "platform: linux"}));

    // No version header while the library version has no major number.
    ZLV::setLibraryVersion("unknown");
    // The same request now gives a shorter list, so the version is read each time the headers are
    // prepared and not when the request is made.
    EXPECT_EQ(headerTexts(download), (std::vector<std::string>{"consumer: mobileSdk", "platform: linux"}));
}

// A line break inside a value would end the header and start another one. Such a header is dropped
// whole, not shortened or escaped.
TEST(ApiRequestTest, ValuesWithLineBreaksAreNotSent) {
    DeviceTexts device("linux", "");
    __ZLVApiRequest request("/x", Method::Get, "", TaskType::Download);
    request.setDeviceIdentifier("d\r\nX-Injected: 1");
    request.setJwtToken("t\nX-Other: 2");
    // Only the two fixed headers are left: the empty library version gives no version header
    // either.
    EXPECT_EQ(headerTexts(request), (std::vector<std::string>{"consumer: mobileSdk", "platform: linux"}));
}

// ---- Response mapping ----

TEST(ApiRequestTest, TransportFailuresMapToCodesAndTexts) {
    struct Case {
        CURLcode result;
        const char* error;
        Code code;
    };
    // Failures that lie in the request itself, such as a malformed url, become BadRequest. Those
    // that may pass, such as a timeout or a refused connection, become Retryable. The text is
    // chosen apart from the code, so \"Request Error\" occurs with both.
    const Case cases[] = {
        {CURLE_UNSUPPORTED_PROTOCOL, "Request Error", Code::BadRequest},
        {CURLE_URL_MALFORMAT, "Request Error", Code::BadRequest},
        {CURLE_NOT_BUILT_IN, "Request Error", Code::BadRequest},
        {CURLE_REMOTE_ACCESS_DENIED, "Request Error", Code::BadRequest},
        {CURLE_HTTP_POST_ERROR, "Request Error", Code::BadRequest},
        {CURLE_COULDNT_RESOLVE_HOST, "Couldn't resolve host", Code::Retryable},
        {CURLE_COULDNT_CONNECT, "Failed to connect", Code::Retryable},
        {CURLE_OPERATION_TIMEDOUT, "Failed to connect", Code::Retryable},
        {CURLE_SSL_CONNECT_ERROR, "Failed to connect due to SSL error", Code::Retryable},
        {CURLE_SSL_CERTPROBLEM, "Failed to connect due to SSL error", Code::Retryable},
        {CURLE_PEER_FAILED_VERIFICATION, "Failed to connect due to SSL error", Code::Retryable},
        {CURLE_SSH, "Failed to connect due to SSL error", Code::Retryable},
        {CURLE_SSL_ISSUER_ERROR, "Failed to connect due to SSL error", Code::Retryable},
        {CURLE_SSL_PINNEDPUBKEYNOTMATCH, "Failed to connect due to SSL error", Code::Retryable},
        {CURLE_RECV_ERROR, "Request Error", Code::Retryable},
        {CURLE_TOO_MANY_REDIRECTS, "Request Error", Code::Retryable},
    };
    for (const Case& c : cases) {
        LogCapture log;
        // Status OK and a body are passed in although the transfer failed, to show that curl's
        // result is looked at first and the body is discarded.
        const auto response =
            __ZLVApiRequest::handleCURLResponse(Code::OK, c.result, "{\"a\":1}", "https://b/x");
        EXPECT_EQ(response->getCode(), c.code) << c.result;
        EXPECT_EQ(response->getError(), c.error) << c.result;
        EXPECT_EQ(response->getErrorDetail(),
                  std::string("curl_easy_perform() failed: ") + curl_easy_strerror(c.result));
        EXPECT_EQ(response->getBody(), "");
        // The log line also carries curl's number for the error, which the response detail leaves
        // out.
        EXPECT_TRUE(log.contains("curl_easy_perform() failed: " + std::string(curl_easy_strerror(c.result)) +
                                 " (" + std::to_string(c.result) + ")"));
        // Compares two truth values: the certificate hint must be logged for rows whose text
        // mentions SSL and must be absent for the others.
        EXPECT_EQ(log.contains("Request to https://b/x failed due to SSL error. Certificate may be expired, "
                               "invalid or not in the certificate list (cacert.pem)"),
                  std::string(c.error).find("SSL") != std::string::npos);
    }
}

TEST(ApiRequestTest, AnswersMapToSuccessOrErrorForms) {
    const std::string doctype = "<!DOCTYPE HTML><html><body>portal</body></html>";
    // After 60 spaces the tag is too far from the start to be noticed, so this body passes as an
    // ordinary answer.
    const std::string lateHtml = std::string(60, ' ') + "<html>";
    struct Case {
        int status;
        std::string body;
        bool success;
        // The expected body in success rows and the expected error text in the others; the loop
        // picks by the success flag.
        std::string bodyOrError;
        std::string detail;
        Code code;
    };
    // Of the statuses here 200, 201 and 204 count as success, while 202 does not. A message is
    // used only when it is a text: with the number 3 the error stays general and the reply goes
    // into the detail. An empty reply leaves the detail equal to the error. A page sent with 502
    // keeps its own status, since that already says the request failed.
    const Case cases[] = {
        {200, "{\"a\":1}", true, "{\"a\":1}", "", Code::OK},
        {201, "", true, "", "", Code::Created},
        {204, "", true, "", "", Code::NoContent},
        // Only the UTF-8 byte-order mark is dropped.
        {200, "\xEF\xBB\xBF{\"a\":1}", true, "{\"a\":1}", "", Code::OK},
        {200, "\xFE\xFF{}", true, "\xFE\xFF{}", "", Code::OK},
        {200, "\xEF\xBB{}", true, "\xEF\xBB{}", "", Code::OK},
        // A page where JSON was expected: retryable when the status claims success.
        {200, doctype, false, "Unexpected HTML response", "<HTML>", Code::Retryable},
        {201, "<HTML>", false, "Unexpected HTML response", "<HTML>", Code::Retryable},
        {502, "<html>bad gateway</html>", false, "Unexpected HTML response", "<HTML>", Code::BadGateway},
        {200, lateHtml, true, lateHtml, "", Code::OK},
        // Other statuses: the backend's message when it gave one.
        {404, "{\"error\":{\"message\":\"Gone away\"}}", false, "Request failed:Gone away",
         "{\"error\":{\"message\":\"Gone away\"}}", Code::NotFound},
        {400, "\xEF\xBB\xBF{\"error\":{\"message\":\"m\"}}", false, "Request failed:m",
         "{\"error\":{\"message\":\"m\"}}", Code::BadRequest},
        {500, "oops", false, "Request failed", "oops", Code::InternalServerError},
        {409, "{\"error\":{\"message\":3}}", false, "Request failed", "{\"error\":{\"message\":3}}",
         Code::Conflict},
        {202, "{}", false, "Request failed", "{}", Code::Accepted},
        {503, "", false, "Request failed", "Request failed", Code::ServiceUnavailable},
        {0, "", false, "Request failed", "Request failed", Code::Undefined},
    };
    for (const Case& c : cases) {
        const auto response =
            __ZLVApiRequest::handleCURLResponse(static_cast<Code>(c.status), CURLE_OK, c.body, "https://b/x");
        // Only a page sent with a success status has its code replaced; in all other rows the
        // status comes through as it was.
        EXPECT_EQ(response->getCode(), c.code) << c.body;
        if (c.success) {
            EXPECT_EQ(response->getBody(), c.bodyOrError) << c.body;
            EXPECT_EQ(response->getError(), "") << c.body;
            EXPECT_EQ(response->getErrorDetail(), "") << c.body;
        } else {
            // In a failure the reply is moved to the detail, so a caller cannot take an error page
            // for data.
            EXPECT_EQ(response->getBody(), "") << c.body;
            EXPECT_EQ(response->getError(), c.bodyOrError) << c.body;
            EXPECT_EQ(response->getErrorDetail(), c.detail) << c.body;
        }
    }
}

TEST(ApiRequestTest, ErrorRepliesAreLoggedUnlessConfidential) {
    LogCapture log;
    __ZLVApiRequest::handleCURLResponse(Code::NotFound, CURLE_OK, "{\"error\":{\"message\":\"Gone away\"}}",
                                        "https://b/x");
    // When the reply holds a message, the log shows that message.
    EXPECT_TRUE(log.contains("Request to https://b/x failed: Gone away"));
    __ZLVApiRequest::handleCURLResponse(Code::InternalServerError, CURLE_OK, "plain text", "https://b/x");
    // A reply that is not JSON is logged as it came, so there is something to diagnose with.
    EXPECT_TRUE(log.contains("Failed to parse JSON from non 200 response: data:`plain text`"));

    // Drops the earlier lines, so that the checks below see only what the confidential reply logs.
    log.clear();
    // The last argument marks the reply as confidential. \"refresh_token=abc\" is 17 bytes long,
    // and that count is all the log may show.
    __ZLVApiRequest::handleCURLResponse(Code::BadRequest, CURLE_OK, "refresh_token=abc", "https://b/x", true);
    EXPECT_FALSE(log.contains("refresh_token"));
    EXPECT_TRUE(log.contains("Failed to parse JSON from non 200 response: data:`(17 bytes, not shown)`"));
}

// ---- Identity: signature, equality, text form, stored form ----

TEST(ApiRequestTest, SignatureIsTheChecksumOfUrlAndBody) {
    // The signature covers the url followed directly by the body. Method and task type do not
    // enter it, so a Post and a Put with the same url and body share one signature and only the
    // equality operator tells them apart.
    const __ZLVApiRequest post("/a", Method::Post, "{\"x\":1}", TaskType::Data);
    const __ZLVApiRequest put("/a", Method::Put, "{\"x\":1}", TaskType::Download);
    const __ZLVApiRequest other("/a", Method::Post, "{\"x\":2}", TaskType::Data);
    EXPECT_EQ(post.signature(), ZLV::crc64Variant("/a{\"x\":1}"));
    EXPECT_EQ(post.signature(), put.signature());
    EXPECT_NE(post.signature(), other.signature());
}

// Url, method, body and task type make up a request's identity. The settings for sending it, such
// as address, token, device, certificates and proxy, may differ between equal requests.
TEST(ApiRequestTest, EqualityComparesIdentityOnly) {
    __ZLVApiRequest a("/a", Method::Post, "b", TaskType::Data);
    __ZLVApiRequest b("/a", Method::Post, "b", TaskType::Data);
    b.setBaseUrl("https://x");
    b.setJwtToken("t");
    b.setDeviceIdentifier("d");
    b.setCaCertPath("/ca.pem");
    b.setProxy("http://p:1");
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == __ZLVApiRequest("/a", Method::Put, "b", TaskType::Data));
    EXPECT_FALSE(a == __ZLVApiRequest("/a", Method::Post, "b", TaskType::Download));
    EXPECT_FALSE(a == __ZLVApiRequest("/b", Method::Post, "b", TaskType::Data));
    EXPECT_FALSE(a == __ZLVApiRequest("/a", Method::Post, "c", TaskType::Data));
}

// The text form may end up in logs, so it gives the body as a count, 26 bytes here, and does not
// mention the token.
TEST(ApiRequestTest, TextFormShowsTheBodyLengthOnly) {
    __ZLVApiRequest request("/auth/token", Method::Post, "{\"client_secret\":\"s3cr3t\"}", TaskType::Data);
    request.setJwtToken("jwt-value");
    EXPECT_EQ(request.toString(),
              "{__ZLVApiRequest: method=Post, taskType=Data, isRelative=1, url=/auth/token, "
              "requestData=(26 bytes)}");
    // An absolute url prints isRelative=0, and a task type outside the enumeration prints N/A
    // instead of its number.
    EXPECT_EQ(
        __ZLVApiRequest("https://x/y", Method::Get, "", static_cast<TaskType>(9)).toString(),
        "{__ZLVApiRequest: method=Get, taskType=N/A, isRelative=0, url=https://x/y, requestData=(0 bytes)}");
}

// Writes the lowest byte first by shifting, so the expected bytes do not depend on the machine's
// own byte order. For example, 12345 in 4 bytes gives 39 30 00 00 in hex. The count must not
// exceed 8, the width of the value.
std::string littleEndian(uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

// A stored text is a 4-byte version word, the length in 8 bytes, then the characters without a
// terminator. \"/positions\" therefore takes 4 + 8 + 10 = 22 bytes.
std::string storedText(const std::string& text) {
    return littleEndian(ZLV::crc32Variant("ZLV") + 3000, 4) + littleEndian(text.size(), 8) + text;
}

TEST(ApiRequestTest, StoredFormFieldByField) {
    __ZLVApiRequest request("/positions", Method::Delete, "{\"id\":7}", TaskType::Download);
    // Set so that the comparison of bytes also proves that the base address is not written.
    request.setBaseUrl("https://not-stored");
    std::stringstream stream;
    ASSERT_TRUE(request.serialization(__ZLVSerializationOperation::Serialize, stream));
    // The layout is the version word, the method (2 for Delete), the task type (1 for Download),
    // one byte for the relative flag, then url and body. That makes 13 + 22 + 20 = 55 bytes.
    // Changing the order or a width makes requests stored earlier unreadable.
    const std::string expected = littleEndian(ZLV::crc32Variant("__ZLVApiRequest") + 1, 4) +
                                 littleEndian(2, 4) + littleEndian(1, 4) + std::string(1, '\x01') +
                                 storedText("/positions") + storedText("{\"id\":7}");
    EXPECT_EQ(stream.str(), expected);

    __ZLVApiRequest read;
    // Taking str() above did not consume the stream, so reading starts at its first byte.
    ASSERT_TRUE(read.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_TRUE(read == request);
    // The flag for relative urls has to survive storage too, or the prefix would be missing here.
    EXPECT_EQ(read.getFullUrl("https://b"), "https://b/api/v8/positions");
    EXPECT_EQ(read.getJwtToken(), "");
}

TEST(ApiRequestTest, StoredFormFailures) {
    LogCapture log;
    __ZLVApiRequest read;
    std::stringstream empty;
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, empty));
    // An empty stream fails without a log line, unlike the damaged ones below.
    EXPECT_TRUE(log.lines().empty());

    // Four bytes are enough to read a version word, but it is not the expected one, so reading
    // stops there.
    std::stringstream wrongWord(littleEndian(12345, 4));
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, wrongWord));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));

    // Everything is valid up to the url, which announces 100 bytes while only the 5 of \"short\"
    // follow.
    std::stringstream shortUrl(littleEndian(ZLV::crc32Variant("__ZLVApiRequest") + 1, 4) +
                               littleEndian(1, 4) + littleEndian(0, 4) + std::string(1, '\x01') +
                               littleEndian(ZLV::crc32Variant("ZLV") + 3000, 4) + littleEndian(100, 8) +
                               "short");
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, shortUrl));
    // The message names the field that could not be read, which tells where in the stream the data
    // ended.
    EXPECT_TRUE(log.contains("Failed to de-serialize _url"));

    // Other operations do nothing and succeed.
    std::stringstream untouched;
    EXPECT_TRUE(read.serialization(static_cast<__ZLVSerializationOperation>(7), untouched));
    EXPECT_EQ(untouched.str(), "");
}

// A task type outside the enumeration is turned into a response by submit itself, without opening
// an exchange.
TEST(ApiRequestTest, UnknownTaskTypeSendsNothing) {
    RawHttpListener listener;
    for (int type : {2, -1}) {
        __ZLVApiRequest request("/x", Method::Get, "", static_cast<TaskType>(type));
        // Points at a live listener, so that a request sent by mistake would be recorded and
        // caught by the last check.
        request.setBaseUrl(listener.baseUrl());
        const auto response = request.submit();
        EXPECT_EQ(response->getCode(), Code::Retryable);
        EXPECT_EQ(response->getError(), "Unknown task type.");
        EXPECT_EQ(response->getErrorDetail(), "Unknown task type.");
    }
    EXPECT_TRUE(listener.requests().empty());
}

// ---- Exchanges with a real server ----

TEST(ApiRequestExchangeTest, ServerSeesTheHeadersInOrder) {
    // Needs the listener that keeps the raw text, since the order of headers is lost once they are
    // looked up by name.
    DeviceTexts device("Linux", "8.4.0");
    RawHttpListener listener;
    __ZLVApiRequest request("/positions", Method::Post, "{\"p\":1}", TaskType::Data);
    request.setBaseUrl(listener.baseUrl());
    request.setDeviceIdentifier("device-1");
    request.setJwtToken("token.abc");
    const auto response = request.submit();
    EXPECT_EQ(response->getCode(), Code::OK);
    EXPECT_EQ(response->getBody(), "{}");
    ASSERT_EQ(listener.requests().size(), 1u);
    const std::string raw = listener.requests().front();
    // The request line ends at the first line break; it shows the method in upper case and the
    // path with its prefix.
    EXPECT_EQ(raw.substr(0, raw.find("\r\n")), "POST /api/v8/positions HTTP/1.1");
    std::vector<std::string> ours;
    for (const std::string& line : RawHttpListener::headerLines(raw)) {
        // Keeps only the headers this code sets, because curl adds some of its own, such as Host.
        // The outer loop follows the received lines, so the order of arrival is preserved.
        for (const char* name : {"deviceIdentifier:", "Authorization:", "Content-Type:", "version:",
                                 "consumer:", "platform:", "User-Agent:"}) {
            // Searching backwards from position 0 can match only at the start of the line, so this
            // is a test for a prefix.
            if (line.rfind(name, 0) == 0) {
                ours.push_back(line);
            }
        }
    }
    // User-Agent is not among the headers from prepareHeaders; it arrives ahead of them.
    EXPECT_EQ(ours,
              (std::vector<std::string>{"User-Agent: Z++", "deviceIdentifier: device-1",
                                        "Authorization: Bearer token.abc", "Content-Type: application/json",
                                        "version: 8.4.0", "consumer: mobileSdk", "platform: linux"}));
    // The body ends the raw text and is 7 bytes long.
    EXPECT_EQ(raw.substr(raw.size() - 7), "{\"p\":1}");
}

TEST(ApiRequestExchangeTest, ClosedPortIsRetryable) {
    __ZLVApiRequest request("/x", Method::Get, "", TaskType::Data);
    // Nothing listens on this port, so the connection is refused and the mapping for a failed
    // connect applies.
    request.setBaseUrl("http://127.0.0.1:" + std::to_string(RawHttpListener::closedPort()));
    const auto response = request.submit();
    EXPECT_EQ(response->getCode(), Code::Retryable);
    EXPECT_EQ(response->getError(), "Failed to connect");
}

// Runs each of its tests over plain http and over https, with the transport as the parameter.
class ApiRequestLoopbackTest : public ::testing::TestWithParam<LoopbackBackend::Transport> {
protected:
    // Takes the request by value, so the address and certificate path are set on a copy and the
    // caller's request stays as it was.
    std::shared_ptr<__ZLVApiResponse> send(__ZLVApiRequest request) {
        request.setBaseUrl(backend.baseUrl());
        request.setCaCertPath(backend.caCertPath());
        return request.submit();
    }

    // GoogleTest makes a new fixture for each test, so the list of recorded requests starts empty
    // every time.
    LoopbackBackend backend{GetParam()};
};

TEST_P(ApiRequestLoopbackTest, PostGetsTheSuccessFormAndTheServerTheRequest) {
    DeviceTexts device("Linux", "8.4.0");
    // The answer is 201 and not 200, which shows that the server's own success status reaches the
    // response.
    backend.respond("POST", "/api/v8/positions", 201, "{\"stored\":true}");
    __ZLVApiRequest request("/positions", Method::Post, "{\"p\":1}", TaskType::Data);
    request.setDeviceIdentifier("device-1");
    request.setJwtToken("token.abc");
    const auto response = send(request);
    EXPECT_EQ(response->getCode(), Code::Created);
    EXPECT_TRUE(response->isSuccessful());
    EXPECT_EQ(response->getBody(), "{\"stored\":true}");
    ASSERT_EQ(backend.requests().size(), 1u);
    // Headers are looked up by name here; their order is covered by the test with the raw
    // listener.
    const auto seen = backend.requests().front();
    EXPECT_EQ(seen.method, "POST");
    EXPECT_EQ(seen.body, "{\"p\":1}");
    EXPECT_EQ(seen.header("deviceIdentifier"), "device-1");
    EXPECT_EQ(seen.header("Authorization"), "Bearer token.abc");
    EXPECT_EQ(seen.header("Content-Type"), "application/json");
    EXPECT_EQ(seen.header("version"), "8.4.0");
    EXPECT_EQ(seen.header("consumer"), "mobileSdk");
    EXPECT_EQ(seen.header("platform"), "linux");
    EXPECT_EQ(seen.header("User-Agent"), "Z++");
}

TEST_P(ApiRequestLoopbackTest, MethodsAndBodies) {
    for (const char* method : {"GET", "PUT", "DELETE"}) {
        backend.respond(method, "/api/v8/items", 200, "{}");
    }
    struct Case {
        Method method;
        const char* seenMethod;
        const char* seenBody;
    };
    // The loop gives every request the same body, and the Get row expects the server to see none:
    // a body is sent with Put and Delete but not with Get.
    const Case cases[] = {
        {Method::Get, "GET", ""},
        {Method::Put, "PUT", "{\"b\":1}"},
        {Method::Delete, "DELETE", "{\"b\":1}"},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(send(__ZLVApiRequest("/items", c.method, "{\"b\":1}", TaskType::Data))->isSuccessful());
        // The server's record grows with each row, so the last entry is the one just sent.
        const auto seen = backend.requests().back();
        EXPECT_EQ(seen.method, c.seenMethod);
        EXPECT_EQ(seen.body, c.seenBody) << c.seenMethod;
    }
}

TEST_P(ApiRequestLoopbackTest, BackendErrorMessage) {
    backend.respond("POST", "/api/v8/gone", 404, "{\"error\":{\"message\":\"Gone away\"}}");
    const auto response = send(__ZLVApiRequest("/gone", Method::Post, "{}", TaskType::Data));
    EXPECT_EQ(response->getCode(), Code::NotFound);
    // The message is joined to the prefix without a space, and the detail keeps the whole reply
    // for callers that need more.
    EXPECT_EQ(response->getError(), "Request failed:Gone away");
    EXPECT_EQ(response->getErrorDetail(), "{\"error\":{\"message\":\"Gone away\"}}");
}

TEST_P(ApiRequestLoopbackTest, HtmlPageWithOkIsRetryable) {
    // The doctype is in lower case here and in upper case in the mapping table; both have to be
    // recognised.
    backend.respond("GET", "/api/v8/page", 200, "<!doctype html><html><body>Sign in</body></html>",
                    "text/html");
    const auto response = send(__ZLVApiRequest("/page", Method::Get, "", TaskType::Data));
    EXPECT_EQ(response->getCode(), Code::Retryable);
    EXPECT_EQ(response->getError(), "Unexpected HTML response");
    // Although the server said 200, the response does not count as successful, so a sign-in page
    // is not handled as data.
    EXPECT_FALSE(response->isSuccessful());
}

TEST_P(ApiRequestLoopbackTest, RelativeUrlKeepsTheFirstQuestionMark) {
    backend.respond("GET", "/api/v8/items", 200, "[]");
    EXPECT_TRUE(send(__ZLVApiRequest("/items?a=1?b=2?c=3", Method::Get, "", TaskType::Data))->isSuccessful());
    ASSERT_EQ(backend.requests().size(), 1u);
    EXPECT_EQ(backend.requests().front().path, "/api/v8/items");
    // The server splits path and query at the one question mark left, so all three parameters
    // arrive separately.
    EXPECT_EQ(backend.requests().front().query, "a=1&b=2&c=3");
}

TEST_P(ApiRequestLoopbackTest, StalledServerIsRetryableWithinTheStallTimeout) {
    backend.stall("GET", "/api/v8/slow");
    __ZLVApiRequest request("/slow", Method::Get, "", TaskType::Data);
    // Shortened to one second so that the test does not have to wait for the default.
    request.setStallTimeout(std::chrono::seconds(1));
    // A steady clock cannot jump when the system time is set, so the measured span is real waiting
    // time.
    const auto started = std::chrono::steady_clock::now();
    const auto response = send(request);
    const auto elapsed = std::chrono::steady_clock::now() - started;
    EXPECT_EQ(response->getCode(), Code::Retryable);
    EXPECT_EQ(response->getError(), "Failed to connect");
    // Far above the one second set, to leave room for a loaded machine, yet low enough to catch a
    // timeout that is not applied.
    EXPECT_LT(elapsed, std::chrono::seconds(10));
}

TEST_P(ApiRequestLoopbackTest, SameHostRedirectKeepsPostAndBody) {
    backend.route("POST", "/api/v8/old", [](const httplib::Request&, httplib::Response& response) {
        // By default curl turns a Post into a Get when it follows a 302, so keeping method and
        // body has to be asked for.
        response.status = 302;
        response.set_header("Location", "/api/v8/new");
    });
    backend.respond("POST", "/api/v8/new", 200, "{\"moved\":1}");
    __ZLVApiRequest request("/old", Method::Post, "{\"p\":2}", TaskType::Data);
    request.setJwtToken("token.abc");
    const auto response = send(request);
    EXPECT_EQ(response->getCode(), Code::OK);
    EXPECT_EQ(response->getBody(), "{\"moved\":1}");
    // The redirected request and the one that followed it are both on record; the checks below
    // look at the second.
    ASSERT_EQ(backend.requests().size(), 2u);
    EXPECT_EQ(backend.requests()[1].method, "POST");
    EXPECT_EQ(backend.requests()[1].body, "{\"p\":2}");
    // The redirect stays on the same server, so the token goes along.
    EXPECT_EQ(backend.requests()[1].header("Authorization"), "Bearer token.abc");
}

TEST_P(ApiRequestLoopbackTest, EndlessRedirectsStop) {
    backend.route("GET", "/api/v8/loop", [](const httplib::Request&, httplib::Response& response) {
        response.status = 302;
        response.set_header("Location", "/api/v8/loop");
    });
    const auto response = send(__ZLVApiRequest("/loop", Method::Get, "", TaskType::Data));
    EXPECT_EQ(response->getCode(), Code::Retryable);
    EXPECT_EQ(response->getError(), "Request Error");
    // The first request plus 25 followed redirects make 26; the next redirect ends the transfer,
    // and the error is mapped to Retryable.
    EXPECT_EQ(backend.requests().size(), 26u);
}

INSTANTIATE_TEST_SUITE_P(Transports, ApiRequestLoopbackTest,
                         ::testing::Values(LoopbackBackend::Transport::Http,
                                           LoopbackBackend::Transport::Https),
                         [](const auto& info) {
                             // Gives the test names a readable ending in place of a number.
                             // GoogleTest needs these endings to be unique and made of letters,
                             // digits or underscores.
                             return info.param == LoopbackBackend::Transport::Https ? "Https" : "Http";
                         });

TEST(ApiRequestTlsTest, UntrustedCertificateFailsAsSslError) {
    LoopbackBackend backend(LoopbackBackend::Transport::Https);
    backend.respond("GET", "/api/v8/x", 200, "{}");
    __ZLVApiRequest request("/x", Method::Get, "", TaskType::Data);
    request.setBaseUrl(backend.baseUrl());
    // This file holds an authority that did not issue the server's certificate, so verification
    // fails during the handshake.
    request.setCaCertPath(backend.writeUntrustedCaFile());
    const auto response = request.submit();
    EXPECT_EQ(response->getCode(), Code::Retryable);
    EXPECT_EQ(response->getError(), "Failed to connect due to SSL error");
    // The handshake comes before any http, so the server must not have seen a request.
    EXPECT_TRUE(backend.requests().empty());
}

TEST(ApiRequestTlsTest, RedirectFromHttpsToHttpIsRefused) {
    LoopbackBackend secure(LoopbackBackend::Transport::Https);
    LoopbackBackend plain(LoopbackBackend::Transport::Http);
    plain.respond("GET", "/api/v8/x", 200, "{}");
    const std::string target = plain.baseUrl() + "/api/v8/x";
    // The lambda holds its own copy of the target, so it does not depend on a variable of the test
    // while the server runs.
    secure.route("GET", "/api/v8/x", [target](const httplib::Request&, httplib::Response& response) {
        response.status = 301;
        response.set_header("Location", target);
    });
    __ZLVApiRequest request("/x", Method::Get, "", TaskType::Data);
    request.setBaseUrl(secure.baseUrl());
    request.setCaCertPath(secure.caCertPath());
    const auto response = request.submit();
    // A redirect to a protocol that is not allowed is reported as a fault of the request, not as
    // something to try again.
    EXPECT_EQ(response->getCode(), Code::BadRequest);
    EXPECT_EQ(response->getError(), "Request Error");
    // The plain server would have answered 200, so an empty record shows that the redirect was not
    // followed.
    EXPECT_TRUE(plain.requests().empty());
}

// Across servers a Get is followed without its credentials, while a Post is not followed at all.
TEST(ApiRequestRedirectTest, AnotherHostGetsNoTokenAndNoBody) {
    LoopbackBackend origin;
    LoopbackBackend elsewhere;
    elsewhere.respond("GET", "/file", 200, "{\"f\":1}");
    // The target would accept the Post as well, so a request that was followed would show up as a
    // success.
    elsewhere.respond("POST", "/file", 200, "{\"f\":1}");
    const std::string target = elsewhere.baseUrl() + "/file";
    for (const char* method : {"GET", "POST"}) {
        origin.route(method, "/api/v8/file", [target](const httplib::Request&, httplib::Response& response) {
            response.status = 302;
            response.set_header("Location", target);
        });
    }

    __ZLVApiRequest get("/file", Method::Get, "", TaskType::Data);
    get.setBaseUrl(origin.baseUrl());
    get.setDeviceIdentifier("device-1");
    get.setJwtToken("token.abc");
    EXPECT_EQ(get.submit()->getBody(), "{\"f\":1}");
    ASSERT_EQ(elsewhere.requests().size(), 1u);
    EXPECT_EQ(elsewhere.requests().front().header("Authorization"), "");
    EXPECT_EQ(elsewhere.requests().front().header("deviceIdentifier"), "");
    // The other headers still arrive, so the two missing above were removed on purpose and not
    // lost with the whole list.
    EXPECT_EQ(elsewhere.requests().front().header("consumer"), "mobileSdk");

    __ZLVApiRequest post("/file", Method::Post, "{\"secret\":1}", TaskType::Data);
    post.setBaseUrl(origin.baseUrl());
    const auto response = post.submit();
    // The 302 itself becomes the response, so the caller learns that the body was not delivered.
    EXPECT_EQ(response->getCode(), Code::Found);
    // Still the one request from the Get above; the Post has added none.
    EXPECT_EQ(elsewhere.requests().size(), 1u);
}

// An absolute url (a content server named in the backend's data) gets the credentials only when it is
// on the base address's origin: same scheme, host and port.
TEST(ApiRequestRedirectTest, CredentialsGoOnlyToTheBaseOrigin) {
    LoopbackBackend base;
    LoopbackBackend other;
    base.respond("GET", "/files/a.json", 200, "{}");
    other.respond("GET", "/files/a.json", 200, "{}");
    const auto send = [&base](const std::string& url) {
        __ZLVApiRequest request(url, Method::Get, "", TaskType::Data);
        // The slash at the end must not matter when the url's origin is compared with that of the
        // base address.
        request.setBaseUrl(base.baseUrl() + "/");
        request.setDeviceIdentifier("device-1");
        request.setJwtToken("token.abc");
        EXPECT_EQ(request.submit()->getCode(), Code::OK) << url;
    };
    // The url is absolute and is sent unchanged, so the origin, and not the form of the url,
    // decides about the credentials.
    send(base.baseUrl() + "/files/a.json");
    send(other.baseUrl() + "/files/a.json");
    ASSERT_EQ(base.requests().size(), 1u);
    EXPECT_EQ(base.requests().front().header("Authorization"), "Bearer token.abc");
    EXPECT_EQ(base.requests().front().header("deviceIdentifier"), "device-1");
    // The request to the other server still goes out and succeeds; it only lacks the token and the
    // device identifier.
    ASSERT_EQ(other.requests().size(), 1u);
    EXPECT_EQ(other.requests().front().header("Authorization"), "");
    EXPECT_EQ(other.requests().front().header("deviceIdentifier"), "");
    EXPECT_EQ(other.requests().front().header("consumer"), "mobileSdk");
}

TEST(ApiRequestLogTest, BodiesTokensAndConfidentialRepliesStayOutOfTheLog) {
    // Without the verbose level the detailed messages would be filtered out, and the checks would
    // say nothing about them.
    VerboseLog verbose;
    LoopbackBackend backend;
    // The reply is an error and not JSON, which is the case where an ordinary request logs the
    // reply in full.
    backend.respond("POST", "/api/v8/auth/token", 400, "access_token=leaked-token", "text/plain");
    LogCapture log;
    __ZLVApiRequest request("/auth/token", Method::Post, "{\"client_secret\":\"s3cr3t\"}", TaskType::Data);
    // Set on the request itself; submit has to carry it through to the handling of the reply.
    request.setConfidential(true);
    request.setBaseUrl(backend.baseUrl());
    request.setJwtToken("bearer-value");
    EXPECT_EQ(request.submit()->getCode(), Code::BadRequest);
    // With no captured lines the loop below would pass without checking anything.
    EXPECT_FALSE(log.lines().empty());
    for (const std::string& line : log.lines()) {
        // Three texts are searched for because they come from different places: the body sent, the
        // reply received and the token in the header.
        EXPECT_EQ(line.find("s3cr3t"), std::string::npos) << line;
        EXPECT_EQ(line.find("leaked-token"), std::string::npos) << line;
        EXPECT_EQ(line.find("bearer-value"), std::string::npos) << line;
    }
}

} // namespace
