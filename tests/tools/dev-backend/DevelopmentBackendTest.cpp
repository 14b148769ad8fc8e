#include "tools/dev-backend/DevelopmentBackend.h"

#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/backend/__ZLVNonVersionedRequests.h"
#include "engine/backend/__ZLVUserSession.h"

#include "support/FastCoordinator.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <future>
#include <memory>
#include <string_view>
#include <thread>
#include <vector>

namespace {

using LoginResult = __ZLVResult<std::shared_ptr<__ZLVUserSession>>;

const char* const kDevClient = "client-1";
const char* const kDevSecret = "correct horse battery staple";

// A bare TCP client of the backend from a loopback address of its choosing (all of 127.0.0.0/8 is
// loopback), so that one test can play clients at several addresses.
class RawClient {
public:
    RawClient(const char* source, int port) : _socket(::socket(AF_INET, SOCK_STREAM, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        ::inet_pton(AF_INET, source, &address.sin_addr);
        _connected = ::bind(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        ::inet_pton(AF_INET, "127.0.0.1", &address.sin_addr);
        address.sin_port = htons(static_cast<uint16_t>(port));
        _connected =
            _connected && ::connect(_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    }
    ~RawClient() { ::close(_socket); }
    RawClient(const RawClient&) = delete;
    RawClient& operator=(const RawClient&) = delete;

    bool connected() const { return _connected; }
    // Bytes written; fewer than given once the backend has closed the connection.
    size_t send(std::string_view bytes) {
        size_t sent = 0;
        while (sent < bytes.size()) {
            const ssize_t written = ::send(_socket, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
            if (written <= 0) {
                break;
            }
            sent += static_cast<size_t>(written);
        }
        return sent;
    }
    // Something to read (or the end) within `limit`.
    bool readable(std::chrono::milliseconds limit) const {
        pollfd descriptor{_socket, POLLIN, 0};
        return ::poll(&descriptor, 1, static_cast<int>(limit.count())) > 0;
    }
    // What arrives until the backend closes the connection (then `closed`) or `limit` passes.
    std::string readUntilClosed(std::chrono::milliseconds limit, bool& closed) {
        const auto until = std::chrono::steady_clock::now() + limit;
        std::string text;
        closed = false;
        while (std::chrono::steady_clock::now() < until &&
               readable(std::chrono::duration_cast<std::chrono::milliseconds>(
                   until - std::chrono::steady_clock::now()))) {
            char buffer[4096];
            const ssize_t received = ::recv(_socket, buffer, sizeof buffer, 0);
            if (received <= 0) {
                closed = true;
                break;
            }
            text.append(buffer, static_cast<size_t>(received));
        }
        return text;
    }
    // One whole answer (head and a body of its Content-Length), or what came of it within `limit`.
    std::string readAnswer(std::chrono::milliseconds limit) {
        const auto until = std::chrono::steady_clock::now() + limit;
        std::string text;
        for (;;) {
            const size_t headEnd = text.find("\r\n\r\n");
            if (headEnd != std::string::npos) {
                const size_t field = text.find("Content-Length: ");
                const size_t length = field < headEnd ? std::stoul(text.substr(field + 16)) : 0;
                if (text.size() >= headEnd + 4 + length) {
                    return text;
                }
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                until - std::chrono::steady_clock::now());
            char buffer[4096];
            if (left.count() <= 0 || !readable(left)) {
                return text;
            }
            const ssize_t received = ::recv(_socket, buffer, sizeof buffer, 0);
            if (received <= 0) {
                return text;
            }
            text.append(buffer, static_cast<size_t>(received));
        }
    }

private:
    int _socket;
    bool _connected = false;
};

// A client that sends a login's head one byte at a time, `pause` apart, and never finishes it (the
// head's last line end never comes), on a thread of its own; it notes what the backend answered and
// whether it closed the connection.
class SlowHeadClient {
public:
    SlowHeadClient(const char* source, int port, std::chrono::milliseconds pause)
        : _thread([this, source, port, pause] { run(source, port, pause); }) {}
    ~SlowHeadClient() { stop(); }
    SlowHeadClient(const SlowHeadClient&) = delete;
    SlowHeadClient& operator=(const SlowHeadClient&) = delete;

    int sent() const { return _sent; }
    bool closedByBackend() const { return _closedByBackend; }
    // Waits until the backend closed the connection or `limit` passed.
    bool awaitClosed(std::chrono::seconds limit) const {
        const auto until = std::chrono::steady_clock::now() + limit;
        while (!_closedByBackend && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return _closedByBackend;
    }
    // What the backend answered; read once the thread has ended (stop()).
    const std::string& answer() const { return _answer; }
    void stop() {
        _stopping = true;
        if (_thread.joinable()) {
            _thread.join();
        }
    }

private:
    void run(const char* source, int port, std::chrono::milliseconds pause) {
        RawClient raw(source, port);
        const std::string head = "POST /api/v8/auth/token HTTP/1.1\r\nHost: 127.0.0.1\r\n"
                                 "Content-Type: application/json\r\nContent-Length: 60\r\n\r";
        for (size_t index = 0; raw.connected() && index < head.size() && !_stopping; ++index) {
            if (raw.send(head.substr(index, 1)) != 1) {
                _closedByBackend = true;
                return;
            }
            ++_sent;
            // The pause between two bytes, unless the backend answers or closes meanwhile.
            const auto until = std::chrono::steady_clock::now() + pause;
            while (!_stopping && std::chrono::steady_clock::now() < until) {
                if (raw.readable(std::chrono::milliseconds(50))) {
                    bool closed = false;
                    _answer = raw.readUntilClosed(std::chrono::seconds(5), closed);
                    _closedByBackend = closed;
                    return;
                }
            }
        }
        // The whole head but its last byte is out: the connection is held until the backend ends it.
        while (raw.connected() && !_stopping) {
            if (raw.readable(std::chrono::milliseconds(50))) {
                bool closed = false;
                _answer = raw.readUntilClosed(std::chrono::seconds(5), closed);
                _closedByBackend = closed;
                return;
            }
        }
    }

    std::atomic<int> _sent{0};
    std::atomic<bool> _closedByBackend{false};
    std::atomic<bool> _stopping{false};
    std::string _answer;
    std::thread _thread;
};

// `count` clients at `source` sending a login's head a byte a second.
std::vector<std::unique_ptr<SlowHeadClient>> slowHeadClients(int count, const char* source, int port) {
    std::vector<std::unique_ptr<SlowHeadClient>> clients;
    for (int index = 0; index < count; ++index) {
        clients.push_back(std::make_unique<SlowHeadClient>(source, port, std::chrono::seconds(1)));
    }
    return clients;
}

// The resident memory of this process (where the backend runs), bytes.
int64_t residentBytes() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::stoll(line.substr(6)) * 1024;
        }
    }
    return 0;
}

std::string loginBody(const std::string& client, const std::string& secret) {
    return nlohmann::json{
        {"grant_type", "client_credentials"}, {"client_id", client}, {"client_secret", secret}}
        .dump();
}

class DevelopmentBackendTest : public ::testing::Test {
protected:
    void SetUp() override { startBackend({}); }

    // (Re)starts the backend with `limits`, and a coordinator against it.
    void startBackend(const DevelopmentConnectionLimits& limits) {
        if (coordinator) {
            coordinator->stop();
            coordinator->stopQueues();
        }
        DevelopmentBackend::Options options;
        options.contentFolder = ZELVOR_SOURCE_DIR "/resources/sample-site/content";
        options.clientId = kDevClient;
        options.clientSecret = kDevSecret;
        options.limits = limits;
        backend = std::make_unique<DevelopmentBackend>(options);
        std::string error;
        ASSERT_TRUE(backend->start(error)) << error;

        // Short dispatch cycles and back-off steps keep the test fast.
        coordinator = makeFastCoordinator(backend->baseUrl());
        coordinator->start();
    }
    void TearDown() override {
        coordinator->stop();
        coordinator->stopQueues();
    }

    // The engine's own login exchange; fails after 10 s, never hangs.
    LoginResult login(const std::string& client, const std::string& secret) {
        auto promise = std::make_shared<std::promise<LoginResult>>();
        auto future = promise->get_future();
        __ZLVNonVersionedRequests(coordinator)
            .authenticateDevice("device-1", client, secret,
                                [promise](const LoginResult& result) { promise->set_value(result); });
        if (future.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << "the login never answered";
            return {};
        }
        return future.get();
    }

    httplib::Result get(const std::string& path, const std::string& token) {
        httplib::Client client("127.0.0.1", backend->port());
        httplib::Headers headers;
        if (!token.empty()) {
            headers.emplace("Authorization", "Bearer " + token);
        }
        return client.Get(path, headers);
    }

    // A login and a content request as a client at 127.0.0.1: true when both were answered 200.
    bool loginAndFetchContent() {
        httplib::Client client("127.0.0.1", backend->port());
        const auto login =
            client.Post("/api/v8/auth/token", loginBody(kDevClient, kDevSecret), "application/json");
        if (!login || login->status != 200) {
            return false;
        }
        const std::string token = nlohmann::json::parse(login->body).value("access_token", "");
        const auto versions = client.Get("/api/v8/versions", {{"Authorization", "Bearer " + token}});
        return versions && versions->status == 200 && nlohmann::json::parse(versions->body).is_object();
    }

    std::unique_ptr<DevelopmentBackend> backend;
    std::shared_ptr<__ZLVNetworkCoordinator> coordinator;
};

TEST_F(DevelopmentBackendTest, OnlyTheConfiguredClientLogsIn) {
    for (const auto& [client, secret] :
         {std::pair{kDevClient, "wrong"}, std::pair{"client-2", kDevSecret}, std::pair{kDevClient, ""}}) {
        const LoginResult refused = login(client, secret);
        EXPECT_FALSE(refused.success) << client << " / " << secret;
    }
    const LoginResult accepted = login(kDevClient, kDevSecret);
    ASSERT_TRUE(accepted.success) << accepted.error;
    ASSERT_NE(accepted.value, nullptr);
    EXPECT_FALSE(accepted.value->isExpired());
    EXPECT_EQ(backend->counters().logins, 1);
    // Each refused login is tried four times (its retry budget).
    EXPECT_EQ(backend->counters().refusedLogins, 12);
}

TEST_F(DevelopmentBackendTest, ContentNeedsAnIssuedTokenAndStaysInsideItsFolder) {
    const LoginResult session = login(kDevClient, kDevSecret);
    ASSERT_TRUE(session.success) << session.error;
    const std::string token = session.value->getJwtToken();

    const auto pois = get("/api/v8/sites/1/pois", token);
    ASSERT_TRUE(pois);
    EXPECT_EQ(pois->status, 200);
    EXPECT_TRUE(nlohmann::json::parse(pois->body).is_object());
    EXPECT_EQ(get("/api/v8/clients/client-1/sites", token)->status, 200);
    EXPECT_EQ(get("/api/v8/versions", token)->status, 200);

    // A changed signature, another client's path, paths that try to leave the folder.
    std::string forged = token;
    forged.back() = forged.back() == 'A' ? 'B' : 'A';
    const std::vector<std::pair<std::string, std::string>> refused = {
        {"/api/v8/sites/1/pois", ""},
        {"/api/v8/sites/1/pois", forged},
        {"/api/v8/sites/1/pois", "not.a.token"},
        {"/api/v8/clients/client-2/sites", token},
        {"/api/v8/sites/1/../../../../etc/passwd", token},
        {"/api/v8/sites/..%2f..%2fetc/pois", token},
        {"/api/v8/sites/1/secret.json", token},
    };
    for (const auto& [path, bearer] : refused) {
        const auto answer = get(path, bearer);
        ASSERT_TRUE(answer) << path;
        EXPECT_GE(answer->status, 400) << path;
        EXPECT_EQ(answer->body.find("\"type\""), std::string::npos) << path; // no content leaked
    }
}

TEST_F(DevelopmentBackendTest, TheMapIsServedAndTheConfigurationNamesThisBackend) {
    // A map fetches its style and tiles without a token.
    const auto style = get("/map/style.json", "");
    ASSERT_TRUE(style);
    EXPECT_EQ(style->status, 200);
    EXPECT_EQ(nlohmann::json::parse(style->body).value("zelvorStyle", 0), 1);
    const auto tiles = get("/map/tiles.json", "");
    ASSERT_TRUE(tiles);
    EXPECT_EQ(tiles->status, 200);
    EXPECT_EQ(nlohmann::json::parse(tiles->body).value("zelvorTileSet", 0), 1);
    for (const char* path : {"/map/other.json", "/map/../content/versions.json", "/map/style.json/"}) {
        const auto refused = get(path, "");
        ASSERT_TRUE(refused) << path;
        EXPECT_GE(refused->status, 400) << path;
    }

    // The configuration's map addresses lead to this backend, on whatever port it took.
    const LoginResult session = login(kDevClient, kDevSecret);
    ASSERT_TRUE(session.success) << session.error;
    const auto configuration =
        get("/api/v8/clients/client-1/configurations/sdk-configurations", session.value->getJwtToken());
    ASSERT_TRUE(configuration);
    const auto sdk =
        nlohmann::json::parse(configuration->body)["data"]["globalConfiguration"]["sdkConfiguration"];
    EXPECT_EQ(sdk.value("styleJsonUrl", ""), backend->baseUrl() + "/map/style.json");
    EXPECT_EQ(sdk.value("mapBaseUrl", ""), backend->baseUrl() + "/map/tiles.json");
    EXPECT_EQ(configuration->body.find(DevelopmentBackend::kBackendAddressPlaceholder), std::string::npos);
}

TEST_F(DevelopmentBackendTest, PostedPositionsAreSharedBack) {
    const LoginResult session = login(kDevClient, kDevSecret);
    ASSERT_TRUE(session.success) << session.error;
    httplib::Client client("127.0.0.1", backend->port());
    const httplib::Headers headers = {{"Authorization", "Bearer " + session.value->getJwtToken()}};
    const std::string positions =
        R"([{"deviceIdentifier":"device-9","timestampUtcEpochSeconds":1700000000.5,"rotationDegrees":90.0,)"
        R"("geometry":{"type":"Point","coordinates":[13.4,52.5]},"properties":{"lvl":2,"sid":1,"bid":10}}])";
    ASSERT_EQ(client.Post("/api/v8/positions", headers, positions, "application/json")->status, 200);
    EXPECT_EQ(client.Post("/api/v8/positions", headers, "{not json", "application/json")->status, 400);

    const auto shared =
        client.Get("/api/v8/location-sharing/positions?lastNSeconds=60&peerType=All", headers);
    ASSERT_TRUE(shared);
    ASSERT_EQ(shared->status, 200);
    const auto body = nlohmann::json::parse(shared->body).at("body");
    ASSERT_EQ(body.size(), 1u);
    EXPECT_EQ(body[0].at("deviceIdentifier"), "device-9");
    EXPECT_EQ(body[0].at("lat"), 52.5);
    EXPECT_EQ(body[0].at("lon"), 13.4);
    EXPECT_EQ(body[0].at("level"), 2);
    EXPECT_EQ(body[0].at("timestamp"), 1700000000);
    EXPECT_EQ(client.Get("/api/v8/location-sharing/positions?lastNSeconds=-1", headers)->status, 400);
}

TEST_F(DevelopmentBackendTest, APortInUseIsRefused) {
    // Sharing it would split the connections between two backends with different secrets.
    DevelopmentBackend::Options options;
    options.contentFolder = ZELVOR_SOURCE_DIR "/resources/sample-site/content";
    options.clientId = kDevClient;
    options.clientSecret = "another secret";
    options.port = backend->port();
    DevelopmentBackend second(options);
    std::string error;
    EXPECT_FALSE(second.start(error));
    EXPECT_EQ(error, "cannot listen on 127.0.0.1:" + std::to_string(backend->port()));
    EXPECT_TRUE(loginAndFetchContent());
}

TEST_F(DevelopmentBackendTest, SlowClientsAndAHugeBodyDoNotStopAValidClient) {
    DevelopmentConnectionLimits limits;
    limits.headTime = std::chrono::seconds(4);
    limits.requestTime = std::chrono::seconds(4);
    startBackend(limits);
    const int64_t residentBefore = residentBytes();

    // Eight clients at 127.0.0.2 send a login's head one byte a second.
    const int port = backend->port();
    const auto slow = slowHeadClients(8, "127.0.0.2", port);
    // One client at 127.0.0.3 sends a login body of 100 MiB, as fast as the backend takes it.
    constexpr size_t kHugeBody = 100u << 20;
    std::atomic<size_t> bodySent{0};
    std::thread greedy([&bodySent, port] {
        RawClient raw("127.0.0.3", port);
        raw.send("POST /api/v8/auth/token HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Type: application/json\r\n"
                 "Content-Length: " +
                 std::to_string(kHugeBody) + "\r\n\r\n");
        const std::string chunk(64 * 1024, ' ');
        while (bodySent < kHugeBody) {
            const size_t sent = raw.send(chunk);
            bodySent += sent;
            if (sent < chunk.size()) {
                break;
            }
        }
    });
    // Every slow client holds its connection, two bytes in.
    const auto waitedFrom = std::chrono::steady_clock::now();
    for (const auto& client : slow) {
        while (client->sent() < 2 && !client->closedByBackend() &&
               std::chrono::steady_clock::now() - waitedFrom < std::chrono::seconds(20)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_GE(client->sent(), 2);
    }

    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(loginAndFetchContent());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    greedy.join();
    // The body was refused by its length: what the client got out is what the sockets' buffers and the
    // backend's short drain took, far from the 100 MiB, and the backend kept none of it.
    EXPECT_LT(bodySent, kHugeBody / 4);
    EXPECT_LT(residentBytes() - residentBefore, int64_t{48} << 20);

    // The slow clients are answered 408 and closed once their request's time is up.
    for (const auto& client : slow) {
        client->awaitClosed(std::chrono::seconds(20));
    }
    for (const auto& client : slow) {
        client->stop();
        EXPECT_TRUE(client->closedByBackend());
        EXPECT_EQ(client->answer().rfind("HTTP/1.1 408 ", 0), 0u) << client->answer();
    }
}

TEST_F(DevelopmentBackendTest, SlowClientsDoNotLockOutTheValidClientsOfTheirAddress) {
    // The slow clients' time never runs out here: only the places they give up let the valid clients in.
    DevelopmentConnectionLimits limits;
    limits.headTime = std::chrono::minutes(10);
    limits.requestTime = std::chrono::minutes(10);
    startBackend(limits);

    // Eight clients at 127.0.0.1, the valid clients' address, send a login's head a byte a second and
    // never finish it: as many as the address may hold.
    const auto slow = slowHeadClients(8, "127.0.0.1", backend->port());
    for (const auto& client : slow) {
        const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (client->sent() < 1 && std::chrono::steady_clock::now() < until) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        ASSERT_GE(client->sent(), 1);
    }

    // Forty logins with a content request each, four at a time (as the engine's package slots): every
    // one is answered.
    std::atomic<int> answered{0};
    std::vector<std::thread> valid;
    for (int worker = 0; worker < 4; ++worker) {
        valid.emplace_back([this, &answered] {
            for (int request = 0; request < 10; ++request) {
                answered += loginAndFetchContent() ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : valid) {
        thread.join();
    }
    EXPECT_EQ(answered, 40);

    // The slow clients whose places were taken are answered 408 and closed (the first valid client took
    // one); the others are held.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::none_of(slow.begin(), slow.end(),
                        [](const auto& client) { return client->closedByBackend(); }) &&
           std::chrono::steady_clock::now() < until) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    int displaced = 0;
    for (const auto& client : slow) {
        client->stop();
        if (client->closedByBackend()) {
            ++displaced;
            EXPECT_EQ(client->answer().rfind("HTTP/1.1 408 ", 0), 0u) << client->answer();
        }
    }
    EXPECT_GE(displaced, 1);
}

TEST_F(DevelopmentBackendTest, AHeadMustArriveInItsTimeFromTheConnection) {
    DevelopmentConnectionLimits limits;
    limits.headTime = std::chrono::milliseconds(200);
    limits.requestTime = std::chrono::minutes(10);
    startBackend(limits);
    const int port = backend->port();

    // A head that keeps coming, a byte at a time, is answered 408 and closed: only its head time can end
    // it (the request's is ten minutes).
    SlowHeadClient slow("127.0.0.6", port, std::chrono::milliseconds(50));
    EXPECT_TRUE(slow.awaitClosed(std::chrono::seconds(60)));
    slow.stop();
    EXPECT_EQ(slow.answer().rfind("HTTP/1.1 408 ", 0), 0u) << slow.answer();

    // A connection that sends nothing is closed without an answer.
    RawClient silent("127.0.0.6", port);
    bool closed = false;
    EXPECT_EQ(silent.readUntilClosed(std::chrono::seconds(60), closed), "");
    EXPECT_TRUE(closed);

    // A head that comes at once binds only the head: its body may come later, within the request's time.
    RawClient login("127.0.0.6", port);
    const std::string body = loginBody("client-2", kDevSecret);
    login.send("POST /api/v8/auth/token HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\n\r\n");
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    login.send(body);
    EXPECT_EQ(login.readAnswer(std::chrono::seconds(60)).rfind("HTTP/1.1 401 ", 0), 0u);
}

TEST_F(DevelopmentBackendTest, EachAddressHoldsABoundedShareOfConnections) {
    // Twelve silent connections from one address: eight are held; each one beyond takes the place of one
    // that has waited longer for its head, which is closed without an answer.
    std::vector<std::unique_ptr<RawClient>> idle;
    for (int index = 0; index < 12; ++index) {
        idle.push_back(std::make_unique<RawClient>("127.0.0.4", backend->port()));
        ASSERT_TRUE(idle.back()->connected());
    }
    int displaced = 0;
    std::vector<bool> ended(idle.size(), false);
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (displaced < 4 && std::chrono::steady_clock::now() < until) {
        for (size_t index = 0; index < idle.size(); ++index) {
            bool closed = false;
            const std::string answer =
                ended[index] ? std::string()
                             : idle[index]->readUntilClosed(std::chrono::milliseconds(10), closed);
            if (closed) {
                EXPECT_EQ(answer, "");
                ended[index] = true;
                ++displaced;
            }
        }
    }
    EXPECT_EQ(displaced, 4);
    for (size_t index = 0; index < idle.size(); ++index) {
        EXPECT_TRUE(ended[index] || !idle[index]->readable(std::chrono::milliseconds(0))) << index;
    }

    // Another address is served at once, and so is a request of the same address.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(loginAndFetchContent());
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));
    RawClient again("127.0.0.4", backend->port());
    again.send("GET /api/v8/versions HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n");
    EXPECT_EQ(again.readAnswer(std::chrono::seconds(5)).rfind("HTTP/1.1 401 ", 0), 0u);

    // Eight connections of another address whose requests are being served (each awaits its body, told
    // to send it): none waits for a head, so a ninth is answered 503 and closed at once.
    std::vector<std::unique_ptr<RawClient>> busy;
    for (int index = 0; index < 8; ++index) {
        busy.push_back(std::make_unique<RawClient>("127.0.0.5", backend->port()));
        busy.back()->send("POST /api/v8/auth/token HTTP/1.1\r\nHost: 127.0.0.1\r\nExpect: 100-continue\r\n"
                          "Content-Type: application/json\r\nContent-Length: 60\r\n\r\n");
    }
    for (const auto& client : busy) {
        EXPECT_EQ(client->readAnswer(std::chrono::seconds(10)).rfind("HTTP/1.1 100 ", 0), 0u);
    }
    RawClient refused("127.0.0.5", backend->port());
    bool closed = false;
    const std::string answer = refused.readUntilClosed(std::chrono::seconds(10), closed);
    EXPECT_EQ(answer.rfind("HTTP/1.1 503 ", 0), 0u) << answer;
    EXPECT_TRUE(closed);

    // Connections still held do not keep the backend from stopping.
    const auto stopping = std::chrono::steady_clock::now();
    backend->stop();
    EXPECT_LT(std::chrono::steady_clock::now() - stopping, std::chrono::seconds(2));
}

TEST_F(DevelopmentBackendTest, MalformedOrOversizedRequestsAreRefusedAndClosed) {
    using namespace std::string_literals;
    const std::string get = "GET /api/v8/versions HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    const std::string login = "POST /api/v8/auth/token HTTP/1.1\r\nHost: 127.0.0.1\r\n";
    struct Case {
        const char* name;
        std::string request;
        int status;
    };
    const Case cases[] = {
        {"NUL byte in the target", "GET /api/v8/versions\0 HTTP/1.1\r\n\r\n"s, 400},
        {"NUL byte alone", "\0\r\n\r\n"s, 400},
        {"control character in the method", "G\x01T /api/v8/versions HTTP/1.1\r\n\r\n", 400},
        {"bare line feeds", "GET /api/v8/versions HTTP/1.1\nHost: 127.0.0.1\n\n", 400},
        {"two blanks", "GET  /api/v8/versions HTTP/1.1\r\n\r\n", 400},
        {"no version", "GET /api/v8/versions\r\n\r\n", 400},
        {"unknown version", "GET /api/v8/versions HTTP/2.0\r\n\r\n", 400},
        {"NUL byte in a header", get + "X-A: b\0c\r\n\r\n"s, 400},
        {"header line without a colon", get + "Authorization\r\n\r\n", 400},
        {"folded header line", get + "X-A: b\r\n c\r\n\r\n", 400},
        {"two different lengths", login + "Content-Length: 2\r\nContent-Length: 3\r\n\r\n{}", 400},
        {"request line over 8 KiB", "GET /" + std::string(9000, 'a') + " HTTP/1.1\r\n\r\n", 414},
        {"head over 16 KiB", get + "X-A: " + std::string(17000, 'a') + "\r\n\r\n", 431},
        {"body without a length", login + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n", 411},
        {"login body over 4 KiB", login + "Content-Length: 4097\r\n\r\n", 413},
        {"report body over 8 KiB",
         "POST /api/v8/mobile-sdk-analytics HTTP/1.1\r\nContent-Length: 9000\r\n\r\n", 413},
        {"a body on a GET", get + "Content-Length: 2\r\n\r\n{}", 413},
    };
    for (const Case& c : cases) {
        RawClient client("127.0.0.1", backend->port());
        client.send(c.request);
        bool closed = false;
        const std::string answer = client.readUntilClosed(std::chrono::seconds(5), closed);
        EXPECT_EQ(answer.rfind("HTTP/1.1 " + std::to_string(c.status) + " ", 0), 0u)
            << c.name << ": " << answer;
        EXPECT_NE(answer.find("Connection: close"), std::string::npos) << c.name;
        EXPECT_TRUE(closed) << c.name;
    }
    // Within its limit a body is read: a login of the wrong client is refused by the route.
    RawClient client("127.0.0.1", backend->port());
    const std::string body = loginBody("client-2", kDevSecret);
    client.send(login + "Content-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
    EXPECT_EQ(client.readAnswer(std::chrono::seconds(5)).rfind("HTTP/1.1 401 ", 0), 0u);
}

TEST_F(DevelopmentBackendTest, AConnectionCarriesABoundedNumberOfRequestsAndIdlesBriefly) {
    DevelopmentConnectionLimits limits;
    limits.requestsPerConnection = 2;
    limits.idleTime = std::chrono::milliseconds(300);
    startBackend(limits);
    const std::string request = "GET /api/v8/versions HTTP/1.1\r\nHost: 127.0.0.1\r\n\r\n";

    RawClient twice("127.0.0.1", backend->port());
    twice.send(request);
    const std::string first = twice.readAnswer(std::chrono::seconds(5));
    EXPECT_EQ(first.rfind("HTTP/1.1 401 ", 0), 0u) << first;
    EXPECT_EQ(first.find("Connection: close"), std::string::npos);
    twice.send(request);
    bool closed = false;
    const std::string second = twice.readUntilClosed(std::chrono::seconds(5), closed);
    EXPECT_EQ(second.rfind("HTTP/1.1 401 ", 0), 0u) << second;
    EXPECT_NE(second.find("Connection: close"), std::string::npos);
    EXPECT_TRUE(closed);

    RawClient idle("127.0.0.1", backend->port());
    idle.send(request);
    EXPECT_EQ(idle.readAnswer(std::chrono::seconds(5)).rfind("HTTP/1.1 401 ", 0), 0u);
    const std::string rest = idle.readUntilClosed(std::chrono::seconds(5), closed);
    EXPECT_TRUE(closed) << "an idle connection ends after 300 ms";
    EXPECT_TRUE(rest.empty()) << rest;
}

} // namespace
