// Feeds arbitrary backend replies to the readers of what the backend sends back: access tokens, the
// location-sharing reply and the error message of a failed exchange. Nothing may crash, leak or throw
// out of them; what they accept must hold together, and nothing of a token, a secret or another
// person's position may reach the log or an error text.
//
// The first byte picks the reader (its two low bits) and its options; the rest is the reply's text:
//   0  a token as received; bits 2-4 pick the secret it is checked with
//   1  "<header JSON>\n<payload JSON>", made into a token here and signed (OpenSSL) with the key the
//      secret names; bits 2-4 pick the secret, bit 5 spoils the signature
//   2  a location-sharing reply
//   3  the body of an answer; bits 2-4 pick the status, bit 5 makes the request confidential
#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/backend/__ZLVJwt.h"
#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVLogger.h"
#include "support/TestTokens.h"

#include <curl/curl.h>
#include <nlohmann/json.hpp>
#include <openssl/evp.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int64_t kNowSeconds = 1'700'000'000;

// The readers see a wall clock that never moves, so a token's acceptance depends on its bytes only.
class FixedClock final : public __ZLVClock {
public:
    int64_t systemMicroseconds() const override { return kNowSeconds * 1'000'000; }
    int64_t steadyMicroseconds() const override { return 1'000'000; }
    void waitUntil(std::condition_variable&, std::unique_lock<std::mutex>&, int64_t) const override {}
};

std::vector<std::string> gLogLines;

void collectLine(const char* line) {
    gLogLines.emplace_back(line);
}

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "fuzz_backend_replies: %s\n", what);
    std::abort();
}

// The 32 bytes every usable secret below stands for (but the short one).
const std::string kKey = "zelvor-fuzz-hmac-key-0123456789a";

struct Secret {
    std::string text;
    // The key a token may be signed with; none when the text holds no usable key, and then no token
    // may be accepted with it.
    std::optional<std::string> key;
    // What a careless reading of the text gives: the key the target signs with when there is none.
    std::string signingKey;
};

// Standard or url alphabet, blanks and padding ignored; none for any other byte.
std::optional<std::string> decodeLoosely(const std::string& text) {
    std::string clean;
    for (const char c : text) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f' || c == '=') {
            continue;
        }
        clean.push_back(c == '-' ? '+' : c == '_' ? '/' : c);
    }
    if (clean.size() % 4 == 1) {
        return std::nullopt;
    }
    const size_t padding = (4 - clean.size() % 4) % 4;
    clean.append(padding, '=');
    std::string bytes(clean.size() / 4 * 3 + 1, '\0');
    const int length =
        EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                        reinterpret_cast<const unsigned char*>(clean.data()), static_cast<int>(clean.size()));
    if (length < 0) {
        return std::nullopt;
    }
    bytes.resize(static_cast<size_t>(length) - padding);
    return bytes;
}

const std::vector<Secret>& secrets() {
    static const std::vector<Secret> table = [] {
        const std::string url = TestTokens::base64Url(kKey);
        std::string blanks = url;
        blanks.insert(20, "\n ");
        blanks.insert(4, " ");
        return std::vector<Secret>{
            {"", std::nullopt, kKey},               // signature not checked
            {url, kKey, kKey},                      // base64url without padding
            {TestTokens::base64(kKey), kKey, kKey}, // plain base64 with padding
            {blanks, kKey, kKey},                   // blanks inside
            {"   ", std::nullopt, ""},              // blanks only: no key at all
            {"*not base64*", std::nullopt, ""},     // not base64
            {"Q", std::nullopt, ""},                // too short for a byte: no key either
            {"QQ", std::string("A"), "A"},          // a one-byte key
        };
    }();
    return table;
}

std::string trimmed(const std::string& text) {
    const char* blanks = " \t\n\v\f\r";
    const size_t first = text.find_first_not_of(blanks);
    return first == std::string::npos ? std::string()
                                      : text.substr(first, text.find_last_not_of(blanks) - first + 1);
}

std::vector<std::string> dotParts(const std::string& token) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t dot = token.find('.'); dot != std::string::npos; dot = token.find('.', start)) {
        parts.push_back(trimmed(token.substr(start, dot - start)));
        start = dot + 1;
    }
    parts.push_back(trimmed(token.substr(start)));
    return parts;
}

constexpr size_t kRun = 12;

uint64_t runHash(const char* run) {
    uint64_t hash = 14695981039346656037ULL;
    for (size_t i = 0; i < kRun; ++i) {
        hash = (hash ^ static_cast<unsigned char>(run[i])) * 1099511628211ULL;
    }
    return hash;
}

// The parts of a shown text that could carry a reply's content: all of it, but for a JSON library
// message only its quoted parts. Fixed words that the code searches are left out (here the library's,
// which the readers search for the quote they cut off): the fuzzer learns what is searched and writes
// it into its inputs, where the check would then find it.
std::vector<std::string> contentParts(const std::string& text) {
    const size_t library = text.find("[json.exception.");
    if (library == std::string::npos) {
        return {text};
    }
    std::vector<std::string> parts{text.substr(0, library)};
    for (size_t open = text.find('\'', library); open != std::string::npos;) {
        const size_t close = text.find('\'', open + 1);
        parts.push_back(
            text.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1));
        open = close == std::string::npos ? close : text.find('\'', close + 1);
    }
    return parts;
}

// The readers' own sentences, which carry nothing of a reply: the fuzzer learns them from the binary and
// writes them into replies, where the check would then find them again in the log.
constexpr const char* kFixedTexts[] = {
    "Malformed token, not exactly 3 parts",
    "Unsupported alg, only HS256 is supported",
    "Unsupported typ, only JWT is supported",
    "nbf is in the future",
    "Unusable secret, it holds no key",
    "Signature doesn't match",
    "Expired token",
    "Failed to parse JWT: ",
    "Failed to parse token json:",
    "Failed to parse JSON data of ",
    " bytes: json error ",
    "device Identifier is empty, skipping",
    "Failed to parse JSON from non 200 response: data:`",
    " bytes, not shown)`",
    "Unexpected HTML response",
};

// The pieces of `text` between the fixed sentences: a run of a reply can only be shown within a piece.
std::vector<std::string> piecesBetweenFixedTexts(const std::string& text) {
    std::vector<std::string> pieces{text};
    for (const char* fixed : kFixedTexts) {
        const std::string_view sentence(fixed);
        std::vector<std::string> split;
        for (const std::string& piece : pieces) {
            size_t start = 0;
            for (size_t at = piece.find(sentence); at != std::string::npos;
                 at = piece.find(sentence, start)) {
                split.push_back(piece.substr(start, at - start));
                start = at + sentence.size();
            }
            split.push_back(piece.substr(start));
        }
        pieces = std::move(split);
    }
    return pieces;
}

// No run of 12 bytes of any guarded text may appear in the log or in `error` (shorter runs meet the
// readers' own words, such as key names). The runs are compared by hash: comparing their bytes would
// show the fuzzer the log's words as well.
void expectNotShown(const std::vector<std::string>& guarded, const std::string& error) {
    std::vector<uint64_t> runs;
    for (const std::string& text : guarded) {
        for (size_t at = 0; at + kRun <= text.size(); ++at) {
            runs.push_back(runHash(text.data() + at));
        }
    }
    std::sort(runs.begin(), runs.end());
    std::vector<std::string> shown = contentParts(error);
    for (const std::string& line : gLogLines) {
        // Only the message: the logger's prefix (time, function, level) is searched while it is made.
        const size_t prefix = line.find("] ");
        for (std::string& part : contentParts(prefix == std::string::npos ? line : line.substr(prefix + 2))) {
            shown.push_back(std::move(part));
        }
    }
    for (const std::string& text : shown) {
        // The base64 decoder's own words follow, naming at most the one character it refused.
        if (text.starts_with("Malformed token, failed to decode: ")) {
            continue;
        }
        for (const std::string& piece : piecesBetweenFixedTexts(text)) {
            for (size_t at = 0; at + kRun <= piece.size(); ++at) {
                if (std::binary_search(runs.begin(), runs.end(), runHash(piece.data() + at))) {
                    std::fprintf(stderr, "shown: %s\n", text.c_str());
                    fail("a reply's content was logged or named in an error");
                }
            }
        }
    }
}

void checkToken(const std::string& token, const Secret& secret, const std::optional<std::string>& header,
                std::vector<std::string> guarded) {
    std::string error = "stale";
    nlohmann::json payload;
    try {
        payload = __ZLVJwt::parseJwt(token, error, secret.text);
    } catch (...) {
        fail("parseJwt threw");
    }
    if (payload.is_null() == error.empty()) {
        fail("a token is refused exactly when there is a reason");
    }
    guarded.push_back(token);
    if (secret.text.size() >= 12) {
        guarded.push_back(secret.text);
    }
    for (const std::string& part : dotParts(token)) {
        if (const auto decoded = decodeLoosely(part)) {
            guarded.push_back(*decoded);
        }
    }
    expectNotShown(guarded, error);
    if (payload.is_null()) {
        return;
    }

    const double now = static_cast<double>(kNowSeconds);
    if (!payload.is_object() || !payload.contains("exp") || !payload["exp"].is_number() ||
        now > payload["exp"].get<double>() + __ZLVJwt::kClockToleranceSeconds) {
        fail("accepted a payload without a current numeric exp");
    }
    if (payload.contains("nbf") && (!payload["nbf"].is_number() ||
                                    payload["nbf"].get<double>() - now > __ZLVJwt::kClockToleranceSeconds)) {
        fail("accepted a payload with an nbf that is not a past number");
    }
    if (header) {
        const nlohmann::json fields = nlohmann::json::parse(*header, nullptr, false);
        if (!fields.is_object() || !fields.contains("alg") || fields["alg"] != "HS256" ||
            !fields.contains("typ") || fields["typ"] != "JWT") {
            fail("accepted a header that is not HS256 and JWT");
        }
    }
    if (secret.text.empty()) {
        return;
    }
    // Accepted under a secret: the token's third part is the secret key's tag of the first two.
    if (!secret.key) {
        fail("accepted a token under a secret that holds no key");
    }
    const std::vector<std::string> parts = dotParts(token);
    if (parts.size() != 3) {
        fail("accepted a token that is not three parts");
    }
    std::string carried;
    for (const char c : parts[2]) {
        if (c != '=') {
            carried.push_back(c);
        }
    }
    if (carried != TestTokens::base64Url(TestTokens::hmacSha256(*secret.key, parts[0] + "." + parts[1]))) {
        fail("accepted a signature that the secret does not make");
    }
}

void checkLocations(const std::string& reply) {
    std::vector<__ZLVOnlineLocation> locations;
    try {
        locations = __ZLVNonVersionedRequests::parseOnlineLocations(reply);
    } catch (...) {
        fail("parseOnlineLocations threw");
    }
    for (const auto& location : locations) {
        if (location.getDeviceIdentifier().empty()) {
            fail("read a location without a device identifier");
        }
    }
    expectNotShown({reply}, "");
}

void checkAnswer(uint8_t options, const std::string& body) {
    using Code = __ZLVHttpResponseCode;
    static constexpr int kStatuses[] = {200, 201, 204, 404, 401, 400, 500, 0};
    const auto status = static_cast<Code>(kStatuses[(options >> 2) & 7]);
    const bool confidential = (options >> 5) & 1;
    std::shared_ptr<__ZLVApiResponse> response;
    try {
        response = __ZLVApiRequest::handleCURLResponse(status, CURLE_OK, body, "https://b/x", confidential);
    } catch (...) {
        fail("handleCURLResponse threw");
    }
    if (!response) {
        fail("no response");
    }
    if (response->isSuccessful()) {
        const std::string bom = "\xEF\xBB\xBF";
        const std::string payload = body.starts_with(bom) ? body.substr(bom.size()) : body;
        if (response->getCode() != status || response->getBody() != payload ||
            !response->getError().empty()) {
            fail("a successful answer does not carry its body");
        }
        return;
    }
    const std::string error = response->getError();
    if (!response->getBody().empty() ||
        (error != "Unexpected HTML response" && !error.starts_with("Request failed"))) {
        fail("a failed answer without its error");
    }
    // A confidential reply without a message of its own is not shown.
    if (confidential && error == "Request failed") {
        expectNotShown({body}, "");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    static const FixedClock clock;
    __ZLVClock::install(&clock);
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    __ZLVLogger::setLineSink(&collectLine);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    gLogLines.clear();
    const uint8_t options = data[0];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    const Secret& secret = secrets()[(options >> 2) & 7];
    switch (options & 3) {
    case 0:
        checkToken(text, secret, std::nullopt, {});
        break;
    case 1: {
        const size_t newline = text.find('\n');
        const std::string header = text.substr(0, newline);
        const std::string payload = newline == std::string::npos ? std::string() : text.substr(newline + 1);
        const std::string signedPart = TestTokens::base64Url(header) + "." + TestTokens::base64Url(payload);
        std::string tag = TestTokens::hmacSha256(secret.signingKey, signedPart);
        const bool spoiled = (options >> 5) & 1;
        if (spoiled) {
            tag.back() = static_cast<char>(tag.back() ^ 1);
        }
        const std::string token = signedPart + "." + TestTokens::base64Url(tag);
        // A spoiled tag fails the independent check in checkToken if it is accepted under a secret.
        checkToken(token, secret, header, {header, payload});
        break;
    }
    case 2:
        checkLocations(text);
        break;
    default:
        checkAnswer(options, text);
        break;
    }
    return 0;
}
