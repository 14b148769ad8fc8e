#pragma once

#include "tools/dev-backend/DevelopmentConnectionLimits.h"

#include <httplib.h>

#include <cstddef>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

// cpp-httplib's server with its handling of a connection replaced, so that slow or greedy clients cannot
// take every worker of the development backend (the routes stay httplib's):
// - a client address holds at most `connectionsPerAddress` connections at once; a further one takes the
//   place of the address's connection that has waited longest for a request's head (which is closed),
//   and only when none waits is it answered 503 and closed before anything is read from it: clients
//   that never finish their heads cannot lock out the other clients of their address;
// - a request's head must arrive within `headTime` of the connection's acceptance (of its first byte
//   for a later request), head and body within `requestTime` (answered 408 and closed otherwise), a
//   response must be taken within `responseTime`, a connection waits at most `idleTime` for its next
//   request and carries at most `requestsPerConnection`: a client sending one byte a second holds its
//   worker for `headTime` at most;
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
// to its close. `_mutex` guards the connections held per address and each one's wait for a head, and is
// held only to look at or change them; a connection whose place is taken sees it at its next wait.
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
    // Counts `connection` of `address` in, in the place of one of its connections waiting for a head when
    // the address holds its share; false when none waits.
    bool admit(const std::string& address, Connection& connection);
    void release(const std::string& address, Connection& connection);
    // The connection waits for a request's head from now on: it may make room for a new one.
    void awaitHead(Connection& connection);
    // The connection's head has come: it no longer makes room. False when it made room already.
    bool headArrived(Connection& connection);
    // True once stop() has begun: every wait of a connection ends.
    bool isStopping() const { return svr_sock_ == INVALID_SOCKET; }

    const DevelopmentConnectionLimits _limits;
    const BodyLimit _bodyLimit;
    std::mutex _mutex;
    std::map<std::string, std::vector<Connection*>> _connectionsByAddress;
};
