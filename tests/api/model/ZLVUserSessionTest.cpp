// The login record and its converter: what the record holds of an engine session, and the equality and
// hash it keeps without the access token.
#include "api/model/ZLVUserSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <unordered_set>

#include "api/model/ZLVUserConverter.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/core/JsonReader.h"
#include "support/TestTokens.h"

namespace {

TEST(ZLVUserSessionTest, TheConverterCopiesTheDeviceTwiceAndTheLanguageAndNeverTheToken) {
    ZLVUserConverter converter;
    EXPECT_EQ(converter.sessionFromMultiplatformSession(nullptr), nullptr);
    const std::string token = TestTokens::unsignedToken(4'000'000'000);
    const JsonDocument reply("{\"access_token\":\"" + token + "\"}");
    auto engine = std::make_shared<__ZLVUserSession>(reply.root(), "device-42");
    ASSERT_EQ(engine->getJwtToken(), token);
    engine->setLangCode("pt_BR");
    const auto record = converter.sessionFromMultiplatformSession(engine);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->getDeviceIdentifier(), "device-42");
    EXPECT_EQ(record->getDeviceShortIdentifier(), "device-42");
    EXPECT_EQ(record->getLanguageCode(), "pt_BR");
    EXPECT_EQ(record->description(), "<User session> Device identifier 'device-42' Device short identifier "
                                     "'device-42' Preferred language 'pt_BR'");
    EXPECT_EQ(record->description().find(token), std::string::npos);
}

TEST(ZLVUserSessionTest, EqualityIgnoresTheLanguagesCaseAndTheHashFollows) {
    struct Case {
        ZLVUserSession other;
        bool equal;
    };
    const ZLVUserSession record("device-1", "device-1", "zh-Hant_TW");
    const Case cases[] = {
        {ZLVUserSession("device-1", "zh-Hant_TW"), true},
        {ZLVUserSession("device-1", "device-1", "ZH-hANT_tw"), true},
        {ZLVUserSession("device-2", "device-2", "zh-Hant_TW"), false},
        {ZLVUserSession("device-1", "d1", "zh-Hant_TW"), false},
        {ZLVUserSession("device-1", "device-1", "zh_TW"), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other.description());
        EXPECT_EQ(record == c.other, c.equal);
        if (c.equal) {
            EXPECT_EQ(record.hash(), c.other.hash());
        }
    }
    // The device identifier and its equal short form do not cancel out of the hash.
    const std::unordered_set<size_t> hashes{
        ZLVUserSession("a", "en").hash(), ZLVUserSession("b", "en").hash(), ZLVUserSession("c", "en").hash()};
    EXPECT_EQ(hashes.size(), 3u);
}

} // namespace
