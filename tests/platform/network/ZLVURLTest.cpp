// Addresses split by RFC 3986: its own examples (section 1.1.2) and relative references (section 5.4),
// and the texts that are no address.
#include "platform/network/ZLVURL.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

TEST(ZLVURLTest, TheRfcsExamplesSplitIntoTheirParts) {
    struct Case {
        std::string text;
        std::string scheme;
        std::string host;
        std::optional<uint16_t> port;
        std::string path;
        std::optional<std::string> query;
        std::optional<std::string> fragment;
    };
    const Case cases[] = {
        {"ftp://ftp.is.co.za/rfc/rfc1808.txt", "ftp", "ftp.is.co.za", std::nullopt, "/rfc/rfc1808.txt",
         std::nullopt, std::nullopt},
        {"http://www.ietf.org/rfc/rfc2396.txt", "http", "www.ietf.org", std::nullopt, "/rfc/rfc2396.txt",
         std::nullopt, std::nullopt},
        {"ldap://[2001:db8::7]/c=GB?objectClass?one", "ldap", "[2001:db8::7]", std::nullopt, "/c=GB",
         "objectClass?one", std::nullopt},
        {"mailto:John.Doe@example.com", "mailto", "", std::nullopt, "John.Doe@example.com", std::nullopt,
         std::nullopt},
        {"news:comp.infosystems.www.servers.unix", "news", "", std::nullopt,
         "comp.infosystems.www.servers.unix", std::nullopt, std::nullopt},
        {"tel:+1-816-555-1212", "tel", "", std::nullopt, "+1-816-555-1212", std::nullopt, std::nullopt},
        {"telnet://192.0.2.16:80/", "telnet", "192.0.2.16", 80, "/", std::nullopt, std::nullopt},
        {"urn:oasis:names:specification:docbook:dtd:xml:4.1.2", "urn", "", std::nullopt,
         "oasis:names:specification:docbook:dtd:xml:4.1.2", std::nullopt, std::nullopt},
        {"https://cdn.example.com:8443/icons/shop%20front.png?v=2#top", "https", "cdn.example.com", 8443,
         "/icons/shop%20front.png", "v=2", "top"},
        {"g;x?y#s", "", "", std::nullopt, "g;x", "y", "s"},
        {"../../g", "", "", std::nullopt, "../../g", std::nullopt, std::nullopt},
        {"//g", "", "g", std::nullopt, "", std::nullopt, std::nullopt},
        {"?y", "", "", std::nullopt, "", "y", std::nullopt},
        {"http://127.0.0.1:/x", "http", "127.0.0.1", std::nullopt, "/x", std::nullopt, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto url = ZLVURL::URLWithString(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->absoluteString(), c.text);
        EXPECT_EQ(url->scheme(), c.scheme);
        EXPECT_EQ(url->host(), c.host);
        EXPECT_EQ(url->port(), c.port);
        EXPECT_EQ(url->path(), c.path);
        EXPECT_EQ(url->query(), c.query);
        EXPECT_EQ(url->fragment(), c.fragment);
    }
    const auto user = ZLVURL::URLWithString("https://user:secret@example.com/");
    ASSERT_TRUE(user);
    EXPECT_EQ(user->user(), "user:secret");
    EXPECT_EQ(user->host(), "example.com");
}

TEST(ZLVURLTest, TextsThatAreNoAddress) {
    const std::vector<std::string> texts = {"",
                                            "https://example.com/a b.png",
                                            "https://example.com/%zz",
                                            "https://example.com/%4",
                                            "1http://x",
                                            "http://exa mple.com/",
                                            "http://[::1/",
                                            "http://[]/",
                                            "http://host:80a/",
                                            "http://host:65536/",
                                            "https://example.com/<script>",
                                            "https://example.com/\"q\"",
                                            "https://example.com/a\\b",
                                            "https://example.com/\xC3\xA9",
                                            "https://example.com/#a#b",
                                            "https://example.com/[x]",
                                            std::string("https://example.com/\x01", 21),
                                            "https://example.com/\t"};
    for (const auto& text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ZLVURL::URLWithString(text));
    }
}

} // namespace
