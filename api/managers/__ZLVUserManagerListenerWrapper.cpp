/*
 * Translates engine user events into delegate calls. Each handler locks the delegate first and
 * keeps that strong reference for the whole call, then asks whether the operation is implemented
 * before converting anything.
 */
#include "api/managers/__ZLVUserManagerListenerWrapper.h"

#include "api/ZLVUserManagerDelegate.h"
#include "api/model/ZLVUserConverter.h"
#include "api/model/ZLVUserSession.h"

__ZLVUserManagerListenerWrapper::__ZLVUserManagerListenerWrapper(
    const std::shared_ptr<ZLVUserManagerDelegate>& listener,
    const std::shared_ptr<ZLVUserConverter>& converter)
    : _listener(listener), _converter(converter) {}

void __ZLVUserManagerListenerWrapper::onUserManagerSessionUpdated(std::shared_ptr<__ZLVUserSession> session) {
    const auto listener = _listener.lock();
    if (!listener || !listener->respondsTo(ZLVUserManagerDelegate::Operation::UserManagerSessionUpdatedTo)) {
        return;
    }
    // Locked only after the delegate has passed its checks, and held until the session is
    // converted.
    const auto converter = _converter.lock();
    if (!converter) {
        return;
    }
    if (auto converted = converter->sessionFromMultiplatformSession(session)) {
        listener->onUserManagerSessionUpdatedTo(converted);
    }
}

void __ZLVUserManagerListenerWrapper::onUserManagerPreferredLanguageUpdated(const std::string& language) {
    const auto listener = _listener.lock();
    if (listener &&
        listener->respondsTo(ZLVUserManagerDelegate::Operation::UserManagerPreferredLanguageUpdatedTo)) {
        // The text conversion is a static call, so language updates do not depend on _converter
        // still being alive.
        listener->onUserManagerPreferredLanguageUpdatedTo(ZLVUserConverter::textFromUtf8(language));
    }
}
