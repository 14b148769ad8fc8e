#include "api/model/ZLVUserConverter.h"

#include "api/model/ZLVUserSession.h"
#include "engine/backend/__ZLVUserSession.h"

std::shared_ptr<ZLVUserSession>
ZLVUserConverter::sessionFromMultiplatformSession(const std::shared_ptr<__ZLVUserSession>& session) {
    if (!session) {
        return nullptr;
    }
    const std::string device = session->getDeviceIdentifier();
    return std::make_shared<ZLVUserSession>(device, device, session->getLangCode());
}
