#pragma once

#include <memory>
#include <optional>
#include <string>

#include "api/ZLVUserManagerDelegate.h"
#include "api/managers/ZLVListenerWrapperSet.h"
#include "api/managers/ZLVUserManagerInterface.h"
#include "api/managers/__ZLVUserManagerListenerWrapper.h"

class __ZLVUserManager;
class ZLVUserConverter;

// The application's door to the device's login and its preferred content language, over the engine's
// user manager, which logs in and keeps the session. The login record (ZLVUserSession) holds the session's
// access token for the application; no text form of it or of the login shows the token.
//
// Without an engine manager every operation logs a warning (public line) and answers none or does
// nothing. The facade owns one session converter and hands it to each delegate wrapper, which holds it
// weakly: delegates hear of new logins while the facade lives.
//
// The operations run on the caller's thread and wait for the engine manager's queue; a language change
// reaches delegates afterwards, on "ZLVGlobalDispatchQueue".
class ZLVUserManager : public ZLVUserManagerInterface {
public:
    // A facade over `cpp`, also over none.
    static std::shared_ptr<ZLVUserManager> initWithCpp(std::shared_ptr<__ZLVUserManager> cpp);

    // Registers `listener`. The very same object again only logs "Listener already added, will not
    // attempt to add again" (info, engine line).
    void addListener(const std::shared_ptr<ZLVUserManagerDelegate>& listener) override;
    // Unregisters `listener`; nothing for one that is not registered.
    void removeListener(const std::shared_ptr<ZLVUserManagerDelegate>& listener) override;

    // The session's language code, or the kept preferred language before a session; none when empty or
    // not UTF-8 (warning).
    std::optional<std::string> preferredLanguage() const override;
    // Hands the engine the code of a locale identifier as language, script, region: "zh-Hant-TW" gives
    // "zh-Hant_TW", "en-GB" gives "en_GB", "fr" gives "fr". None does nothing; a text that is not UTF-8 is
    // refused with a warning.
    void setPreferredLanguage(const std::optional<std::string>& language) override;
    // None before the first login.
    std::shared_ptr<ZLVUserSession> currentUserSession() const override;

    // The code setPreferredLanguage hands the engine for `identifier`: the language code, then "-" and
    // the script, then "_" and the region, each when the identifier has it; empty when it names no
    // language.
    static std::string engineLanguageCode(const std::string& identifier);

private:
    explicit ZLVUserManager(std::shared_ptr<__ZLVUserManager> cpp);

    const std::shared_ptr<__ZLVUserManager> _cpp;
    const std::shared_ptr<ZLVUserConverter> _converter;
    ZLVListenerWrapperSet<ZLVUserManagerDelegate, __ZLVUserManagerListenerWrapper> _listenerWrappers;
};
