/*
 * Answers connections on a loopback port with one fixed response and keeps the raw bytes of what
 * each client sent. A single thread accepts and serves one connection at a time, reading one
 * request, storing it, replying and closing. Test threads read the stored requests under the mutex
 * or wait on the condition variable. Waits on sockets last at most 20 ms, so the thread soon
 * notices the stop flag.
 */
#include "support/RawHttpListener.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <stdexcept>

namespace {

// Port 0 lets the system pick a free port, which getsockname then reads back for the caller. The
// caller owns the returned descriptor.
int bindLoopback(int& port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        throw std::runtime_error("raw listener: no socket");
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ::close(fd);
        throw std::runtime_error("raw listener: cannot bind");
    }
    port = ntohs(address.sin_port);
    return fd;
}

// Waits up to `milliseconds` for `fd` to become readable.
bool readable(int fd, int milliseconds) {
    pollfd entry{fd, POLLIN, 0};
    return ::poll(&entry, 1, milliseconds) > 0;
}

size_t contentLength(const std::string& head) {
    std::string lower = head;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    // The leading line break ties the match to the start of a header line. It and the name make 17
    // characters, and stoul skips the space after them and stops at the line's end.
    const size_t found = lower.find("\r\ncontent-length:");
    if (found == std::string::npos) {
        return 0;
    }
    return std::stoul(lower.substr(found + 17));
}

} // namespace

RawHttpListener::RawHttpListener(std::string response) : _response(std::move(response)) {
    _socket = bindLoopback(_port);
    if (::listen(_socket, 16) != 0) {
        ::close(_socket);
        throw std::runtime_error("raw listener: cannot listen");
    }
    // Started last, when the socket already listens: clients can connect as soon as the
    // constructor returns, and a constructor that throws leaves no thread to join.
    _thread = std::thread([this] { serve(); });
}

RawHttpListener::~RawHttpListener() {
    _stopping = true;
    // Joined before the socket is closed, because the thread still polls it.
    _thread.join();
    ::close(_socket);
}

std::vector<std::string> RawHttpListener::requests() const {
    std::lock_guard lock(_mutex);
    return _requests;
}

bool RawHttpListener::waitForRequests(size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(_mutex);
    return _arrived.wait_for(lock, timeout, [&] { return _requests.size() >= count; });
}

// The port was bound but never listened on, so connecting to it is refused as long as nothing else
// takes it.
int RawHttpListener::closedPort() {
    int port = 0;
    ::close(bindLoopback(port));
    return port;
}

std::vector<std::string> RawHttpListener::headerLines(const std::string& request) {
    std::vector<std::string> lines;
    const size_t headEnd = request.find("\r\n\r\n");
    size_t start = request.find("\r\n");
    // The request line is skipped, and the last header ends exactly at headEnd, which stops the
    // loop before the blank line.
    while (start != std::string::npos && start < headEnd) {
        start += 2;
        const size_t end = request.find("\r\n", start);
        lines.push_back(request.substr(start, end - start));
        start = end;
    }
    return lines;
}

void RawHttpListener::serve() {
    while (!_stopping) {
        if (!readable(_socket, 20)) {
            continue;
        }
        const int connection = ::accept4(_socket, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection >= 0) {
            serveConnection(connection);
            ::close(connection);
        }
    }
}

void RawHttpListener::serveConnection(int connection) {
    std::string received;
    char buffer[4096];
    size_t headEnd = std::string::npos;
    size_t wanted = 0;
    // Bounded: a client that stops sending gives up its connection after about 5 s.
    for (int idle = 0; idle < 250 && !_stopping;) {
        // With the blank line at offset 50 and a content length of 5, the request is complete at
        // 59 bytes. Without a length it is complete at the blank line.
        if (headEnd != std::string::npos && received.size() >= headEnd + 4 + wanted) {
            break;
        }
        if (!readable(connection, 20)) {
            ++idle;
            continue;
        }
        const ssize_t count = ::recv(connection, buffer, sizeof buffer, 0);
        if (count <= 0) {
            break;
        }
        received.append(buffer, static_cast<size_t>(count));
        if (headEnd == std::string::npos) {
            headEnd = received.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                wanted = contentLength(received.substr(0, headEnd + 2));
            }
        }
    }
    {
        std::lock_guard lock(_mutex);
        // Stored before the reply is sent, so a client that has its response will find its request
        // here. Requests cut short are stored too, as far as they came.
        _requests.push_back(received);
        _arrived.notify_all();
    }
    ::send(connection, _response.data(), _response.size(), MSG_NOSIGNAL);
}
