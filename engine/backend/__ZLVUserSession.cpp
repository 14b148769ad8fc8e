#include "engine/backend/__ZLVUserSession.h"

#include "engine/backend/__ZLVJwt.h"
#include "engine/content/__ZLVJsonDataError.h"
#include "engine/content/__ZLVJsonHelper.h"
#include "engine/core/JsonValue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVRecordSerializer.h"
#include "engine/core/__ZLVStringHelper.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>

namespace {

// The class-name text and constant of the version word are fixed: they are part of the stored form.
constexpr uint32_t kUserSessionVersionWord = ZLV::versionWord("__ZLVUserSession", 5);

bool userSessionIsAccessTokenKey(const char* key) {
    std::string name = key ? key : "";
    const auto isBlank = [](unsigned char c) { return std::isspace(c) != 0; };
    name.erase(name.begin(), std::find_if_not(name.begin(), name.end(), isBlank));
    name.erase(std::find_if_not(name.rbegin(), name.rend(), isBlank).base(), name.end());
    return __ZLVStringHelper::toLower(name) == "access_token";
}

} // namespace

__ZLVUserSession::__ZLVUserSession(const JsonValue& reply, const std::string& deviceIdentifier)
    : _deviceIdentifier(deviceIdentifier) {
    if (reply.getTag() != JSON_OBJECT) {
        ZLV_LOG_WARNING("User session is not a dictionary, cannot parse");
        throw __ZLVJsonDataError("err_json_format");
    }
    for (const JsonEntry* member = reply.toNode(); member != nullptr; member = member->next) {
        if (userSessionIsAccessTokenKey(member->key)) {
            std::string token;
            __ZLVJsonHelper::parseString(member->value, token, "access_token");
            setJwtToken(token);
        }
    }
    _langCode = "en";
}

void __ZLVUserSession::setJwtToken(const std::string& jwtToken) {
    std::string error;
    if (__ZLVJwt::parseJwt(jwtToken, error, "").is_null()) {
        ZLV_LOG_ERROR("Failed to parse JWT token: %s", error.c_str());
        return;
    }
    _creationDate = __ZLVTime::now();
    _expirationDate = _creationDate + kLifetime;
    _jwtToken = jwtToken;
}

double __ZLVUserSession::getSecondsUntilExpiration() const {
    return -__ZLVTime::secondsSince(_expirationDate);
}

bool __ZLVUserSession::isExpired() const {
    return __ZLVTime::now() >= _expirationDate;
}

bool __ZLVUserSession::isValid() const {
    return !_jwtToken.empty() && __ZLVTime::now() >= _creationDate;
}

bool __ZLVUserSession::serialization(__ZLVSerializationOperation operation, std::iostream& stream) {
    __ZLVRecordSerializer record(operation, stream, kUserSessionVersionWord);
    return record.begin() && record.field("_langCode", _langCode) &&
           record.field("_deviceIdentifier", _deviceIdentifier) && record.field("_jwtToken", _jwtToken) &&
           record.field("_creationDate", _creationDate) && record.field("_expirationDate", _expirationDate) &&
           record.end();
}
