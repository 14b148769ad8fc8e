/*
 * Presents one engine path session through public types. Each read asks the engine session again
 * and converts what it returns, so the facade stores no route, state or instruction that could go
 * stale. Two successive reads are separate questions: the session may have moved on between them,
 * for example from one route to the next.
 */
#include "api/managers/ZLVPathSession.h"

#include <utility>

#include "api/model/ZLVGraphConverter.h"
#include "api/model/ZLVLiveDirection.h"
#include "api/model/ZLVLocationAware.h"
#include "api/model/ZLVPath.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVLiveDirection.h"
#include "engine/routing/__ZLVPathSession.h"

std::shared_ptr<ZLVPathSession> ZLVPathSession::initWithCpp(std::shared_ptr<__ZLVPathSession> cpp) {
    if (!cpp) {
        return nullptr;
    }
    return std::shared_ptr<ZLVPathSession>(new ZLVPathSession(std::move(cpp)));
}

// The factory has already refused an empty session and the member is const, so the methods use
// _cpp without checking it.
ZLVPathSession::ZLVPathSession(std::shared_ptr<__ZLVPathSession> cpp) : _cpp(std::move(cpp)) {}

void ZLVPathSession::addListener(const std::shared_ptr<ZLVPathSessionDelegate>& listener) {
    // The engine replays the session to every registration, so a second one would replay it twice.
    if (!_listenerWrappers.add(*_cpp, listener)) {
        ZLV_LOG_INFO("Listener already added, will not attempt to add again");
    }
}

void ZLVPathSession::removeListener(const std::shared_ptr<ZLVPathSessionDelegate>& listener) {
    _listenerWrappers.remove(*_cpp, listener);
}

void ZLVPathSession::abort() {
    _cpp->abort();
}

std::shared_ptr<ZLVPath> ZLVPathSession::currentPath() const {
    return ZLVGraphConverter::pathWithMultiplatformPath(_cpp->getCurrentPath());
}

std::shared_ptr<ZLVLocationAware> ZLVPathSession::source() const {
    return ZLVLocationAware::initWithLocationAware(_cpp->getSource());
}

std::shared_ptr<ZLVLocationAware> ZLVPathSession::destination() const {
    return ZLVLocationAware::initWithLocationAware(_cpp->getDestination());
}

ZLVPathSessionState ZLVPathSession::state() const {
    // The engine's state is converted and not cast, so an engine value such as 9 reads as new.
    return ZLVGraphConverter::pathSessionStateFromMultiplatformPathSessionState(_cpp->getState());
}

std::string ZLVPathSession::failureMessage() const {
    return _cpp->getFailureMessage();
}

std::shared_ptr<ZLVLiveDirection> ZLVPathSession::liveDirection() const {
    // The instruction is put into a new record for each call, so a view handed out earlier does
    // not change when the session moves to its next instruction.
    return ZLVLiveDirection::initWithLiveDirection(
        std::make_shared<__ZLVLiveDirection>(_cpp->getLiveDirection()));
}
