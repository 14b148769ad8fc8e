#pragma once

#include "support/TempFolder.h"
#include "support/TestCertificateAuthority.h"
#include "tools/dev-backend/ServingThread.h"

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

// A real HTTP or HTTPS server on 127.0.0.1 (an ephemeral port), started by the test that makes it and
// stopped when it goes: the stand-in for the engine's backend.
//
// Routes are a method and an exact path (the query is not part of it); they may be added or replaced
// at any time, also while requests arrive. A request with no route gets 404 with the backend's error
// body {"error":{"message":"No route for <METHOD> <path>"}}. Every request is recorded before its
// handler runs.
//
// Over HTTPS the server presents a certificate for localhost and 127.0.0.1 issued by a certificate
// authority made for this server alone; caCertPath() names a PEM file of that authority, to be handed
// to the request as its CA path.
//
// Concurrency: handlers run on the server's worker threads; routes and records are guarded by one
// mutex, which is not held while a handler runs.
class LoopbackBackend {
public:
    enum class Transport { Http, Https };

    struct RecordedRequest {
        std::string method;
        std::string path;
        std::string query; // the raw text after "?", empty when none
        std::string body;
        httplib::Headers headers; // names compared without regard to case
        std::string header(const std::string& name) const;
    };

    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    explicit LoopbackBackend(Transport transport = Transport::Http);
    ~LoopbackBackend();
    LoopbackBackend(const LoopbackBackend&) = delete;
    LoopbackBackend& operator=(const LoopbackBackend&) = delete;

    // "http://127.0.0.1:<port>" or "https://127.0.0.1:<port>".
    std::string baseUrl() const;
    int port() const { return _port; }
    // The authority's PEM file (HTTPS only; empty for HTTP).
    std::string caCertPath() const { return _caCertPath; }
    // Makes another authority's PEM file in this server's folder: one the server's certificate does not
    // chain to.
    std::string writeUntrustedCaFile();

    // Adds or replaces the handler of `method` ("GET", "POST", "PUT", "DELETE") and `path`.
    void route(const std::string& method, const std::string& path, Handler handler);
    // A route with a fixed answer.
    void respond(const std::string& method, const std::string& path, int status, std::string body,
                 std::string contentType = "application/json");
    // A route that answers nothing until releaseStalled() or the server's end: a stalled backend.
    void stall(const std::string& method, const std::string& path);
    void releaseStalled();

    std::vector<RecordedRequest> requests() const;
    // Waits until `count` requests have arrived in all; false when `timeout` passes first.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

private:
    void dispatch(const httplib::Request& request, httplib::Response& response);

    Transport _transport;
    TempFolder _folder;
    std::unique_ptr<TestCertificateAuthority> _authority;
    std::string _caCertPath;
    std::unique_ptr<httplib::Server> _server;
    int _port = 0;
    ServingThread _serving;

    mutable std::mutex _mutex;
    mutable std::condition_variable _changed;
    std::map<std::pair<std::string, std::string>, Handler> _routes;
    std::vector<RecordedRequest> _requests;
    bool _released = false;
};
