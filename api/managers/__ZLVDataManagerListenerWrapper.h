#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/__ZLVDataManagerListener.h"

class ZLVDataManagerDelegate;

// Forwards the data manager's cycle events to an application's delegate, which it holds weakly: the site
// as the application's site model, the content type as its public number and the errors of a phase as a
// map by position (ZLVDataTypes). The retrieved versions are kept from the application. Once the
// application releases the delegate, events are passed over silently; an event whose site model cannot
// be made is dropped.
class __ZLVDataManagerListenerWrapper : public __ZLVDataManagerListener {
public:
    explicit __ZLVDataManagerListenerWrapper(const std::shared_ptr<ZLVDataManagerDelegate>& listener);

    // The delegate; empty once it is gone. Lets the facade find the wrapper of a delegate it removes.
    std::shared_ptr<ZLVDataManagerDelegate> getListener() const { return _listener.lock(); }

    // Each calls the delegate only when it still exists and implements the operation (asked before
    // anything is converted) and the site model could be made.
    void onDataManagerReadyForSite(std::shared_ptr<__ZLVSite> site) override;
    void onDataManagerStartDataManagementForSite(std::shared_ptr<__ZLVSite> site,
                                                 bool dataFromOnline) override;
    void onDataManagerCompleteAllForSite(std::shared_ptr<__ZLVSite> site, bool isSuccessful,
                                         bool dataFromOnline,
                                         const std::vector<std::string>& errorMessages) override;
    void onDataManagerBeginProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType,
                                                 bool dataFromOnline) override;
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType,
                                               bool dataFromOnline, bool isSuccessful,
                                               const std::vector<std::string>& errorMessages) override;

private:
    std::weak_ptr<ZLVDataManagerDelegate> _listener;
};
