#include "tools/dev-backend/ServingThread.h"

#include <httplib.h>

#include <chrono>

ServingThread::~ServingThread() {
    stop();
}

void ServingThread::start(httplib::Server& server) {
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
