// The login record and its converter: what the record holds of an engine session, the equality and hash
// over every field, and a text form that never shows the token.
#include "api/model/ZLVUserSession.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <unordered_set>

#include "api/model/ZLVUserConverter.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/core/JsonReader.h"
#include "support/TestTokens.h"

namespace {

TEST(ZLVUserSessionTest, TheConverterCopiesTokenDeviceTwiceAndLanguageAndLeavesNoUsername) {
    ZLVUserConverter converter;
    EXPECT_EQ(converter.sessionFromMultiplatformSession(nullptr), nullptr);
    const std::string token = TestTokens::unsignedToken(4'000'000'000);
    const JsonDocument reply("{\"access_token\":\"" + token + "\"}");
    auto engine = std::make_shared<__ZLVUserSession>(reply.root(), "device-42");
    ASSERT_EQ(engine->getJwtToken(), token);
    engine->setLangCode("pt_BR");
    const auto record = converter.sessionFromMultiplatformSession(engine);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->authenticationToken(), token);
    EXPECT_EQ(record->username(), std::nullopt);
    EXPECT_EQ(record->deviceIdentifier(), "device-42");
    EXPECT_EQ(record->deviceShortIdentifier(), "device-42");
    EXPECT_EQ(record->preferredLanguage(), "pt_BR");
    EXPECT_EQ(record->description(),
              "<User session> Auth token '<hidden>' Device identifier 'device-42' Device "
              "short identifier 'device-42' Preferred language 'pt_BR'");
    // Nor any piece of the token: its signature is what a reader could replay with.
    const std::string signature = token.substr(token.rfind('.') + 1);
    EXPECT_EQ(record->description().find(signature), std::string::npos);

    // Two conversions of one session are equal records with one hash.
    const auto again = converter.sessionFromMultiplatformSession(engine);
    EXPECT_TRUE(*again == *record);
    EXPECT_EQ(again->hash(), record->hash());

    // Engine bytes that are not UTF-8 arrive as none.
    engine->setLangCode("pt\xff");
    EXPECT_EQ(converter.sessionFromMultiplatformSession(engine)->preferredLanguage(), std::nullopt);
}

TEST(ZLVUserSessionTest, EqualityComparesEveryFieldAndTheLanguageWithoutCaseAndTheHashFollows) {
    struct Case {
        ZLVUserSession other;
        bool equal;
    };
    const ZLVUserSession record("token-1", "device-1", "device-1", "zh-Hant_TW");
    const Case cases[] = {
        {ZLVUserSession("token-1", "device-1", "device-1", "zh-Hant_TW"), true},
        {ZLVUserSession("token-1", "device-1", "device-1", "ZH-hANT_tw"), true},
        // Differing only in the token.
        {ZLVUserSession("token-2", "device-1", "device-1", "zh-Hant_TW"), false},
        {ZLVUserSession(std::nullopt, "device-1", "device-1", "zh-Hant_TW"), false},
        {ZLVUserSession("token-1", "device-2", "device-2", "zh-Hant_TW"), false},
        {ZLVUserSession("token-1", "device-1", "d1", "zh-Hant_TW"), false},
        {ZLVUserSession("token-1", "device-1", "device-1", "zh_TW"), false},
        {ZLVUserSession("token-1", "device-1", "device-1", std::nullopt), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.other.description());
        EXPECT_EQ(record == c.other, c.equal);
        EXPECT_EQ(c.other == record, c.equal);
        if (c.equal) {
            EXPECT_EQ(record.hash(), c.other.hash());
        }
    }
    // None equals none only.
    const ZLVUserSession empty(std::nullopt, std::nullopt, std::nullopt, std::nullopt);
    EXPECT_TRUE(empty == ZLVUserSession(std::nullopt, std::nullopt, std::nullopt, std::nullopt));
    EXPECT_FALSE(empty == ZLVUserSession(std::nullopt, std::nullopt, std::nullopt, ""));
    EXPECT_EQ(empty.description(),
              "<User session> Auth token '(null)' Device identifier '(null)' Device short "
              "identifier '(null)' Preferred language '(null)'");

    // The device identifier and its equal short form do not cancel out of the hash.
    const std::unordered_set<size_t> hashes{ZLVUserSession("t", "a", "a", "en").hash(),
                                            ZLVUserSession("t", "b", "b", "en").hash(),
                                            ZLVUserSession("t", "c", "c", "en").hash()};
    EXPECT_EQ(hashes.size(), 3u);
}

} // namespace
