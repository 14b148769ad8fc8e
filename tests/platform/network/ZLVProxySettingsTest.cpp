// Proxy settings: read from http_proxy (else HTTP_PROXY) or from an injected map of the system's keys;
// credentials in the address reach the HTTP client's address only, never a text meant for people.
#include "platform/network/ZLVProxySettings.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ProxySettingsTest, AddressesAreReadIntoHostAndPort) {
    struct Case {
        const char* address;
        std::map<std::string, std::string> settings;
        const char* url;
    };
    const std::vector<Case> cases = {
        {"http://proxy.example:3128",
         {{"HTTPProxy", "proxy.example"}, {"HTTPPort", "3128"}},
         "http://proxy.example:3128"},
        {"http://proxy.example:3128/",
         {{"HTTPProxy", "proxy.example"}, {"HTTPPort", "3128"}},
         "http://proxy.example:3128"},
        {"proxy.example:8080",
         {{"HTTPProxy", "proxy.example"}, {"HTTPPort", "8080"}},
         "http://proxy.example:8080"},
        {"http://proxy.example", {{"HTTPProxy", "proxy.example"}}, "http://proxy.example"},
        {"http://[::1]:3128", {{"HTTPProxy", "[::1]"}, {"HTTPPort", "3128"}}, "http://[::1]:3128"},
        {"http://alice:s3cret@proxy.example:3128",
         {{"HTTPProxy", "proxy.example"}, {"HTTPPort", "3128"}},
         "http://alice:s3cret@proxy.example:3128"},
        {"http://alice@proxy.example:3128",
         {{"HTTPProxy", "proxy.example"}, {"HTTPPort", "3128"}},
         "http://alice@proxy.example:3128"},
        {"", {}, ""},
        {"http://", {}, ""},
        {"http://[::1", {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        const auto proxy = ZLVProxySettings::fromAddress(c.address);
        EXPECT_EQ(proxy.settings(), c.settings);
        EXPECT_EQ(proxy.proxyUrl(), c.url);
        EXPECT_EQ(proxy.hasProxy(), !c.settings.empty());
        // The text for people never holds the credentials.
        EXPECT_EQ(proxy.description().find("s3cret"), std::string::npos);
        EXPECT_EQ(proxy.description().find("alice"), std::string::npos);
    }
}

TEST(ProxySettingsTest, AnInjectedMapGivesTheAddressOfItsHostAndPort) {
    using Settings = std::map<std::string, std::string>;
    EXPECT_EQ(ZLVProxySettings(Settings{{"HTTPProxy", "proxy.example"}, {"HTTPPort", "8080"}}).proxyUrl(),
              "http://proxy.example:8080");
    EXPECT_EQ(ZLVProxySettings(Settings{{"HTTPProxy", ""}, {"HTTPPort", "8080"}}).proxyUrl(), "");
    EXPECT_EQ(ZLVProxySettings(Settings{{"HTTPPort", "8080"}}).proxyUrl(), "");
    EXPECT_FALSE(ZLVProxySettings().hasProxy());
}

TEST(ProxySettingsTest, TheEnvironmentsLowerCaseVariableWinsOverTheUpperCaseOne) {
    struct Case {
        const char* lower;
        const char* upper;
        const char* url;
    };
    const std::vector<Case> cases = {
        {"http://low.example:1", "http://up.example:2", "http://low.example:1"},
        {nullptr, "http://up.example:2", "http://up.example:2"},
        {"", "http://up.example:2", "http://up.example:2"},
        {nullptr, nullptr, ""},
    };
    for (const auto& c : cases) {
        const ScopedEnvironment lower("http_proxy", c.lower);
        const ScopedEnvironment upper("HTTP_PROXY", c.upper);
        EXPECT_EQ(ZLVProxySettings::fromEnvironment().proxyUrl(), c.url);
    }
}

} // namespace
