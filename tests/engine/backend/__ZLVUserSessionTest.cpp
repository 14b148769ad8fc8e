#include "engine/backend/__ZLVUserSession.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TestTokens.h"

#include <gtest/gtest.h>

#include <cstring>
#include <sstream>

namespace {

constexpr int64_t kNow = 1'700'000'000;

// Unsigned in effect: the session does not check signatures.
std::string token(int64_t expOffset) {
    return TestTokens::unsignedToken(kNow + expOffset);
}

__ZLVUserSession fromReply(const std::string& reply, const std::string& device = "device-1") {
    const JsonDocument document(reply);
    EXPECT_TRUE(document.ok()) << reply;
    return __ZLVUserSession(document.root(), device);
}

TEST(UserSessionTest, TokenFromTheReplyWhateverTheKeysCaseAndBlanks) {
    ManualClock clock(kNow * 1'000'000);
    const std::string t = token(3600);
    for (const char* key : {"access_token", "ACCESS_TOKEN", " Access_Token "}) {
        const auto session =
            fromReply("{\"token_type\":\"bearer\",\"" + std::string(key) + "\":\"" + t + "\"}");
        EXPECT_EQ(session.getJwtToken(), t) << key;
        EXPECT_EQ(session.getDeviceIdentifier(), "device-1");
        EXPECT_EQ(session.getLangCode(), "en");
        EXPECT_TRUE(session.isValid());
        EXPECT_FALSE(session.isExpired());
    }
    // A later matching member is tried after an earlier one; a refused one changes nothing.
    EXPECT_EQ(fromReply("{\"access_token\":\"" + t + "\",\"access_token \":\"bad\"}").getJwtToken(), t);
    EXPECT_EQ(fromReply("{\"access_token\":null}").getJwtToken(), "");
}

TEST(UserSessionTest, RepliesRefused) {
    LogCapture log;
    EXPECT_THROW(fromReply("[1]"), __ZLVJsonDataError);
    EXPECT_TRUE(log.contains("User session is not a dictionary, cannot parse"));
    EXPECT_THROW(fromReply("{\"access_token\":{}}"), __ZLVJsonDataError);
}

TEST(UserSessionTest, LifetimeRunsFromAcceptanceWhateverTheTokensExp) {
    ManualClock clock(kNow * 1'000'000);
    __ZLVUserSession session;
    EXPECT_FALSE(session.isValid());
    session.setJwtToken(token(5 * 24 * 3600));
    EXPECT_DOUBLE_EQ(session.getSecondsUntilExpiration(), 1800.0);
    clock.advanceMilliseconds(1'799'999);
    EXPECT_FALSE(session.isExpired());
    EXPECT_GT(session.getSecondsUntilExpiration(), 0.0);
    clock.advanceMilliseconds(1);
    EXPECT_TRUE(session.isExpired());
    EXPECT_TRUE(session.isValid());

    LogCapture log;
    const std::string expired = token(-3600);
    session.setJwtToken(expired);
    EXPECT_TRUE(log.contains("Failed to parse JWT token: Expired token"));
    EXPECT_NE(session.getJwtToken(), expired);
    for (const std::string& line : log.lines()) {
        EXPECT_EQ(line.find(expired), std::string::npos);
    }

    // A creation in the future of the clock (the clock stepped back) is not valid.
    clock.stepSystemClock(-2000'000'000);
    EXPECT_FALSE(session.isValid());
}

TEST(UserSessionTest, StoredFormRoundTripAndVersionCheck) {
    ManualClock clock(kNow * 1'000'000 + 123'456);
    __ZLVUserSession session;
    session.setJwtToken(token(60));
    session.setLangCode("de_CH");
    std::stringstream stream;
    ASSERT_TRUE(session.serialization(__ZLVSerializationOperation::Serialize, stream));
    const std::string bytes = stream.str();
    uint32_t word = 0;
    std::memcpy(&word, bytes.data(), 4);
    EXPECT_EQ(word, ZLV::crc32Variant("__ZLVUserSession") + 5);
    // The creation date comes before the expiration date.
    int64_t creation = 0;
    std::memcpy(&creation, bytes.data() + bytes.size() - 20, 8);
    EXPECT_EQ(creation, kNow * 1'000'000 + 123'456);

    __ZLVUserSession read;
    ASSERT_TRUE(read.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_TRUE(read == session);
    EXPECT_EQ(read.getLangCode(), "de_CH");

    LogCapture log;
    std::string changed = bytes;
    changed[0] ^= 1;
    std::stringstream wrong(changed);
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, wrong));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
    std::stringstream empty;
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, empty));
}

} // namespace
