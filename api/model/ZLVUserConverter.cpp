#include "api/model/ZLVUserConverter.h"

#include "api/model/ZLVUserSession.h"
#include "engine/backend/__ZLVUserSession.h"

#include <unicode/ustring.h>

std::shared_ptr<ZLVUserSession>
ZLVUserConverter::sessionFromMultiplatformSession(const std::shared_ptr<__ZLVUserSession>& session) {
    if (!session) {
        return nullptr;
    }
    const std::optional<std::string> device = textFromUtf8(session->getDeviceIdentifier());
    return std::make_shared<ZLVUserSession>(textFromUtf8(session->getJwtToken()), device, device,
                                            textFromUtf8(session->getLangCode()));
}

std::optional<std::string> ZLVUserConverter::textFromUtf8(const std::string& bytes) {
    // ICU's conversion refuses stray, overlong and surrogate sequences.
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = 0;
    u_strFromUTF8(nullptr, 0, &length, bytes.data(), static_cast<int32_t>(bytes.size()), &status);
    if (status == U_BUFFER_OVERFLOW_ERROR || status == U_STRING_NOT_TERMINATED_WARNING || U_SUCCESS(status)) {
        return bytes;
    }
    return std::nullopt;
}
