// Addresses made from outside text never fail hard: an absent text is logged and gives none, a
// malformed one gives none.
#include "api/categories/ZLVURLZelvor.h"

#include <gtest/gtest.h>

#include <optional>
#include <string_view>

#include "support/LogCapture.h"

namespace {

TEST(ZLVURLZelvorTest, AbsentEmptyAndMalformedTextsGiveNone) {
    LogCapture log;
    EXPECT_FALSE(ZLVURLZelvor::zlv_safeInitWithString(std::nullopt));
    EXPECT_EQ(log.count("Exception while initialising NSURL with string '(null)' - "), 1u);
    log.clear();
    EXPECT_FALSE(ZLVURLZelvor::zlv_safeInitWithString(std::string_view("")));
    EXPECT_FALSE(ZLVURLZelvor::zlv_safeInitWithString(std::string_view("https://example.com/a b")));
    EXPECT_TRUE(log.lines().empty());
    const auto url = ZLVURLZelvor::zlv_safeInitWithString(std::string_view("https://example.com/logo.png"));
    ASSERT_TRUE(url);
    EXPECT_EQ(url->host(), "example.com");
}

} // namespace
