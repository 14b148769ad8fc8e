#include "api/model/ZLVUserSession.h"

#include <functional>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include "api/categories/ZLVStringZelvor.h"

bool ZLVUserSession::isEqual(const ZLVUserSession& other) const {
    return _deviceIdentifier == other._deviceIdentifier &&
           ZLVStringZelvor::zlv_isEqualToStringIgnoringCase(_languageCode, other._languageCode);
}

size_t ZLVUserSession::hash() const {
    // The language lower-cased as the equality compares it, so equal sessions hash alike.
    std::string language;
    icu::UnicodeString::fromUTF8(_languageCode).toLower(icu::Locale::getRoot()).toUTF8String(language);
    return std::hash<std::string>()(_deviceIdentifier) ^ std::hash<std::string>()(language);
}
