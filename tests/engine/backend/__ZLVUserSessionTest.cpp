#include "engine/backend/__ZLVUserSession.h"

#include "engine/content/__ZLVJsonDataError.h"
#include "engine/core/JsonReader.h"
#include "support/LogCapture.h"
#include "support/ManualClock.h"
#include "support/TestTokens.h"

#include <gtest/gtest.h>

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

std::string littleEndian(uint64_t value, int bytes) {
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
    return out;
}

// The version words of the stored form, computed apart from the engine (crc32Variant written out in
// Python from its description in ZLVChecksums.h, checked on "abc" = 0xF5D3E796): the session's,
// crc32Variant("__ZLVUserSession") + 5; a text's and a time point's, crc32Variant("ZLV") + 3000 and + 4000.
constexpr uint32_t kStoredSessionWord = 0xFFE9FFC6;
constexpr uint32_t kStoredTextWord = 0xB637183D;
constexpr uint32_t kStoredTimePointWord = 0xB6371C25;

std::string storedText(const std::string& text) {
    return littleEndian(kStoredTextWord, 4) + littleEndian(text.size(), 8) + text;
}

std::string storedTimePoint(int64_t microseconds) {
    return littleEndian(kStoredTimePointWord, 4) + littleEndian(static_cast<uint64_t>(microseconds), 8);
}

// The stored login, written by hand from the format (ZLVSerialization.h): language, device identifier and
// token are three texts side by side, each a different value, so that fields stored in another order
// cannot read back as the same session; then the creation and the expiration, 1800 s apart.
TEST(UserSessionTest, StoredFormIsPinnedFieldByField) {
    constexpr int64_t kCreated = kNow * 1'000'000 + 123'456;
    ManualClock clock(kCreated);
    const std::string jwt = token(3600);
    const std::string golden = littleEndian(kStoredSessionWord, 4) + storedText("de_CH") +
                               storedText("device-7") + storedText(jwt) + storedTimePoint(kCreated) +
                               storedTimePoint(kCreated + 1'800'000'000);

    __ZLVUserSession session = fromReply("{\"access_token\":\"" + jwt + "\"}", "device-7");
    session.setLangCode("de_CH");
    std::stringstream written;
    ASSERT_TRUE(session.serialization(__ZLVSerializationOperation::Serialize, written));
    EXPECT_EQ(written.str(), golden);

    // A session stored by an earlier build reads back field by field.
    std::stringstream stored(golden);
    __ZLVUserSession read;
    ASSERT_TRUE(read.serialization(__ZLVSerializationOperation::Deserialize, stored));
    EXPECT_EQ(read.getLangCode(), "de_CH");
    EXPECT_EQ(read.getDeviceIdentifier(), "device-7");
    EXPECT_EQ(read.getJwtToken(), jwt);
    EXPECT_EQ(read.getCreationDate().time_since_epoch(), std::chrono::microseconds(kCreated));
    EXPECT_DOUBLE_EQ(read.getSecondsUntilExpiration(), 1800.0);
    EXPECT_EQ(stored.peek(), std::char_traits<char>::eof());

    LogCapture log;
    std::string changed = golden;
    changed[0] ^= 1;
    std::stringstream wrong(changed);
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, wrong));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));
    std::stringstream empty;
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, empty));
}

} // namespace
