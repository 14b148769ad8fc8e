#include "engine/content/json/__ZLVJsonToUserSessionConverter.h"

bool __ZLVJsonToUserSessionConverter::parseGlobalData(const JsonValue& value) {
    _session = __ZLVUserSession(value, _deviceIdentifier);
    return !_session.getJwtToken().empty();
}
