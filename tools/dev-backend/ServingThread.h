#pragma once

#include <atomic>
#include <thread>

namespace httplib {
class Server;
} // namespace httplib

// The serving loop of a bound httplib server, on a thread of its own.
//
// The server's stop ends its loop only once the loop runs: a stop that comes before does nothing, and
// the loop, once it starts, then waits for connections for ever. So start returns only once the loop
// runs (or has ended already, when the socket failed), and stop then always ends it.
//
// Not for concurrent use: the server's owner calls start, then stop (also made by the destruction).
class ServingThread {
public:
    ServingThread() = default;
    ~ServingThread();
    ServingThread(const ServingThread&) = delete;
    ServingThread& operator=(const ServingThread&) = delete;

    // Runs the loop of `server`, which is bound already and must outlive the loop.
    void start(httplib::Server& server);
    // Stops the server and waits for its loop to end; nothing when not started.
    void stop();

private:
    static void primeParser();
    void startLoop(httplib::Server& server);

    httplib::Server* _server = nullptr;
    std::thread _thread;
    // From start until the loop has returned.
    std::atomic<bool> _serving{false};
};
