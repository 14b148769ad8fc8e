/*
 * Runs an in-process HTTP or HTTPS server and funnels its GET, POST, PUT and DELETE requests into
 * one dispatch function, which records the request, wakes waiting tests and then looks up a
 * handler by method and path. Test threads and server threads share the routes, the records and
 * the release flag under one mutex. A single condition variable serves both the stalled handlers
 * and the tests that wait for requests. Construction must finish the certificate, the handlers and
 * the bind before the serving thread starts.
 */
#include "support/LoopbackBackend.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

// An absent header and a header sent with an empty value both give an empty string.
std::string LoopbackBackend::RecordedRequest::header(const std::string& name) const {
    const auto found = headers.find(name);
    return found == headers.end() ? std::string() : found->second;
}

LoopbackBackend::LoopbackBackend(Transport transport) : _transport(transport) {
    if (transport == Transport::Https) {
        _authority = std::make_unique<TestCertificateAuthority>();
        _caCertPath = _folder.file("test-ca.pem");
        _authority->writeCertificate(_caCertPath);
        const auto identity = _authority->issueLoopbackServer();
        // The server takes its own references to the certificate and the key.
        _server = std::make_unique<httplib::SSLServer>(identity.certificate.get(), identity.key.get());
    } else {
        _server = std::make_unique<httplib::Server>();
    }
    if (!_server->is_valid()) {
        throw std::runtime_error("loopback backend: server could not be set up");
    }
    // Without it a response written in two pieces waits for the client's delayed acknowledgement (40 ms).
    _server->set_tcp_nodelay(true);
    const auto handler = [this](const httplib::Request& request, httplib::Response& response) {
        dispatch(request, response);
    };
    // The pattern matches whatever the path is, so exact matching is left to dispatch. A method
    // not registered here, such as PATCH, does not reach dispatch and is not recorded.
    for (const char* pattern : {".*"}) {
        _server->Get(pattern, handler);
        _server->Post(pattern, handler);
        _server->Put(pattern, handler);
        _server->Delete(pattern, handler);
    }
    _port = _server->bind_to_any_port("127.0.0.1");
    if (_port <= 0) {
        throw std::runtime_error("loopback backend: no port to bind");
    }
    // The socket is listening already: connections made before the loop starts wait in its backlog.
    _serving.start(*_server);
}

LoopbackBackend::~LoopbackBackend() {
    // Stalled handlers have to wake before the stop, which could otherwise wait up to 30 seconds
    // for them.
    releaseStalled();
    _serving.stop();
}

std::string LoopbackBackend::baseUrl() const {
    return std::string(_transport == Transport::Https ? "https" : "http") +
           "://127.0.0.1:" + std::to_string(_port);
}

std::string LoopbackBackend::writeUntrustedCaFile() {
    const std::string path = _folder.file("untrusted-ca.pem");
    TestCertificateAuthority("Zelvor Untrusted CA").writeCertificate(path);
    return path;
}

void LoopbackBackend::route(const std::string& method, const std::string& path, Handler handler) {
    std::lock_guard lock(_mutex);
    _routes[{method, path}] = std::move(handler);
}

void LoopbackBackend::respond(const std::string& method, const std::string& path, int status,
                              std::string body, std::string contentType) {
    // The lambda owns its body and content type, so the answer can be repeated for as long as the
    // route exists.
    route(method, path,
          [status, body = std::move(body),
           contentType = std::move(contentType)](const httplib::Request&, httplib::Response& response) {
              response.status = status;
              response.set_content(body, contentType.c_str());
          });
}

void LoopbackBackend::stall(const std::string& method, const std::string& path) {
    route(method, path, [this](const httplib::Request&, httplib::Response& response) {
        // The wait gives up the mutex, so other requests are still recorded and routed while this
        // one hangs.
        std::unique_lock lock(_mutex);
        // Bounded, so that a test that forgets to release cannot hang the server's end for ever.
        _changed.wait_for(lock, std::chrono::seconds(30), [this] { return _released; });
        response.status = 503;
    });
}

void LoopbackBackend::releaseStalled() {
    std::lock_guard lock(_mutex);
    // The flag is not reset: a stalled route requested after this answers 503 at once.
    _released = true;
    _changed.notify_all();
}

std::vector<LoopbackBackend::RecordedRequest> LoopbackBackend::requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

bool LoopbackBackend::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    // Earlier requests count too: with three recorded, waiting for two returns immediately.
    return _changed.wait_for(lock, timeout, [&] { return _requests.size() >= count; });
}

void LoopbackBackend::dispatch(const httplib::Request& request, httplib::Response& response) {
    Handler handler;
    {
        std::lock_guard lock(_mutex);
        // The query is kept undecoded: for "/a?x=1&y=2" the mark is at index 2 and the record
        // holds "x=1&y=2".
        const auto queryStart = request.target.find('?');
        _requests.push_back(
            {request.method, request.path,
             queryStart == std::string::npos ? std::string() : request.target.substr(queryStart + 1),
             request.body, request.headers});
        _changed.notify_all();
        const auto found = _routes.find({request.method, request.path});
        if (found != _routes.end()) {
            // Copied so that it can run after the lock is gone: a stalled handler locks the same
            // mutex itself, and route() may replace the entry meanwhile.
            handler = found->second;
        }
    }
    // A route registered with an empty function is treated like a missing one and falls through to
    // the 404.
    if (handler) {
        handler(request, response);
        return;
    }
    response.status = 404;
    response.set_content(
        nlohmann::json{{"error", {{"message", "No route for " + request.method + " " + request.path}}}}
            .dump(),
        "application/json");
}
