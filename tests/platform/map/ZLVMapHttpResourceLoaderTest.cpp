// The map's default loader against a real server on loopback: https with the server's own authority,
// plain http only to this machine, and refusals (other addresses, failed statuses, a reply past the
// size cap, a server that does not answer in time) that name the address without its query.
#include "platform/map/ZLVMapHttpResourceLoader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/LoopbackBackend.h"

namespace {

TEST(MapHttpResourceLoaderTest, FetchesOverHttpsAndLoopbackHttp) {
    LoopbackBackend https(LoopbackBackend::Transport::Https);
    https.respond("GET", "/style.json", 200, R"({"zelvorStyle": 1})");
    ZLVMapHttpResourceLoader trusting({30, 1 << 20, https.caCertPath()});
    const auto fetched = trusting.fetch(https.baseUrl() + "/style.json?access=secret");
    EXPECT_TRUE(fetched.ok) << fetched.error;
    EXPECT_EQ(fetched.data, R"({"zelvorStyle": 1})");

    // The system's trust store does not know the test's authority.
    const auto untrusted = ZLVMapHttpResourceLoader().fetch(https.baseUrl() + "/style.json");
    EXPECT_FALSE(untrusted.ok);

    LoopbackBackend http;
    http.respond("GET", "/tiles.json", 200, "tiles");
    const auto plain = ZLVMapHttpResourceLoader().fetch(http.baseUrl() + "/tiles.json");
    EXPECT_TRUE(plain.ok) << plain.error;
    EXPECT_EQ(plain.data, "tiles");
    const auto localhost =
        ZLVMapHttpResourceLoader().fetch("http://localhost:" + std::to_string(http.port()) + "/tiles.json");
    EXPECT_TRUE(localhost.ok) << localhost.error;
}

TEST(MapHttpResourceLoaderTest, RefusesAndFailsNamingTheAddressWithoutItsQuery) {
    LoopbackBackend http;
    http.respond("GET", "/missing.json", 404, "{}");
    http.respond("GET", "/big.json", 200, std::string(2000, 'x'));
    http.respond("GET", "/moved.json", 302, "");
    ZLVMapHttpResourceLoader loader({30, 1000, {}});
    struct Case {
        std::string address;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"file:///etc/passwd", "refused address file:///etc/passwd: only https, or http to this machine"},
        {"http://192.0.2.1/style.json?token=t",
         "refused address http://192.0.2.1/style.json: only https, or http to "
         "this machine"},
        {"ftp://127.0.0.1/style.json",
         "refused address ftp://127.0.0.1/style.json: only https, or http to this machine"},
        {"/style.json", "refused address /style.json: only https, or http to this machine"},
        {http.baseUrl() + "/missing.json?token=t", http.baseUrl() + "/missing.json answered 404"},
        {http.baseUrl() + "/moved.json", http.baseUrl() + "/moved.json answered 302"},
        {http.baseUrl() + "/big.json", http.baseUrl() + "/big.json is larger than 1000 bytes"},
    };
    for (const Case& c : cases) {
        const auto result = loader.fetch(c.address);
        EXPECT_FALSE(result.ok) << c.address;
        EXPECT_EQ(result.error, c.error);
        EXPECT_TRUE(result.data.empty());
    }
    // Only the three loopback addresses reached the server.
    EXPECT_EQ(http.requests().size(), 3u);
}

TEST(MapHttpResourceLoaderTest, GivesUpOnAServerThatDoesNotAnswer) {
    LoopbackBackend http;
    http.stall("GET", "/style.json");
    ZLVMapHttpResourceLoader loader({0.5, 1 << 20, {}});
    const auto result = loader.fetch(http.baseUrl() + "/style.json");
    http.releaseStalled();
    EXPECT_FALSE(result.ok);
    EXPECT_NE(result.error.find("/style.json: Timeout was reached"), std::string::npos) << result.error;
}

} // namespace
