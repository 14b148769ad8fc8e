#pragma once

#include <chrono>

// What the development backend allows one connection and one client address, so that slow or greedy
// clients cannot take every worker (see DevelopmentHttpServer). The defaults suit the engine, which
// opens at most one connection per package slot (4 unless configured otherwise) and sends each request
// at once.
struct DevelopmentConnectionLimits {
    // Threads that serve connections; a connection holds one for as long as it stays open.
    int workers = 32;
    // Connections one client address may hold open at once; a further one is answered 503 and closed.
    int connectionsPerAddress = 8;
    // Requests one connection may carry (keep-alive); the last answer says "Connection: close".
    int requestsPerConnection = 100;
    // A request's head and body must have arrived within this time of its first byte (for the first
    // request of a connection: of the connection's acceptance); else it is answered 408 and closed.
    std::chrono::milliseconds requestTime{10000};
    // A response must have been taken by the client within this time of its first byte being written;
    // else the connection is closed.
    std::chrono::milliseconds responseTime{10000};
    // How long an open connection may wait for its next request.
    std::chrono::milliseconds idleTime{5000};
};
