#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/__ZLVDataType.h"
#include "engine/core/ZLVUnset.h"

class __ZLVSite;

// Events of the data manager while it brings a site's content up to date. Every callback has an
// empty default body: a listener overrides only the events it needs. Listeners are held through
// shared pointers and called on the queue they registered with.
class __ZLVDataManagerListener {
public:
    virtual ~__ZLVDataManagerListener() = default;

    // One content type of `site` has been processed (stored, when `isSuccessful`). The site of the
    // global scope has the identifier ZLV::kUnset. `errorMessages` is empty on success.
    virtual void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site,
                                                       __ZLVDataType dataType, bool dataFromOnline,
                                                       bool isSuccessful,
                                                       const std::vector<std::string>& errorMessages) {
        (void)site;
        (void)dataType;
        (void)dataFromOnline;
        (void)isSuccessful;
        (void)errorMessages;
    }
};
