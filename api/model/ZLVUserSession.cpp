#include "api/model/ZLVUserSession.h"

#include <functional>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "api/categories/ZLVStringZelvor.h"
#include "api/model/ZLVModelText.h"

namespace {

// Mixes `value` into `seed`; unlike a plain exclusive or, two equal texts (the device identifier and its
// short form) do not cancel each other out.
size_t userSessionCombine(size_t seed, size_t value) {
    return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

} // namespace

bool ZLVUserSession::isEqual(const ZLVUserSession& other) const {
    return _deviceIdentifier == other._deviceIdentifier &&
           _deviceShortIdentifier == other._deviceShortIdentifier &&
           ZLVStringZelvor::zlv_isEqualToStringIgnoringCase(_languageCode, other._languageCode);
}

size_t ZLVUserSession::hash() const {
    // The language lower-cased as the equality compares it, so equal sessions hash alike.
    std::string language;
    icu::UnicodeString::fromUTF8(_languageCode).toLower(icu::Locale::getRoot()).toUTF8String(language);
    const std::hash<std::string> hashText;
    size_t seed = hashText(_deviceIdentifier);
    seed = userSessionCombine(seed, hashText(_deviceShortIdentifier));
    return userSessionCombine(seed, hashText(language));
}

std::string ZLVUserSession::description() const {
    return ZLVModelText::format(
        "<User session> Device identifier '%s' Device short identifier '%s' Preferred "
        "language '%s'",
        _deviceIdentifier.c_str(), _deviceShortIdentifier.c_str(), _languageCode.c_str());
}
