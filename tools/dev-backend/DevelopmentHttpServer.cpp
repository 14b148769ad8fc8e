#include "tools/dev-backend/DevelopmentHttpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

namespace {

using HttpServerClock = std::chrono::steady_clock;

constexpr size_t kHttpServerHeadLimit = 16 * 1024;
constexpr size_t kHttpServerRequestLineLimit = 8 * 1024;
// Longest Content-Length taken as a number (far beyond any body limit).
constexpr size_t kHttpServerLengthDigits = 15;
// A wait looks at the server's stop this often.
constexpr auto kHttpServerWaitSlice = std::chrono::milliseconds(100);
// After refusing a request the server reads (and drops) what the client is still sending, up to these
// bounds, before it closes: closing with unread data resets the connection, and the client might lose
// the answer.
constexpr size_t kHttpServerLingerBytes = 256 * 1024;
constexpr auto kHttpServerLingerTime = std::chrono::milliseconds(500);
constexpr size_t kHttpServerReceiveSize = 4096;

// readHead's answer when the client closed or went silent before a request began: close without one.
constexpr int kHttpServerNoRequest = -1;

const char* httpServerReason(int status) {
    switch (status) {
    case 400:
        return "Bad Request";
    case 408:
        return "Request Timeout";
    case 411:
        return "Length Required";
    case 413:
        return "Payload Too Large";
    case 414:
        return "URI Too Long";
    case 431:
        return "Request Header Fields Too Large";
    default:
        return "Service Unavailable";
    }
}

bool httpServerIsTokenCharacter(unsigned char c) {
    return std::isalnum(c) != 0 || std::strchr("!#$%&'*+-.^_`|~", c) != nullptr;
}

bool httpServerIsVisible(unsigned char c) {
    return c > 0x20 && c < 0x7f;
}

// "METHOD SP target SP HTTP/1.x", without its line end.
bool httpServerIsRequestLine(const std::string& line, std::string& method, std::string& target) {
    const size_t firstSpace = line.find(' ');
    const size_t secondSpace = firstSpace == std::string::npos ? firstSpace : line.find(' ', firstSpace + 1);
    if (firstSpace == 0 || secondSpace == std::string::npos || secondSpace == firstSpace + 1) {
        return false;
    }
    method = line.substr(0, firstSpace);
    target = line.substr(firstSpace + 1, secondSpace - firstSpace - 1);
    const std::string version = line.substr(secondSpace + 1);
    return std::all_of(method.begin(), method.end(),
                       [](char c) { return httpServerIsTokenCharacter(static_cast<unsigned char>(c)); }) &&
           std::all_of(target.begin(), target.end(),
                       [](char c) { return httpServerIsVisible(static_cast<unsigned char>(c)); }) &&
           (version == "HTTP/1.1" || version == "HTTP/1.0");
}

// "name: value" with a token for the name and visible characters, blanks and non-ASCII bytes in the value.
bool httpServerIsHeaderLine(const std::string& line, std::string& name, std::string& value) {
    const size_t colon = line.find(':');
    if (colon == 0 || colon == std::string::npos) {
        return false;
    }
    name = line.substr(0, colon);
    value = line.substr(colon + 1);
    const auto valueCharacter = [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte == ' ' || byte == '\t' || byte >= 0x80 || httpServerIsVisible(byte);
    };
    if (!std::all_of(name.begin(), name.end(),
                     [](char c) { return httpServerIsTokenCharacter(static_cast<unsigned char>(c)); }) ||
        !std::all_of(value.begin(), value.end(), valueCharacter)) {
        return false;
    }
    value.erase(0, value.find_first_not_of(" \t"));
    value.erase(value.find_last_not_of(" \t") + 1);
    return true;
}

bool httpServerSameName(const std::string& a, const char* b) {
    return a.size() == std::strlen(b) && std::equal(a.begin(), a.end(), b, [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::pair<std::string, int> httpServerAddress(int socket, bool peer) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int result = peer ? ::getpeername(socket, reinterpret_cast<sockaddr*>(&address), &length)
                            : ::getsockname(socket, reinterpret_cast<sockaddr*>(&address), &length);
    char text[INET6_ADDRSTRLEN] = {};
    if (result != 0) {
        return {"", 0};
    }
    if (address.ss_family == AF_INET) {
        const auto& ipv4 = reinterpret_cast<const sockaddr_in&>(address);
        ::inet_ntop(AF_INET, &ipv4.sin_addr, text, sizeof text);
        return {text, ntohs(ipv4.sin_port)};
    }
    if (address.ss_family == AF_INET6) {
        const auto& ipv6 = reinterpret_cast<const sockaddr_in6&>(address);
        ::inet_ntop(AF_INET6, &ipv6.sin6_addr, text, sizeof text);
        return {text, ntohs(ipv6.sin6_port)};
    }
    return {"", 0};
}

} // namespace

// One accepted connection as the stream httplib reads requests from and writes answers to: reads and
// writes wait only until the deadline of the request or response at hand, and bytes received ahead of
// httplib (the head, which is checked first, and whatever follows it) are handed out before the socket
// is read again. Every wait ends once another connection has taken its place.
class DevelopmentHttpServer::Connection final : public httplib::Stream {
public:
    Connection(socket_t socket, const DevelopmentHttpServer& server) : _socket(socket), _server(server) {}

    // Since when the connection waits for a request's head; none while a request is served. Guarded by
    // the server's `_mutex`.
    std::optional<HttpServerClock::time_point> waitingSince;

    // Another connection of its address has taken its place (under the server's `_mutex`): its waits end,
    // and it closes.
    void displace() { _displaced = true; }
    bool isDisplaced() const { return _displaced; }

    // Waits up to `until` for the first byte of a request; false when none came.
    bool awaitRequest(HttpServerClock::time_point until) const {
        return _offset < _pending.size() || await(POLLIN, until);
    }

    // A new request: its head must have arrived by `headDeadline`, head and body by `readDeadline`.
    void beginRequest(HttpServerClock::time_point headDeadline, HttpServerClock::time_point readDeadline) {
        _pending.erase(0, _offset);
        _offset = 0;
        _headDeadline = std::min(headDeadline, readDeadline);
        _readDeadline = readDeadline;
        _writeDeadline.reset();
    }

    // Receives the head of the request and checks it: 0 when the routes may see it, else the status to
    // refuse it with (kHttpServerNoRequest: the client closed or went silent before a request began).
    // Sets `method` and `path` (the target without its query) and the body's length.
    int readHead(std::string& method, std::string& path, size_t& bodyLength) {
        size_t headEnd = std::string::npos;
        bool lineChecked = false;
        while (headEnd == std::string::npos) {
            const size_t lineEnd = _pending.find('\n');
            if (!lineChecked && lineEnd != std::string::npos) {
                // A bad request line is refused at once, whatever follows it.
                std::string target;
                if (lineEnd > kHttpServerRequestLineLimit) {
                    return 414;
                }
                if (lineEnd == 0 || _pending[lineEnd - 1] != '\r' ||
                    !httpServerIsRequestLine(_pending.substr(0, lineEnd - 1), method, target)) {
                    return 400;
                }
                path = target.substr(0, target.find('?'));
                lineChecked = true;
            }
            if (!lineChecked && _pending.size() > kHttpServerRequestLineLimit) {
                return 414;
            }
            headEnd = _pending.find("\r\n\r\n");
            if (headEnd == std::string::npos && _pending.size() > kHttpServerHeadLimit) {
                return 431;
            }
            if (headEnd == std::string::npos && !receive(_headDeadline)) {
                // A request begun and not finished in time is answered; anything else just closes.
                return _timedOut && !_pending.empty() ? 408 : kHttpServerNoRequest;
            }
        }
        if (headEnd + 4 > kHttpServerHeadLimit) {
            return 431;
        }
        return checkHeaderLines(_pending.substr(0, headEnd + 2), bodyLength);
    }

    // True when a deadline ran out or the socket failed: the connection is not used again.
    bool isBroken() const { return _broken; }

    // Answers `status` with a JSON error body and "Connection: close".
    void refuse(int status, const std::string& message) {
        const std::string body = R"({"error":{"message":")" + message + R"("}})";
        const std::string answer =
            "HTTP/1.1 " + std::to_string(status) + " " + httpServerReason(status) +
            "\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
            "\r\nConnection: close\r\n\r\n" + body;
        _writeDeadline.reset();
        (void)write(answer.data(), answer.size());
    }

    // Closes the socket; after a refusal (`linger`) first reads a bounded amount of what still comes.
    void close(bool linger) {
        if (linger) {
            ::shutdown(_socket, SHUT_WR);
            const auto until = HttpServerClock::now() + kHttpServerLingerTime;
            char dropped[kHttpServerReceiveSize];
            size_t total = 0;
            while (total < kHttpServerLingerBytes && await(POLLIN, until)) {
                const ssize_t received = ::recv(_socket, dropped, sizeof dropped, MSG_DONTWAIT);
                if (received == 0 || (received < 0 && errno != EAGAIN && errno != EINTR)) {
                    break;
                }
                total += static_cast<size_t>(std::max<ssize_t>(received, 0));
            }
        }
        ::shutdown(_socket, SHUT_RDWR);
        ::close(_socket);
    }

    bool is_readable() const override { return _offset < _pending.size() || await(POLLIN, _readDeadline); }
    bool is_writable() const override { return await(POLLOUT, writeDeadline()); }

    ssize_t read(char* ptr, size_t size) override {
        if (_offset < _pending.size()) {
            const size_t taken = std::min(size, _pending.size() - _offset);
            std::memcpy(ptr, _pending.data() + _offset, taken);
            _offset += taken;
            return static_cast<ssize_t>(taken);
        }
        for (;;) {
            if (!await(POLLIN, _readDeadline)) {
                markTimedOut(_readDeadline);
                return -1;
            }
            const ssize_t received = ::recv(_socket, ptr, size, MSG_DONTWAIT);
            if (received >= 0) {
                return received;
            }
            if (errno != EAGAIN && errno != EINTR) {
                _broken = true;
                return -1;
            }
        }
    }

    ssize_t write(const char* ptr, size_t size) override {
        const HttpServerClock::time_point deadline = writeDeadline();
        size_t sent = 0;
        while (sent < size) {
            const ssize_t written = ::send(_socket, ptr + sent, size - sent, MSG_DONTWAIT | MSG_NOSIGNAL);
            if (written > 0) {
                sent += static_cast<size_t>(written);
                continue;
            }
            if ((written < 0 && errno != EAGAIN && errno != EINTR) || !await(POLLOUT, deadline)) {
                _broken = true;
                return -1;
            }
        }
        return static_cast<ssize_t>(size);
    }

    void get_remote_ip_and_port(std::string& ip, int& port) const override {
        std::tie(ip, port) = httpServerAddress(_socket, true);
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override {
        std::tie(ip, port) = httpServerAddress(_socket, false);
    }
    socket_t socket() const override { return _socket; }

private:
    // The header lines (each ending in CRLF, the blank line not included): 0, or the status to refuse.
    int checkHeaderLines(const std::string& head, size_t& bodyLength) const {
        std::optional<std::string> length;
        size_t start = head.find("\r\n") + 2;
        while (start < head.size()) {
            const size_t end = head.find("\r\n", start);
            std::string name;
            std::string value;
            const std::string line = head.substr(start, end - start);
            // A bare CR or LF inside a line, a folded line, a line that is not a field: all malformed.
            if (line.find_first_of("\r\n") != std::string::npos ||
                !httpServerIsHeaderLine(line, name, value)) {
                return 400;
            }
            if (httpServerSameName(name, "Transfer-Encoding")) {
                return 411;
            }
            if (httpServerSameName(name, "Content-Length")) {
                if (value.empty() || value.size() > kHttpServerLengthDigits ||
                    value.find_first_not_of("0123456789") != std::string::npos ||
                    (length && *length != value)) {
                    return 400;
                }
                length = value;
            }
            start = end + 2;
        }
        bodyLength = length ? static_cast<size_t>(std::stoull(*length)) : 0;
        return 0;
    }

    // Appends what arrives next to the pending bytes; false when the client closed, `deadline` passed,
    // the connection's place was taken or the server stops.
    bool receive(HttpServerClock::time_point deadline) {
        char buffer[kHttpServerReceiveSize];
        for (;;) {
            if (!await(POLLIN, deadline)) {
                markTimedOut(deadline);
                return false;
            }
            const ssize_t received = ::recv(_socket, buffer, sizeof buffer, MSG_DONTWAIT);
            if (received > 0) {
                _pending.append(buffer, static_cast<size_t>(received));
                return true;
            }
            if (received == 0 || (errno != EAGAIN && errno != EINTR)) {
                return false;
            }
        }
    }

    // Waits until the socket is ready for `events` (or has failed), before `deadline`, while the server
    // runs and the connection keeps its place.
    bool await(short events, HttpServerClock::time_point deadline) const {
        for (;;) {
            const auto left = deadline - HttpServerClock::now();
            if (_server.isStopping() || _displaced || left <= HttpServerClock::duration::zero()) {
                return false;
            }
            pollfd descriptor{_socket, events, 0};
            const auto slice =
                std::min(std::chrono::ceil<std::chrono::milliseconds>(left), kHttpServerWaitSlice);
            const int ready = ::poll(&descriptor, 1, static_cast<int>(slice.count()));
            if (ready > 0) {
                return true;
            }
            if (ready < 0 && errno != EINTR) {
                return false;
            }
        }
    }

    // A displaced connection is treated as one whose time ran out.
    void markTimedOut(HttpServerClock::time_point deadline) {
        _broken = true;
        _timedOut = _timedOut || _displaced || HttpServerClock::now() >= deadline;
    }

    // The response's deadline, set by its first byte.
    HttpServerClock::time_point writeDeadline() const {
        if (!_writeDeadline) {
            _writeDeadline = HttpServerClock::now() + _server._limits.responseTime;
        }
        return *_writeDeadline;
    }

    const socket_t _socket;
    const DevelopmentHttpServer& _server;
    std::string _pending; // received, not yet handed to httplib from _offset on
    size_t _offset = 0;
    HttpServerClock::time_point _headDeadline;
    HttpServerClock::time_point _readDeadline;
    mutable std::optional<HttpServerClock::time_point> _writeDeadline;
    bool _broken = false;
    bool _timedOut = false;
    std::atomic<bool> _displaced{false};
};

DevelopmentHttpServer::DevelopmentHttpServer(DevelopmentConnectionLimits limits, BodyLimit bodyLimit)
    : _limits(limits), _bodyLimit(std::move(bodyLimit)) {
    // httplib's default also sets SO_REUSEPORT, with which a second backend may bind the same port and
    // the kernel splits the connections between the two: a port in use must refuse the bind instead.
    set_socket_options([](socket_t socket) {
        const int yes = 1;
        ::setsockopt(socket, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    const auto workers = static_cast<size_t>(std::max(1, _limits.workers));
    new_task_queue = [workers] { return new httplib::ThreadPool(workers); };
    // What httplib's answers announce in their Keep-Alive header.
    set_keep_alive_max_count(static_cast<size_t>(std::max(1, _limits.requestsPerConnection)));
    set_keep_alive_timeout(std::chrono::duration_cast<std::chrono::seconds>(_limits.idleTime).count());
}

bool DevelopmentHttpServer::process_and_close_socket(socket_t sock) {
    Connection connection(sock, *this);
    const std::string address = httpServerAddress(sock, true).first;
    if (!admit(address, connection)) {
        // Without lingering: a refused connection must cost its worker next to nothing.
        connection.refuse(503, "Too many connections from this address");
        connection.close(false);
        return true;
    }
    serve(connection);
    release(address, connection);
    return true;
}

void DevelopmentHttpServer::serve(Connection& connection) {
    // The first request's time runs from the acceptance, the later ones' from their first byte.
    HttpServerClock::time_point start = HttpServerClock::now();
    const int share = std::max(1, _limits.requestsPerConnection);
    for (int served = 0; served < share; ++served) {
        if (served > 0) {
            awaitHead(connection);
            if (!connection.awaitRequest(HttpServerClock::now() + _limits.idleTime)) {
                break;
            }
            start = HttpServerClock::now();
        }
        connection.beginRequest(start + _limits.headTime, start + _limits.requestTime);
        std::string method;
        std::string path;
        size_t bodyLength = 0;
        int refusal = connection.readHead(method, path, bodyLength);
        if (refusal == 0 && !headArrived(connection)) {
            // Its place was taken as the head came.
            refusal = 408;
        }
        if (refusal == 0 && bodyLength > _bodyLimit(method, path)) {
            refusal = 413;
        }
        if (refusal == kHttpServerNoRequest) {
            break;
        }
        if (refusal != 0) {
            connection.refuse(refusal, refusal == 413   ? "The body is larger than this request may carry"
                                       : refusal == 408 ? "The request did not arrive in time"
                                       : refusal == 411 ? "A body needs a Content-Length"
                                                        : "Malformed request");
            connection.close(true);
            return;
        }
        bool closed = false;
        const bool last = served + 1 == share;
        if (!process_request(connection, last, closed, {}) || closed || connection.isBroken()) {
            break;
        }
    }
    connection.close(false);
}

bool DevelopmentHttpServer::admit(const std::string& address, Connection& connection) {
    std::lock_guard lock(_mutex);
    std::vector<Connection*>& held = _connectionsByAddress[address];
    if (std::cmp_greater_equal(held.size(), _limits.connectionsPerAddress)) {
        // The connection that has waited longest for a head gives up its place.
        auto longest = held.end();
        for (auto other = held.begin(); other != held.end(); ++other) {
            if ((*other)->waitingSince &&
                (longest == held.end() || *(*other)->waitingSince < *(*longest)->waitingSince)) {
                longest = other;
            }
        }
        if (longest == held.end()) {
            if (held.empty()) {
                _connectionsByAddress.erase(address);
            }
            return false;
        }
        (*longest)->displace();
        held.erase(longest);
    }
    connection.waitingSince = HttpServerClock::now();
    held.push_back(&connection);
    return true;
}

void DevelopmentHttpServer::release(const std::string& address, Connection& connection) {
    std::lock_guard lock(_mutex);
    const auto entry = _connectionsByAddress.find(address);
    if (entry == _connectionsByAddress.end()) {
        return;
    }
    std::erase(entry->second, &connection);
    if (entry->second.empty()) {
        _connectionsByAddress.erase(entry);
    }
}

void DevelopmentHttpServer::awaitHead(Connection& connection) {
    std::lock_guard lock(_mutex);
    connection.waitingSince = HttpServerClock::now();
}

bool DevelopmentHttpServer::headArrived(Connection& connection) {
    std::lock_guard lock(_mutex);
    connection.waitingSince.reset();
    return !connection.isDisplaced();
}
