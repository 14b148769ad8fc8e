/*
 * Turns the engine's data-cycle events into calls on the application's delegate. Each handler
 * takes the same path: a file-local helper yields the delegate if it is alive and wants the
 * operation, the site is wrapped in a public model, and the call is made with the remaining
 * arguments. The weak delegate pointer is the only state, so the handlers depend neither on one
 * another nor on the order of events.
 */
#include "api/managers/__ZLVDataManagerListenerWrapper.h"

#include "api/ZLVDataManagerDelegate.h"
#include "api/ZLVDataTypes.h"
#include "api/model/ZLVSite.h"

namespace {

// The delegate when it still exists and implements `operation`; empty otherwise.
std::shared_ptr<ZLVDataManagerDelegate> dataWrapperListener(const std::weak_ptr<ZLVDataManagerDelegate>& weak,
                                                            ZLVDataManagerDelegate::Operation operation) {
    // The strong pointer goes back to the caller, so the delegate that answered respondsTo is the
    // one called, and it cannot be destroyed in between.
    auto listener = weak.lock();
    if (!listener || !listener->respondsTo(operation)) {
        return nullptr;
    }
    return listener;
}

// Goes through the conversion function instead of casting, so the application is given the public
// number even where the engine's differs.
int32_t dataWrapperType(__ZLVDataType dataType) {
    return ZLVDataTypes::dataTypeFromEngineDataType(static_cast<int32_t>(dataType));
}

} // namespace

__ZLVDataManagerListenerWrapper::__ZLVDataManagerListenerWrapper(
    const std::shared_ptr<ZLVDataManagerDelegate>& listener)
    : _listener(listener) {}

void __ZLVDataManagerListenerWrapper::onDataManagerReadyForSite(std::shared_ptr<__ZLVSite> site) {
    // Asking first spares building a site model for a delegate that would not take the event.
    const auto listener =
        dataWrapperListener(_listener, ZLVDataManagerDelegate::Operation::DataManagerReadyForSite);
    if (!listener) {
        return;
    }
    // An empty model ends the event here, so the delegate gets a non-null site in this and the
    // other handlers.
    if (const auto model = ZLVSite::initWithSite(site)) {
        listener->onDataManagerReadyForSite(model);
    }
}

void __ZLVDataManagerListenerWrapper::onDataManagerStartDataManagementForSite(std::shared_ptr<__ZLVSite> site,
                                                                              bool dataFromOnline) {
    const auto listener = dataWrapperListener(
        _listener, ZLVDataManagerDelegate::Operation::DataManagerStartDataManagementForSite);
    if (!listener) {
        return;
    }
    if (const auto model = ZLVSite::initWithSite(site)) {
        listener->onDataManagerStartDataManagementForSite(model, dataFromOnline);
    }
}

void __ZLVDataManagerListenerWrapper::onDataManagerCompleteAllForSite(
    std::shared_ptr<__ZLVSite> site, bool isSuccessful, bool dataFromOnline,
    const std::vector<std::string>& errorMessages) {
    const auto listener =
        dataWrapperListener(_listener, ZLVDataManagerDelegate::Operation::DataManagerCompleteAllForSite);
    if (!listener) {
        return;
    }
    if (const auto model = ZLVSite::initWithSite(site)) {
        // The messages become a map here, whereas onDataManagerEndProcessingDataForSite hands them
        // over as the list it received.
        listener->onDataManagerCompleteAllForSite(model, isSuccessful, dataFromOnline,
                                                  ZLVDataTypes::errorMapFromErrorMessages(errorMessages));
    }
}

void __ZLVDataManagerListenerWrapper::onDataManagerBeginProcessingDataForSite(std::shared_ptr<__ZLVSite> site,
                                                                              __ZLVDataType dataType,
                                                                              bool dataFromOnline) {
    const auto listener = dataWrapperListener(
        _listener, ZLVDataManagerDelegate::Operation::DataManagerBeginProcessingDataForSite);
    if (!listener) {
        return;
    }
    if (const auto model = ZLVSite::initWithSite(site)) {
        listener->onDataManagerBeginProcessingDataForSite(model, dataWrapperType(dataType), dataFromOnline);
    }
}

// Mind the two neighbouring bools: here the online flag comes before the success flag, while the
// complete-all event has them the other way round. A swap would still compile and would report a
// failed online run as a successful offline one.
void __ZLVDataManagerListenerWrapper::onDataManagerEndProcessingDataForSite(
    std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType, bool dataFromOnline, bool isSuccessful,
    const std::vector<std::string>& errorMessages) {
    const auto listener = dataWrapperListener(
        _listener, ZLVDataManagerDelegate::Operation::DataManagerEndProcessingDataForSite);
    if (!listener) {
        return;
    }
    if (const auto model = ZLVSite::initWithSite(site)) {
        listener->onDataManagerEndProcessingDataForSite(model, dataWrapperType(dataType), dataFromOnline,
                                                        isSuccessful, errorMessages);
    }
}
