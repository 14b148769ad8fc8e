#include "api/model/ZLVUserSession.h"

#include <functional>
#include <unicode/locid.h>
#include <unicode/unistr.h>
#include <utility>

#include "api/categories/ZLVStringZelvor.h"
#include "api/model/ZLVModelText.h"

namespace {

// Mixes `value` into `seed`. A plain exclusive or would let the device identifier and its short form,
// which are always equal, cancel each other out of the hash.
size_t userSessionCombine(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

// An absent text contributes 0.
size_t userSessionTextHash(const std::optional<std::string>& text) {
    return text ? std::hash<std::string>()(*text) : 0;
}

const char* userSessionText(const std::optional<std::string>& text) {
    return text ? text->c_str() : "(null)";
}

} // namespace

ZLVUserSession::ZLVUserSession(std::optional<std::string> authenticationToken,
                               std::optional<std::string> deviceIdentifier,
                               std::optional<std::string> deviceShortIdentifier,
                               std::optional<std::string> preferredLanguage)
    : _authenticationToken(std::move(authenticationToken)), _deviceIdentifier(std::move(deviceIdentifier)),
      _deviceShortIdentifier(std::move(deviceShortIdentifier)),
      _preferredLanguage(std::move(preferredLanguage)) {}

bool ZLVUserSession::isEqual(const ZLVUserSession& other) const {
    if (_username != other._username || _authenticationToken != other._authenticationToken ||
        _deviceIdentifier != other._deviceIdentifier ||
        _deviceShortIdentifier != other._deviceShortIdentifier) {
        return false;
    }
    if (!_preferredLanguage || !other._preferredLanguage) {
        return !_preferredLanguage && !other._preferredLanguage;
    }
    return ZLVStringZelvor::zlv_isEqualToStringIgnoringCase(*_preferredLanguage, *other._preferredLanguage);
}

size_t ZLVUserSession::hash() const {
    // The language lower-cased as the equality compares it, so equal sessions hash alike.
    std::optional<std::string> language;
    if (_preferredLanguage) {
        language.emplace();
        icu::UnicodeString::fromUTF8(*_preferredLanguage)
            .toLower(icu::Locale::getRoot())
            .toUTF8String(*language);
    }
    size_t seed = userSessionTextHash(_username);
    seed = userSessionCombine(seed, userSessionTextHash(_authenticationToken));
    seed = userSessionCombine(seed, userSessionTextHash(_deviceIdentifier));
    seed = userSessionCombine(seed, userSessionTextHash(_deviceShortIdentifier));
    return userSessionCombine(seed, userSessionTextHash(language));
}

std::string ZLVUserSession::description() const {
    return ZLVModelText::format(
        "<User session> Auth token '%s' Device identifier '%s' Device short identifier "
        "'%s' Preferred language '%s'",
        _authenticationToken ? kTokenMask : "(null)", userSessionText(_deviceIdentifier),
        userSessionText(_deviceShortIdentifier), userSessionText(_preferredLanguage));
}
