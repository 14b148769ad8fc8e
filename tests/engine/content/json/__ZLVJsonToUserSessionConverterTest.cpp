/*
 * Hands login response texts to the converter and checks both the session it builds and what
 * reaches the log. The manual clock decides whether the sample token, whose expiry is fixed, still
 * counts as valid. A log capture is set up before the conversion it watches, and its lines are
 * then searched for pieces of the token, after success as after failure.
 */
#include <gtest/gtest.h>

#include "engine/content/json/__ZLVJsonToUserSessionConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVTime.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"

namespace {

// RFC 7515, appendix A.1: an HS256 token whose "exp" is 1300819380.
const std::string kRfcToken =
    "eyJ0eXAiOiJKV1QiLA0KICJhbGciOiJIUzI1NiJ9."
    "eyJpc3MiOiJqb2UiLA0KICJleHAiOjEzMDA4MTkzODAsDQogImh0dHA6Ly9leGFtcGxlLmNvbS9pc19yb290"
    "Ijp0cnVlfQ."
    "dBjftJeZ4CVP-mB92K27uhbUJU1p1r_wW1gFWFOEjXk";
// In seconds this is 1300819280; the manual clock counts microseconds, so the tests multiply it by
// 1'000'000.
constexpr int64_t kBeforeExpiry = 1300819380LL - 100;

// Looks for the start of the header and the start of the signature, so a line that quotes just one
// end of the token is found too.
bool logHoldsTokenPart(const LogCapture& log) {
    for (const auto& line : log.lines()) {
        if (line.find("eyJ0eXAi") != std::string::npos || line.find("dBjftJeZ4CVP") != std::string::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

TEST(JsonToUserSessionConverterTest, ReadableTokenGivesASessionWithLanguageAndExpiry) {
    ManualClock clock(kBeforeExpiry * 1'000'000);
    LogCapture log;
    // The second text nests the token in "body" and spells the key with blanks and capitals; both
    // must give the same session.
    for (const std::string& text : {R"({"access_token": ")" + kRfcToken + R"(", "token_type": "bearer"})",
                                    R"({"body": {" Access_Token ": ")" + kRfcToken + R"("}})"}) {
        __ZLVJsonToUserSessionConverter converter;
        converter.setDeviceIdentifier("device-1");
        ASSERT_TRUE(converter.convertJson(text, ZLV::kUnset));
        const auto session = converter.getUserSession();
        EXPECT_EQ(session.getJwtToken(), kRfcToken);
        EXPECT_EQ(session.getDeviceIdentifier(), "device-1");
        EXPECT_EQ(session.getLangCode(), "en");
        EXPECT_EQ(__ZLVTime::toSeconds(session.getCreationDate()), static_cast<double>(kBeforeExpiry));
        // The session ends 1800 seconds after its creation, at 1300821080, although the token
        // itself expires after 100 seconds.
        EXPECT_EQ(__ZLVTime::toSeconds(session.getExpirationDate()),
                  static_cast<double>(kBeforeExpiry + 1800));
    }
    EXPECT_FALSE(logHoldsTokenPart(log));
}

TEST(JsonToUserSessionConverterTest, ResponsesWithoutAUsableTokenFail) {
    // The cut token keeps 40 characters, which is the header segment without its dot, so payload
    // and signature are missing.
    const std::string cases[] = {
        R"({"access_token": "not.a.jwt"})",
        R"({"token": ")" + kRfcToken + R"("})",
        R"({"access_token": null})",
        R"({"access_token": ")" + kRfcToken.substr(0, 40) + R"("})",
        R"(["x"])",
        R"({"access_token": {}})",
    };
    ManualClock clock(kBeforeExpiry * 1'000'000);
    for (const auto& text : cases) {
        LogCapture log;
        __ZLVJsonToUserSessionConverter converter;
        EXPECT_FALSE(converter.convertJson(text, ZLV::kUnset)) << text;
        EXPECT_TRUE(converter.getUserSession().getJwtToken().empty()) << text;
        EXPECT_FALSE(logHoldsTokenPart(log)) << text;
    }
}

TEST(JsonToUserSessionConverterTest, ExpiredTokenFails) {
    // One hour past the token's expiry, so the time alone makes this token fail.
    ManualClock clock((1300819380LL + 3600) * 1'000'000);
    __ZLVJsonToUserSessionConverter converter;
    EXPECT_FALSE(converter.convertJson(R"({"access_token": ")" + kRfcToken + R"("})", ZLV::kUnset));
}

TEST(JsonToUserSessionConverterTest, SyntaxErrorNeverLogsTheResponse) {
    LogCapture log;
    __ZLVJsonToUserSessionConverter converter;
    // The comma before "expires_in" is missing, so the syntax error comes after the whole token.
    const std::string text = R"({"access_token": ")" + kRfcToken + R"(" "expires_in": })";
    EXPECT_FALSE(converter.convertJson(text, ZLV::kUnset));
    EXPECT_FALSE(logHoldsTokenPart(log));
    // The log gives the size of the response in place of its text.
    EXPECT_TRUE(log.contains("Given JSON is not OK! login response document of " +
                             std::to_string(text.size()) + " bytes, error "));
}
