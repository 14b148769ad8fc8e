#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A bare TCP listener on 127.0.0.1 that takes one HTTP/1.1 request per connection as raw bytes (head,
// then a body of its Content-Length) and answers it with a fixed response text before closing: lets a
// test see exactly what a client sends, header order included. Plain HTTP only.
class RawHttpListener {
public:
    explicit RawHttpListener(std::string response =
                                 "HTTP/1.1 200 OK\r\nContent-Length: 2\r\n"
                                 "Content-Type: application/json\r\nConnection: close\r\n\r\n{}");
    ~RawHttpListener();
    RawHttpListener(const RawHttpListener&) = delete;
    RawHttpListener& operator=(const RawHttpListener&) = delete;

    int port() const { return _port; }
    std::string baseUrl() const { return "http://127.0.0.1:" + std::to_string(_port); }
    std::vector<std::string> requests() const;
    // Waits until `count` requests have arrived in all; false when `timeout` passes first.
    bool waitForRequests(size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(5)) const;

    // A port of 127.0.0.1 where nothing listens (bound and closed again): connecting is refused.
    static int closedPort();
    // The header lines of a raw request head, in order, without the request line.
    static std::vector<std::string> headerLines(const std::string& request);

private:
    void serve();
    void serveConnection(int connection);

    int _socket = -1;
    int _port = 0;
    std::string _response;
    std::atomic<bool> _stopping{false};
    std::thread _thread;
    mutable std::mutex _mutex;
    mutable std::condition_variable _arrived;
    std::vector<std::string> _requests;
};
