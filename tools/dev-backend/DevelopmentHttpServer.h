#pragma once

#include "tools/dev-backend/DevelopmentConnectionLimits.h"

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>

// cpp-httplib's server with its handling of a connection replaced, so that slow or greedy clients cannot
// take every worker of the development backend (the routes stay httplib's):
// - a client address holds at most `connectionsPerAddress` connections at once; a further one is
//   answered 503 and closed before anything is read from it;
// - a request's head and body must arrive within `requestTime` (answered 408 and closed otherwise), a
//   response must be taken within `responseTime`, a connection waits at most `idleTime` for its next
//   request and carries at most `requestsPerConnection`: a client sending one byte a second holds its
//   worker for `requestTime` at most;
// - the head is checked before any route sees it: a request line other than "METHOD SP target SP
//   HTTP/1.0|1.1 CRLF" of visible ASCII (a NUL byte, a control character, a bare line feed) or a
//   header line that is not "name: value" of visible characters is answered 400, a request line over
//   8 KiB 414, a head over 16 KiB 431;
// - a body is read only when its Content-Length is within the limit of its method and path
//   (`bodyLimit`; 0 means none may come), else it is answered 413 before a byte of it is read; a body
//   without a length (Transfer-Encoding) is answered 411.
// An answer to a refused request closes the connection. So a connection holds at most 16 KiB of head
// and its route's body limit in memory, and the server `workers` times that.
//
// Threads: the listening thread accepts; each connection is served on one worker from its acceptance
// to its close. `_mutex` guards the per-address counts alone and is held only to change them.
class DevelopmentHttpServer : public httplib::Server {
public:
    // The largest body (bytes) a request of `method` to `path` (its target without the query) may carry.
    using BodyLimit = std::function<size_t(const std::string& method, const std::string& path)>;

    DevelopmentHttpServer(DevelopmentConnectionLimits limits, BodyLimit bodyLimit);

private:
    class Connection;

    // Called by httplib on a worker for every accepted connection; closes it before returning.
    bool process_and_close_socket(socket_t sock) override;
    // Serves the connection's requests until it closes, runs out of time or has carried its share.
    void serve(Connection& connection);
    // Counts a connection of `address` in, unless it holds its share already.
    bool admit(const std::string& address);
    void release(const std::string& address);
    // True once stop() has begun: every wait of a connection ends.
    bool isStopping() const { return svr_sock_ == INVALID_SOCKET; }

    const DevelopmentConnectionLimits _limits;
    const BodyLimit _bodyLimit;
    std::mutex _mutex;
    std::map<std::string, int> _connectionsByAddress;
};
