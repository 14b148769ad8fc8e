#pragma once

#include <chrono>

// What the development backend allows one connection and one client address, so that slow or greedy
// clients cannot take every worker (see DevelopmentHttpServer). The defaults suit the engine, which
// opens at most one connection per package slot (4 unless configured otherwise) and sends each request
// at once.
struct DevelopmentConnectionLimits {
    // Threads that serve connections; a connection holds one for as long as it stays open.
    int workers = 32;
    // Connections one client address may hold open at once. When it holds them all, a further one
    // takes the place of the connection of that address that has waited longest for a request's head
    // (one that is idle between requests, or whose head has not all come): that one is closed, answered
    // 408 when part of a head had come. Only when none of them waits is the new one answered 503 and
    // closed. So clients that never finish their heads cannot lock out their address's other clients.
    int connectionsPerAddress = 8;
    // Requests one connection may carry (keep-alive); the last answer says "Connection: close".
    int requestsPerConnection = 100;
    // A request's head must have arrived within this time of the connection's acceptance (for a later
    // request of the connection: of its first byte); else it is answered 408 and closed. The engine
    // sends a head at once.
    std::chrono::milliseconds headTime{3000};
    // A request's head and body must have arrived within this time of its first byte (for the first
    // request of a connection: of the connection's acceptance); else it is answered 408 and closed.
    std::chrono::milliseconds requestTime{10000};
    // A response must have been taken by the client within this time of its first byte being written;
    // else the connection is closed.
    std::chrono::milliseconds responseTime{10000};
    // How long an open connection may wait for its next request.
    std::chrono::milliseconds idleTime{5000};
};
