#include "tools/dev-backend/ServingThread.h"

#include <httplib.h>

#include <chrono>
#include <mutex>

ServingThread::~ServingThread() {
    stop();
}

void ServingThread::start(httplib::Server& server) {
    primeParser();
    startLoop(server);
}

// Debian's cpp-httplib is built without ThreadSanitizer. Its request parser builds a function-local
// static on the process's first request, and the guard's acquire load runs in uninstrumented code: two
// workers parsing the first two requests at once look to the checker like a race on that static. One
// request answered before any of our servers serves orders the two for it (it sees socket reads and
// writes as synchronisation).
void ServingThread::primeParser() {
#if defined(__SANITIZE_THREAD__)
    static std::once_flag once;
    std::call_once(once, [] {
        httplib::Server server;
        server.Get("/", [](const httplib::Request&, httplib::Response& response) { response.status = 204; });
        const int port = server.bind_to_any_port("127.0.0.1");
        if (port <= 0) {
            return;
        }
        ServingThread loop;
        loop.startLoop(server);
        httplib::Client("127.0.0.1", port).Get("/");
    });
#endif
}

void ServingThread::startLoop(httplib::Server& server) {
    _server = &server;
    _serving = true;
    _thread = std::thread([this] {
        _server->listen_after_bind();
        _serving = false;
    });
    while (!_server->is_running() && _serving) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

void ServingThread::stop() {
    if (!_thread.joinable()) {
        return;
    }
    _server->stop();
    _thread.join();
    _server = nullptr;
}
