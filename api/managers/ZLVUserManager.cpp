/*
 * Connects the application to the engine's user manager for the login session and the preferred
 * language, checking language text for UTF-8 in both directions. Unlike the position and site
 * facades, this one may be built without an engine manager, so its instance methods test _cpp
 * before using it.
 */
#include "api/managers/ZLVUserManager.h"

#include <utility>

#include "api/ZLVLogger.h"
#include "api/model/ZLVUserConverter.h"
#include "api/model/ZLVUserSession.h"
#include "engine/backend/__ZLVUserManager.h"
#include "engine/backend/__ZLVUserSession.h"
#include "engine/core/__ZLVLogger.h"
#include "platform/locale/ZLVLocale.h"

std::shared_ptr<ZLVUserManager> ZLVUserManager::initWithCpp(std::shared_ptr<__ZLVUserManager> cpp) {
    return std::shared_ptr<ZLVUserManager>(new ZLVUserManager(std::move(cpp)));
}

ZLVUserManager::ZLVUserManager(std::shared_ptr<__ZLVUserManager> cpp)
    : _cpp(std::move(cpp)), _converter(std::make_shared<ZLVUserConverter>()) {}

void ZLVUserManager::addListener(const std::shared_ptr<ZLVUserManagerDelegate>& listener) {
    if (!_cpp) {
        return;
    }
    // The shared converter goes along so that the wrapper can turn engine sessions into public
    // ones.
    if (!_listenerWrappers.add(*_cpp, listener, _converter)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVUserManager::removeListener(const std::shared_ptr<ZLVUserManagerDelegate>& listener) {
    if (_cpp) {
        _listenerWrappers.remove(*_cpp, listener);
    }
}

std::optional<std::string> ZLVUserManager::preferredLanguage() const {
    if (!_cpp) {
        ZLV_PUBLIC_LOG_WARNING("Cannot get preferred language - no active multiplatform user manager found.");
        return std::nullopt;
    }
    std::string language = _cpp->getPreferredLanguage();
    if (language.empty()) {
        return std::nullopt;
    }
    // The conversion serves purely as a validity test; its result is dropped and the engine's own
    // text is returned.
    if (!ZLVUserConverter::textFromUtf8(language)) {
        ZLV_PUBLIC_LOG_WARNING("Cannot get preferred language - language received is NOT valid for UTF-8 "
                               "encoding. Something really awkward happened.");
        return std::nullopt;
    }
    return language;
}

void ZLVUserManager::setPreferredLanguage(const std::optional<std::string>& language) {
    if (!_cpp) {
        ZLV_PUBLIC_LOG_WARNING("Cannot set preferred language - no active multiplatform user manager found.");
        return;
    }
    // Tested after the manager, so a call with no language still logs the warning when there is no
    // manager. It must precede the dereference below.
    if (!language) {
        return;
    }
    if (!ZLVUserConverter::textFromUtf8(*language)) {
        ZLV_PUBLIC_LOG_WARNING(
            "Cannot set preferred language - please check if given value is valid for UTF-8 "
            "encoding.");
        return;
    }
    _cpp->setPreferredLanguage(engineLanguageCode(*language));
}

std::shared_ptr<ZLVUserSession> ZLVUserManager::currentUserSession() const {
    if (!_cpp) {
        ZLV_PUBLIC_LOG_WARNING(
            "Cannot get current user session - no active multiplatform user manager found.");
        return nullptr;
    }
    return _converter->sessionFromMultiplatformSession(_cpp->getUserSession());
}

std::string ZLVUserManager::engineLanguageCode(const std::string& identifier) {
    const auto parts = ZLVLocale::components(identifier);
    if (!parts) {
        return {};
    }
    std::string code = parts->languageCode;
    // The separators differ on purpose of the code's form: language "sr", script "Latn" and region
    // "RS" give "sr-Latn_RS", and without the script "sr_RS". Testing each part for emptiness
    // avoids a dangling "-" or "_".
    if (!parts->scriptCode.empty()) {
        code += "-" + parts->scriptCode;
    }
    if (!parts->countryCode.empty()) {
        code += "_" + parts->countryCode;
    }
    return code;
}
