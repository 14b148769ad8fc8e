#pragma once

#include "tools/dev-backend/DevelopmentConnectionLimits.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "tools/dev-backend/ServingThread.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

// The backend API the engine speaks, on 127.0.0.1, serving a site's content from a folder laid out as
// the offline archive is (global files at the top, a site's files in a folder named by its identifier):
// the login, the version records, the latest content of every type, the reporting endpoints and the
// location-sharing positions. For development and the sample program, never for production: content
// comes from files, reports are counted and the last position of each device is kept in memory.
//
// A login must name the configured client and secret; every other request needs a bearer token this
// backend issued (HS256, signed with a key made at start, never written anywhere) and not expired, but
// the site's map: GET /map/style.json and /map/tiles.json serve the style document and tile set of the
// map folder, as a map fetches them, without a token. The configuration names those addresses with
// kBackendAddressPlaceholder in front, which the backend replaces with its own address (baseUrl) when
// it serves the configuration: its port is only known once it has started.
//
// Slow or greedy clients cannot take every worker (DevelopmentHttpServer): each client address holds a
// bounded number of connections, requests and responses have time limits, malformed heads are answered
// 400 and closed, and a body is read only within its route's limit: 4 KiB for the login, 8 KiB for a
// report of one record, 1 MiB for the position and beacon-status lists, none for any other request.
class DevelopmentBackend {
public:
    // What the configuration writes in place of the backend's address.
    static constexpr const char* kBackendAddressPlaceholder = "{developmentBackendAddress}";

    struct Options {
        std::string contentFolder; // e.g. resources/sample-site/content
        std::string mapFolder;     // the map's style and tile set; empty: the folder "map" beside the content
        std::string clientId;      // the one client identifier accepted at login
        std::string clientSecret;  // its secret; a backend without one refuses to start
        std::string address = "127.0.0.1";
        int port = 0; // 0: any free port
        int64_t tokenLifetimeSeconds = 1800;
        // What one connection and one client address may take (see DevelopmentConnectionLimits).
        DevelopmentConnectionLimits limits;
    };

    // What the backend has seen, for the summary of the program that runs it.
    struct Counters {
        int64_t logins = 0;
        int64_t refusedLogins = 0;
        int64_t unauthorised = 0;
        int64_t contentRequests = 0;
        std::map<std::string, int64_t> reports; // by endpoint
    };

    explicit DevelopmentBackend(Options options);
    ~DevelopmentBackend();
    DevelopmentBackend(const DevelopmentBackend&) = delete;
    DevelopmentBackend& operator=(const DevelopmentBackend&) = delete;

    // Binds and starts serving on a thread of its own; false with `error` when it cannot.
    bool start(std::string& error);
    // Stops serving; also done by the destructor.
    void stop();

    // "http://127.0.0.1:<port>", valid after start.
    std::string baseUrl() const;
    int port() const { return _port; }
    Counters counters() const;

private:
    struct DevicePosition {
        std::string body; // the last position entry the device posted, as JSON text
        int64_t receivedAt = 0;
    };

    void login(const httplib::Request& request, httplib::Response& response);
    bool authorised(const httplib::Request& request, httplib::Response& response);
    void serveFile(const std::string& relativePath, httplib::Response& response);
    void serveMapFile(const std::string& name, httplib::Response& response);
    // The file at `path`, the configuration's placeholders filled in.
    void servePath(const std::string& path, httplib::Response& response);
    void report(const std::string& endpoint, const httplib::Request& request, httplib::Response& response);
    void postPositions(const httplib::Request& request, httplib::Response& response);
    void getSharedPositions(const httplib::Request& request, httplib::Response& response);
    std::string issueToken(int64_t now) const;
    bool verifyToken(const std::string& token, int64_t now) const;

    Options _options;
    std::vector<uint8_t> _tokenKey;
    std::unique_ptr<httplib::Server> _server;
    ServingThread _serving;
    int _port = 0;
    mutable std::mutex _mutex;
    Counters _counters;
    std::map<std::string, DevicePosition> _positions; // by device identifier
};
