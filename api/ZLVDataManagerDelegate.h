#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "api/ZLVDataTypes.h"

class ZLVSite;

// What an application implements to watch the content cycle of the data manager facade. The facade holds
// each delegate weakly: an application keeps its delegate alive for as long as it wants to be told.
// Called on the process-wide queue "ZLVGlobalDispatchQueue", in the order the engine announced.
//
// `site` is the site the content belongs to; the global content (configuration, beacons, codecs, sites,
// geofences, feature types) comes with a site whose internal identifier is
// ZLVDataManagerInterface::kGlobalContentSite and whose title is empty. `dataFromOnline` is false while
// the engine works from the offline content archive, true while it works from the backend. `dataType`
// is a public content type (ZLVDataTypes), ZLVDataTypes::kNone for an engine type that has none.
class ZLVDataManagerDelegate {
public:
    // The operations a delegate may implement.
    enum class Operation {
        DataManagerReadyForSite,
        DataManagerStartDataManagementForSite,
        DataManagerCompleteAllForSite,
        DataManagerBeginProcessingDataForSite,
        DataManagerEndProcessingDataForSite,
    };

    virtual ~ZLVDataManagerDelegate() = default;

    // Whether this delegate implements `operation`; asked before anything is converted for it. A
    // delegate that implements only some operations answers false for the others. Default: all.
    virtual bool respondsTo(Operation operation) const {
        (void)operation;
        return true;
    }

    // The stored content of the site is complete enough for routing and display. Optional.
    virtual void onDataManagerReadyForSite(const std::shared_ptr<ZLVSite>& site) { (void)site; }
    // A phase of the site's cycle starts. Optional.
    virtual void onDataManagerStartDataManagementForSite(const std::shared_ptr<ZLVSite>& site,
                                                         bool dataFromOnline) {
        (void)site;
        (void)dataFromOnline;
    }
    // A phase ended; successful exactly when `errorMessages` is empty. Each error reads "<text> [<code>]",
    // or "Failed to get offline versions" / "Failed to get online versions". Optional.
    virtual void onDataManagerCompleteAllForSite(const std::shared_ptr<ZLVSite>& site, bool isSuccessful,
                                                 bool dataFromOnline,
                                                 const ZLVDataTypes::ErrorMap& errorMessages) {
        (void)site;
        (void)isSuccessful;
        (void)dataFromOnline;
        (void)errorMessages;
    }
    // One content type starts being processed. Optional.
    virtual void onDataManagerBeginProcessingDataForSite(const std::shared_ptr<ZLVSite>& site,
                                                         int32_t dataType, bool dataFromOnline) {
        (void)site;
        (void)dataType;
        (void)dataFromOnline;
    }
    // One content type was processed (stored when successful); at most its one error. Optional.
    virtual void onDataManagerEndProcessingDataForSite(const std::shared_ptr<ZLVSite>& site, int32_t dataType,
                                                       bool dataFromOnline, bool isSuccessful,
                                                       const std::vector<std::string>& errorMessages) {
        (void)site;
        (void)dataType;
        (void)dataFromOnline;
        (void)isSuccessful;
        (void)errorMessages;
    }
};
