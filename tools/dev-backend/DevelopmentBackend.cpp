/*
 * Runs a small local HTTP backend that hands out signed tokens, serves JSON content and map files
 * from disk, counts requests, and keeps each device's last reported position. start() checks the
 * options, makes a new signing key, registers the routes and binds the port; stop() ends serving
 * and drops the server. A client logs in first and sends the token as a bearer header, which
 * authorised() checks on every route except login and the map files. Handlers share the counters
 * and the positions, and touch both only under _mutex. Tokens are not stored: verifyToken()
 * recomputes the signature with the key that issueToken() used.
 */
#include "tools/dev-backend/DevelopmentBackend.h"

#include "tools/dev-backend/DevelopmentHttpServer.h"

#include <botan/auto_rng.h>
#include <botan/base64.h>
#include <botan/mac.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>

namespace {

// Whole seconds since the system clock's epoch, the unit shared by token times and by the receive
// times of positions.
int64_t devBackendNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// The URL-safe base64 alphabet without padding, as the token's three parts need. The bytes FB FF
// give "+/8=" in plain base64 and "-_8" here. verifyToken() undoes these steps for the claims
// before decoding.
std::string devBackendBase64Url(const uint8_t* data, size_t size) {
    std::string text = Botan::base64_encode(data, size);
    std::replace(text.begin(), text.end(), '+', '-');
    std::replace(text.begin(), text.end(), '/', '_');
    text.erase(std::remove(text.begin(), text.end(), '='), text.end());
    return text;
}

std::string devBackendBase64Url(const std::string& text) {
    return devBackendBase64Url(reinterpret_cast<const uint8_t*>(text.data()), text.size());
}

// Compares without an early exit, so that the time taken says nothing about where two secrets differ.
bool devBackendSameSecret(const std::string& a, const std::string& b) {
    // Unequal lengths set a bit at once. Later steps only OR bits in, so "ab" against "abc" stays
    // unequal although the loop sees no differing character.
    unsigned char difference = a.size() == b.size() ? 0 : 1;
    for (size_t i = 0; i < a.size(); ++i) {
        // Past the end of b a zero stands in, which keeps the index within b when a is the longer
        // text.
        difference |= static_cast<unsigned char>(a[i] ^ (i < b.size() ? b[i] : 0));
    }
    return difference == 0;
}

// Gives all refusals one shape, for example {"error":{"message":"Unauthorized"}} with status 401.
// It only fills the response, so the handler must still return afterwards.
void devBackendError(httplib::Response& response, int status, const std::string& message) {
    response.status = status;
    response.set_content(nlohmann::json{{"error", {{"message", message}}}}.dump(), "application/json");
}

// Global content files by the path the engine asks under "/clients/<client>" (or at the top).
const std::map<std::string, std::string>& devBackendClientFiles() {
    // Built once, on first use, and only read afterwards, so handlers can share it. The lookup is
    // exact and the file name comes from the table, not from the request.
    static const std::map<std::string, std::string> files = {
        {"/sites", "sites.json"},
        {"/codecs", "codecs.json"},
        {"/beacons", "beacons.json"},
        {"/configurations/sdk-configurations", "configurations.json"},
        {"/geofences/global", "geofences.json"},
        {"/pois", "pois.json"},
        {"/obstacles", "obstacles.json"},
        {"/graphs", "graphs.json"},
    };
    return files;
}

// A site's content files by the path the engine asks under "/sites/<site>".
const std::map<std::string, std::string>& devBackendSiteFiles() {
    static const std::map<std::string, std::string> files = {
        {"/pois", "pois.json"},           {"/beacons", "beacons.json"},
        {"/obstacles", "obstacles.json"}, {"/configurations/sdk-configurations", "configurations.json"},
        {"/graphs", "graphs.json"},       {"/versions", "versions.json"},
        {"/geofences", "geofences.json"}, {"/codecs", "codecs.json"},
        {"/sites", "sites.json"},         {"/featureTypes", "featureTypes.json"},
    };
    return files;
}

// A POST route and the largest body it takes (bytes); any other request may carry none. The login and
// the reports of one record are small; position and beacon-status uploads are lists that the engine
// batches (a background position upload holds up to 900 entries of some 250 bytes).
struct DevBackendPostRoute {
    const char* pattern;
    size_t bodyLimit;
};

constexpr DevBackendPostRoute kDevBackendLogin{"/api/v8/auth/token", 4 * 1024};
// These routes get the same treatment in start(): a token, a body that parses as JSON, and a
// count. Adding an entry here both registers the route and sets its body limit.
constexpr DevBackendPostRoute kDevBackendReports[] = {
    {"/api/v8/mobile-sdk-analytics", 8 * 1024},
    {"/api/v8/device-permissions/", 8 * 1024},
    {"/api/v8/beacons/all/statuses", 1024 * 1024},
};
// One pattern covers both events of any geofence; the identifier is whatever stands between the
// slashes.
constexpr DevBackendPostRoute kDevBackendGeofenceEvents{R"(/api/v8/geofences/([^/]+)/events/(enter|exit))",
                                                        8 * 1024};
constexpr DevBackendPostRoute kDevBackendPositions{"/api/v8/positions", 1024 * 1024};

// Handed to the server in start(). It matches against the same patterns the POST routes are
// registered with, so a route and its limit cannot drift apart. A POST route missing from this
// list gets a limit of 0.
size_t devBackendBodyLimit(const std::string& method, const std::string& path) {
    // The patterns are compiled once, on the first call, because building a regex for every
    // request would be costly.
    static const std::vector<std::pair<std::regex, size_t>> routes = [] {
        std::vector<DevBackendPostRoute> all = {kDevBackendLogin, kDevBackendGeofenceEvents,
                                                kDevBackendPositions};
        all.insert(all.end(), std::begin(kDevBackendReports), std::end(kDevBackendReports));
        std::vector<std::pair<std::regex, size_t>> compiled;
        for (const DevBackendPostRoute& route : all) {
            compiled.emplace_back(std::regex(route.pattern), route.bodyLimit);
        }
        return compiled;
    }();
    if (method != "POST") {
        return 0;
    }
    for (const auto& [pattern, limit] : routes) {
        // The whole path has to match: "/api/v8/positions" gives 1048576 bytes, while
        // "/api/v8/positions/x" falls through to 0.
        if (std::regex_match(path, pattern)) {
            return limit;
        }
    }
    return 0;
}

} // namespace

// Brings both folders to a form ending in "/", so that file names can simply be appended. Without
// a map folder, the sibling "map" of the content folder is used: "/srv/dev/content" gives
// "/srv/dev/content/" and "/srv/dev/map/". If both are empty they stay empty, and start() refuses
// the empty content folder.
DevelopmentBackend::DevelopmentBackend(Options options) : _options(std::move(options)) {
    if (!_options.contentFolder.empty() && _options.contentFolder.back() != '/') {
        _options.contentFolder += '/';
    }
    if (_options.mapFolder.empty() && !_options.contentFolder.empty()) {
        // The closing slash is cut off first, since the parent of "/srv/dev/content/" would be
        // "/srv/dev/content" itself and the map folder would land inside the content.
        const std::filesystem::path content(
            _options.contentFolder.substr(0, _options.contentFolder.size() - 1));
        _options.mapFolder = (content.parent_path() / "map").string();
    }
    if (!_options.mapFolder.empty() && _options.mapFolder.back() != '/') {
        _options.mapFolder += '/';
    }
}

// The route handlers hold this object's address, so serving has to end before the members go away.
DevelopmentBackend::~DevelopmentBackend() {
    stop();
}

// Returns true at once if a server already exists. On failure it sets the error text and leaves no
// server behind, so a later call can try again.
bool DevelopmentBackend::start(std::string& error) {
    if (_server) {
        return true;
    }
    // Empty credentials must be refused here, because login() reads a missing field as an empty
    // text, which would equal an empty setting.
    if (_options.clientId.empty() || _options.clientSecret.empty()) {
        error = "a client identifier and secret are needed";
        return false;
    }
    if (_options.contentFolder.empty()) {
        error = "a content folder is needed";
        return false;
    }
    Botan::AutoSeeded_RNG random;
    // A new key for every start, so tokens issued before a restart no longer verify.
    _tokenKey = Botan::unlock(random.random_vec(32));

    _server = std::make_unique<DevelopmentHttpServer>(_options.limits, devBackendBodyLimit);
    httplib::Server& server = *_server;
    // Without it a response written in two pieces waits for the client's delayed acknowledgement (40 ms).
    server.set_tcp_nodelay(true);
    server.Post(kDevBackendLogin.pattern,
                [this](const auto& request, auto& response) { login(request, response); });

    server.Get("/api/v8/versions", [this](const auto& request, auto& response) {
        if (authorised(request, response)) {
            serveFile("versions.json", response);
        }
    });
    server.Get("/api/v8/featureTypes", [this](const auto& request, auto& response) {
        if (authorised(request, response)) {
            serveFile("featureTypes.json", response);
        }
    });
    // Site identifiers are digits only, so a path can never leave the content folder.
    server.Get(R"(/api/v8/sites/([0-9]{1,9})(/.+))", [this](const auto& request, auto& response) {
        if (!authorised(request, response)) {
            return;
        }
        // The second match keeps its leading slash, as the table's keys do.
        // "/api/v8/sites/12/pois" looks up "/pois" and serves "12/pois.json" under the content
        // folder.
        const auto file = devBackendSiteFiles().find(request.matches[2].str());
        if (file == devBackendSiteFiles().end()) {
            devBackendError(response, 404, "Unknown content type");
            return;
        }
        serveFile(request.matches[1].str() + "/" + file->second, response);
    });
    server.Get(R"(/api/v8/clients/([^/]+)(/.+))", [this](const auto& request, auto& response) {
        if (!authorised(request, response)) {
            return;
        }
        // A valid token is not enough: the client named in the path must also be the configured
        // one, otherwise the answer is 403.
        if (request.matches[1].str() != _options.clientId) {
            devBackendError(response, 403, "Unknown client");
            return;
        }
        const auto file = devBackendClientFiles().find(request.matches[2].str());
        if (file == devBackendClientFiles().end()) {
            devBackendError(response, 404, "Unknown content type");
            return;
        }
        serveFile(file->second, response);
    });

    // The map needs no token: a map fetches its style and tiles by address alone. Two fixed names, so a
    // path can never leave the map folder.
    server.Get(R"(/map/(style|tiles)\.json)", [this](const auto& request, auto& response) {
        serveMapFile(request.matches[1].str() + ".json", response);
    });

    for (const DevBackendPostRoute& route : kDevBackendReports) {
        // Counted by the endpoint's name, the path without "/api/v8".
        const std::string name = std::string(route.pattern).substr(std::strlen("/api/v8"));
        server.Post(route.pattern,
                    [this, name](const auto& request, auto& response) { report(name, request, response); });
    }
    // Enter and exit events of all geofences share one counter, so the key is fixed and not taken
    // from the path.
    server.Post(kDevBackendGeofenceEvents.pattern, [this](const auto& request, auto& response) {
        report("/geofences/events", request, response);
    });
    server.Post(kDevBackendPositions.pattern,
                [this](const auto& request, auto& response) { postPositions(request, response); });
    server.Get("/api/v8/location-sharing/positions",
               [this](const auto& request, auto& response) { getSharedPositions(request, response); });

    // Port 0 lets the system choose a free port, and the chosen number is kept for baseUrl(). Both
    // branches yield -1 on failure, so one check covers them.
    _port = _options.port == 0 ? server.bind_to_any_port(_options.address)
                               : (server.bind_to_port(_options.address, _options.port) ? _options.port : -1);
    if (_port <= 0) {
        error = "cannot listen on " + _options.address + ":" + std::to_string(_options.port);
        // A server left in place here would make the next start() report success without
        // listening.
        _server.reset();
        return false;
    }
    // The socket listens from the bind on, so connections made before the loop runs wait for it.
    _serving.start(*_server);
    return true;
}

// Does nothing when no server exists, so it may be called repeatedly and again from the
// destructor.
void DevelopmentBackend::stop() {
    if (!_server) {
        return;
    }
    // The serving side was given a reference to the server, so it must stop before the server is
    // destroyed.
    _serving.stop();
    _server.reset();
}

// Needs a successful start() first, because the port is only known after the bind.
std::string DevelopmentBackend::baseUrl() const {
    return "http://" + _options.address + ":" + std::to_string(_port);
}

// Returns a copy made under the lock, so the caller gets figures that belong together while
// handlers go on counting.
DevelopmentBackend::Counters DevelopmentBackend::counters() const {
    std::lock_guard lock(_mutex);
    return _counters;
}

void DevelopmentBackend::login(const httplib::Request& request, httplib::Response& response) {
    // With exceptions turned off, a malformed body becomes a discarded value, which is not an
    // object.
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    // A missing field, a field of another type and a body that is no object all read as empty
    // text, so they end in the same 401 as wrong credentials.
    const auto text = [&body](const char* key) {
        return body.is_object() && body.contains(key) && body[key].is_string() ? body[key].get<std::string>()
                                                                               : std::string();
    };
    const bool accepted = text("grant_type") == "client_credentials" &&
                          devBackendSameSecret(text("client_id"), _options.clientId) &&
                          devBackendSameSecret(text("client_secret"), _options.clientSecret);
    {
        std::lock_guard lock(_mutex);
        ++(accepted ? _counters.logins : _counters.refusedLogins);
    }
    if (!accepted) {
        devBackendError(response, 401, "Invalid client credentials");
        return;
    }
    const nlohmann::json answer = {{"access_token", issueToken(devBackendNow())},
                                   {"token_type", "Bearer"},
                                   {"expires_in", _options.tokenLifetimeSeconds}};
    response.set_content(answer.dump(), "application/json");
}

// Returns true without touching the response. On false the 401 is already written and counted, so
// callers just return. It takes _mutex itself, so it must not be called with the lock held.
bool DevelopmentBackend::authorised(const httplib::Request& request, httplib::Response& response) {
    const std::string header = request.get_header_value("Authorization");
    const std::string prefix = "Bearer ";
    // A header shorter than the prefix, or none at all, compares unequal, so substr() is reached
    // only when the prefix is there. The match is case-sensitive.
    if (header.compare(0, prefix.size(), prefix) == 0 &&
        verifyToken(header.substr(prefix.size()), devBackendNow())) {
        return true;
    }
    {
        std::lock_guard lock(_mutex);
        ++_counters.unauthorised;
    }
    devBackendError(response, 401, "Unauthorized");
    return false;
}

void DevelopmentBackend::serveFile(const std::string& relativePath, httplib::Response& response) {
    servePath(_options.contentFolder + relativePath, response);
}

void DevelopmentBackend::serveMapFile(const std::string& name, httplib::Response& response) {
    servePath(_options.mapFolder + name, response);
}

// Reads the file anew for each request, so edits on disk show up without a restart. Only files
// that could be opened count as content requests, map files included; a 404 is not counted.
void DevelopmentBackend::servePath(const std::string& path, httplib::Response& response) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        devBackendError(response, 404, "No such content");
        return;
    }
    std::ostringstream read;
    read << file.rdbuf();
    std::string text = read.str();
    // Only the file's name is compared, so the global configuration and those of the sites are all
    // treated this way.
    if (std::filesystem::path(path).filename() == "configurations.json") {
        // The map's addresses, on this backend.
        const std::string placeholder = kBackendAddressPlaceholder;
        const std::string address = baseUrl();
        // The search resumes behind the inserted address, so the inserted text is not scanned
        // again.
        for (size_t at = text.find(placeholder); at != std::string::npos;
             at = text.find(placeholder, at + address.size())) {
            text.replace(at, placeholder.size(), address);
        }
    }
    {
        std::lock_guard lock(_mutex);
        ++_counters.contentRequests;
    }
    response.set_content(text, "application/json");
}

// The body only has to parse; its content is not looked at or kept. An empty body or "{" gets 400,
// while "null" is valid JSON and is counted.
void DevelopmentBackend::report(const std::string& endpoint, const httplib::Request& request,
                                httplib::Response& response) {
    if (!authorised(request, response)) {
        return;
    }
    if (nlohmann::json::parse(request.body, nullptr, false).is_discarded()) {
        devBackendError(response, 400, "The body is not JSON");
        return;
    }
    {
        std::lock_guard lock(_mutex);
        ++_counters.reports[endpoint];
    }
    response.set_content("{}", "application/json");
}

// Keeps each device's last position, in the form location sharing hands out.
void DevelopmentBackend::postPositions(const httplib::Request& request, httplib::Response& response) {
    if (!authorised(request, response)) {
        return;
    }
    const nlohmann::json body = nlohmann::json::parse(request.body, nullptr, false);
    if (!body.is_array()) {
        devBackendError(response, 400, "The body is not a JSON array");
        return;
    }
    // Held for the whole batch, so a concurrent reader sees either none or all of its positions.
    std::lock_guard lock(_mutex);
    // Counts uploads, not entries: a list of 900 positions adds one, and so does an empty list.
    ++_counters.reports["/positions"];
    for (const auto& entry : body) {
        // An entry without a usable device identifier is skipped, and the rest of the batch is
        // still stored.
        if (!entry.is_object() || !entry.contains("deviceIdentifier") ||
            !entry["deviceIdentifier"].is_string()) {
            continue;
        }
        nlohmann::json shared = {{"deviceIdentifier", entry["deviceIdentifier"]}};
        if (entry.contains("timestampUtcEpochSeconds") && entry["timestampUtcEpochSeconds"].is_number()) {
            // Read as a double so that whole and fractional numbers both work; the fraction is cut
            // off, so 1700000000.9 becomes 1700000000.
            shared["timestamp"] = static_cast<int32_t>(entry["timestampUtcEpochSeconds"].get<double>());
        }
        if (entry.contains("rotationDegrees") && entry["rotationDegrees"].is_number()) {
            shared["rotation"] = entry["rotationDegrees"];
        }
        const auto geometry = entry.find("geometry");
        // Both elements must be numbers, which leaves out nested coordinates such as those of a
        // polygon. The entry is then stored without a place.
        if (geometry != entry.end() && geometry->is_object() && geometry->contains("coordinates") &&
            (*geometry)["coordinates"].is_array() && (*geometry)["coordinates"].size() >= 2 &&
            (*geometry)["coordinates"][0].is_number() && (*geometry)["coordinates"][1].is_number()) {
            // Longitude comes first in the array, as in GeoJSON.
            shared["lon"] = (*geometry)["coordinates"][0];
            shared["lat"] = (*geometry)["coordinates"][1];
        }
        const auto properties = entry.find("properties");
        if (properties != entry.end() && properties->is_object()) {
            // Each pair gives the short name in the upload and the long name handed out. Missing
            // or non-numeric values are left out.
            for (const auto& [from, to] :
                 {std::pair{"lvl", "level"}, std::pair{"sid", "siteInternalIdentifier"},
                  std::pair{"bid", "buildingInternalIdentifier"}}) {
                if (properties->contains(from) && (*properties)[from].is_number()) {
                    shared[to] = (*properties)[from];
                }
            }
        }
        // Replaces the device's earlier entry completely, so fields absent now are not carried
        // over. If a device occurs twice in a batch, the later entry in the list wins, whatever
        // its timestamp. The receive time is this backend's clock, not the device's.
        _positions[entry["deviceIdentifier"].get<std::string>()] = {shared.dump(), devBackendNow()};
    }
    response.set_content("{}", "application/json");
}

void DevelopmentBackend::getSharedPositions(const httplib::Request& request, httplib::Response& response) {
    if (!authorised(request, response)) {
        return;
    }
    // One hour when the request names no period.
    int64_t lastSeconds = 3600;
    if (request.has_param("lastNSeconds")) {
        const std::string value = request.get_param_value("lastNSeconds");
        // Only digits pass, so a sign or a fraction gets 400. At most nine digits keep std::stoll
        // within range, so it cannot throw here.
        if (value.empty() || value.size() > 9 || value.find_first_not_of("0123456789") != std::string::npos) {
            devBackendError(response, 400, "lastNSeconds must be a count of seconds");
            return;
        }
        lastSeconds = std::stoll(value);
    }
    const int64_t since = devBackendNow() - lastSeconds;
    nlohmann::json entries = nlohmann::json::array();
    {
        std::lock_guard lock(_mutex);
        for (const auto& [device, position] : _positions) {
            // The bound is inclusive: at 10000 with lastNSeconds=60, a position received at 9940
            // is listed and one from 9939 is not.
            if (position.receivedAt >= since) {
                // Positions are stored as text, so each is parsed again to become an object in the
                // list and not a quoted string.
                entries.push_back(nlohmann::json::parse(position.body));
            }
        }
    }
    response.set_content(nlohmann::json{{"body", entries}}.dump(), "application/json");
}

// Builds header.claims.signature, the compact JWT form. With now at 1000 and a lifetime of 3600
// seconds, "exp" becomes 4600.
std::string DevelopmentBackend::issueToken(int64_t now) const {
    const std::string header = devBackendBase64Url(R"({"alg":"HS256","typ":"JWT"})");
    const std::string claims = devBackendBase64Url(nlohmann::json{
        {"sub", _options.clientId},
        {"iat", now},
        {"exp", now + _options.tokenLifetimeSeconds}}.dump());
    auto mac = Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-256)");
    mac->set_key(_tokenKey);
    // The signature covers the encoded text including the dot, and verifyToken() must feed exactly
    // the same characters.
    mac->update(header + "." + claims);
    const auto signature = mac->final();
    return header + "." + claims + "." + devBackendBase64Url(signature.data(), signature.size());
}

// Checks the signature before decoding the claims, so only claims signed with the current key are
// parsed. The header's algorithm field is not read; the check is HMAC with SHA-256 in every case.
bool DevelopmentBackend::verifyToken(const std::string& token, int64_t now) const {
    const auto firstDot = token.find('.');
    const auto secondDot = token.rfind('.');
    // No dot at all, or a single one found from both ends, means that a part is missing.
    if (firstDot == std::string::npos || secondDot == firstDot) {
        return false;
    }
    auto mac = Botan::MessageAuthenticationCode::create_or_throw("HMAC(SHA-256)");
    mac->set_key(_tokenKey);
    mac->update(token.substr(0, secondDot));
    const auto expected = mac->final();
    // The expected signature is encoded for the comparison, so the token's own signature never has
    // to be decoded.
    if (!devBackendSameSecret(devBackendBase64Url(expected.data(), expected.size()),
                              token.substr(secondDot + 1))) {
        return false;
    }
    std::string claimsText = token.substr(firstDot + 1, secondDot - firstDot - 1);
    std::replace(claimsText.begin(), claimsText.end(), '-', '+');
    std::replace(claimsText.begin(), claimsText.end(), '_', '/');
    // Restores the padding that encoding removed: 10 characters get two "=", while 12 get none,
    // thanks to the outer remainder.
    claimsText.append((4 - claimsText.size() % 4) % 4, '=');
    try {
        const auto decoded = Botan::base64_decode(claimsText);
        const nlohmann::json claims = nlohmann::json::parse(decoded.begin(), decoded.end(), nullptr, false);
        // The expiry second itself is already too late: with "exp" at 4600 a token passes at 4599
        // and fails at 4600.
        return claims.is_object() && claims.contains("exp") && claims["exp"].is_number_integer() &&
               claims["exp"].get<int64_t>() > now;
    } catch (const std::exception&) {
        return false;
    }
}
