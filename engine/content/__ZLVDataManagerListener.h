#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/__ZLVDataType.h"
#include "engine/core/ZLVUnset.h"

class __ZLVDataTypeVersions;
class __ZLVSite;

// Events of the data manager while it brings a site's content up to date. Every callback has an
// empty default body: a listener overrides only the events it needs. Listeners are held through
// shared pointers and called on the queue they registered with (the process-wide queue without one),
// never on the data manager's queue unless they registered it.
//
// `site` is the site as the site-building manager knows it, or a new site with the identifier and an
// empty title when it knows none (always for the global content, identifier ZLV::kUnset).
// `dataFromOnline` is false for content from the offline archive, true for content from the backend.
// Arguments are copies: a listener may keep them.
//
// Order within one phase (offline first when there is an archive, then online): start; then either a
// failed completion ("Failed to get offline versions" / "Failed to get online versions"), or ready (when
// the stored content is already complete), versions retrieved, one begin per out-of-date type in
// ascending type order, one end per type as each finishes, ready again (when now complete), completion.
class __ZLVDataManagerListener {
public:
    virtual ~__ZLVDataManagerListener() = default;

    // The stored content of `site` is complete (points of interest, obstacles and graph for every
    // building). Never sent for the global content.
    virtual void onDataManagerReadyForSite(std::shared_ptr<__ZLVSite> site) { (void)site; }

    virtual void onDataManagerStartDataManagementForSite(std::shared_ptr<__ZLVSite> site,
                                                         bool dataFromOnline) {
        (void)site;
        (void)dataFromOnline;
    }

    // The phase ended: `isSuccessful` when the version records were found and no type failed;
    // `errorMessages` holds the text of every error ("<text> [<code>]"), empty on success.
    virtual void onDataManagerCompleteAllForSite(std::shared_ptr<__ZLVSite> site, bool isSuccessful,
                                                 bool dataFromOnline,
                                                 const std::vector<std::string>& errorMessages) {
        (void)site;
        (void)isSuccessful;
        (void)dataFromOnline;
        (void)errorMessages;
    }

    virtual void onDataManagerBeginProcessingDataForSite(std::shared_ptr<__ZLVSite> site,
                                                         __ZLVDataType dataType, bool dataFromOnline) {
        (void)site;
        (void)dataType;
        (void)dataFromOnline;
    }

    // One content type of `site` has been processed (stored, when `isSuccessful`). `errorMessages` is
    // empty on success.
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

    // The version record of `site` as received in this phase (not the stored one), sent even when
    // nothing needs updating.
    virtual void onDataManagerVersionsRetrieved(std::shared_ptr<__ZLVSite> site, bool dataFromOnline,
                                                const __ZLVDataTypeVersions& versions) {
        (void)site;
        (void)dataFromOnline;
        (void)versions;
    }
};
