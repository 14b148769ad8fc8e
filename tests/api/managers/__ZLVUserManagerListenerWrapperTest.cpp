#include "api/managers/__ZLVUserManagerListenerWrapper.h"

#include "api/ZLVUserManagerDelegate.h"
#include "api/model/ZLVUserConverter.h"
#include "api/model/ZLVUserSession.h"
#include "engine/backend/__ZLVUserSession.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

class Converter : public ZLVUserConverter {
public:
    std::shared_ptr<ZLVUserSession>
    sessionFromMultiplatformSession(const std::shared_ptr<__ZLVUserSession>& session) override {
        if (!session) {
            return nullptr;
        }
        return std::make_shared<ZLVUserSession>(session->getJwtToken(), session->getDeviceIdentifier(),
                                                session->getDeviceIdentifier(), session->getLangCode());
    }
};

class Delegate : public ZLVUserManagerDelegate {
public:
    void onUserManagerSessionUpdatedTo(const std::shared_ptr<ZLVUserSession>& session) override {
        sessions.push_back(session);
    }
    void onUserManagerPreferredLanguageUpdatedTo(const std::optional<std::string>& language) override {
        languages.push_back(language);
    }
    std::vector<std::shared_ptr<ZLVUserSession>> sessions;
    std::vector<std::optional<std::string>> languages;
};

TEST(UserManagerListenerWrapperTest, ForwardsConvertedSessionsAndLanguagesWhileBothEndsLive) {
    auto delegate = std::make_shared<Delegate>();
    auto converter = std::make_shared<Converter>();
    __ZLVUserManagerListenerWrapper wrapper(delegate, converter);
    EXPECT_EQ(wrapper.getListener(), delegate);

    auto session = std::make_shared<__ZLVUserSession>();
    session->setLangCode("de_CH");
    wrapper.onUserManagerSessionUpdated(session);
    // A dropped session converts to nothing and is not reported.
    wrapper.onUserManagerSessionUpdated(nullptr);
    wrapper.onUserManagerPreferredLanguageUpdated("Straße-ß");
    // Bytes that are not UTF-8 (a stray continuation byte, an overlong slash) arrive as none.
    wrapper.onUserManagerPreferredLanguageUpdated("de\x80");
    wrapper.onUserManagerPreferredLanguageUpdated("\xc0\xaf");
    ASSERT_EQ(delegate->sessions.size(), 1u);
    EXPECT_EQ(delegate->sessions[0]->preferredLanguage(), "de_CH");
    EXPECT_EQ(delegate->languages,
              (std::vector<std::optional<std::string>>{"Straße-ß", std::nullopt, std::nullopt}));

    // Without the converter sessions are passed over; languages still arrive.
    converter.reset();
    wrapper.onUserManagerSessionUpdated(session);
    wrapper.onUserManagerPreferredLanguageUpdated("fr");
    EXPECT_EQ(delegate->sessions.size(), 1u);
    EXPECT_EQ(delegate->languages.size(), 4u);
}

TEST(UserManagerListenerWrapperTest, AGoneDelegateIsPassedOverAndADelegateWithoutMessagesIsFine) {
    auto converter = std::make_shared<Converter>();
    {
        auto delegate = std::make_shared<Delegate>();
        __ZLVUserManagerListenerWrapper wrapper(delegate, converter);
        delegate.reset();
        EXPECT_EQ(wrapper.getListener(), nullptr);
        wrapper.onUserManagerSessionUpdated(std::make_shared<__ZLVUserSession>());
        wrapper.onUserManagerPreferredLanguageUpdated("fr");
    }
    auto silent = std::make_shared<ZLVUserManagerDelegate>();
    __ZLVUserManagerListenerWrapper wrapper(silent, converter);
    wrapper.onUserManagerSessionUpdated(std::make_shared<__ZLVUserSession>());
    wrapper.onUserManagerPreferredLanguageUpdated("fr");
}

} // namespace
