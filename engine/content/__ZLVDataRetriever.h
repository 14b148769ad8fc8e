#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/content/__ZLVDataManagementError.h"
#include "engine/content/__ZLVDataType.h"
#include "engine/content/__ZLVDataTypeVersions.h"

class __ZLVNetworkCoordinator;

// (error, document text): an empty error text means success; the code is the HTTP status of the
// answer, 200 for a file read from the offline folder. The text is the callback's own, to keep or move.
using __ZLVDataRetrieverCallback =
    std::function<void(const __ZLVDataManagementError& error, std::string text)>;

// Fetches the raw JSON text of one content type of one site (or of the global content, site
// ZLV::kUnset), from the backend or from the offline data folder that the content archive is unpacked
// into, and reads the version records. It neither parses content nor stores it.
//
// Offline folder layout: the global files directly in it, a site's files in a sub-folder named by the
// site identifier in decimal, and ".signature_cache" (the signature of the archive last unpacked there)
// directly in it. The cache is written only after a successful unpacking, so an archive that fails
// verification is refused again, and logged, at every start.
//
// Online requests go through the network coordinator. A content base address (the versions record's
// "cdnUrl") must be https (plain http only to a loopback host); requests to another origin than the
// backend's carry neither the access token nor the device identifier.
//
// Every retrieval answers through its callback exactly once: offline before it returns, online later on
// the coordinator's queue "NetworkCoordinatorQueue". Callers must be ready to be called there.
//
// Concurrency: no lock. The offline folder and the client identifier are set by the owner (the data
// manager) while no retrieval runs; the online reply handlers touch nothing of the retriever, so an
// answer arriving after the retriever is gone is still delivered safely.
class __ZLVDataRetriever {
public:
    using VersionsCallback =
        std::function<void(const std::unordered_map<int32_t, __ZLVDataTypeVersions>& versions)>;

    // Stores the coordinator and calls setOfflineDataFile with the two paths.
    __ZLVDataRetriever(std::shared_ptr<__ZLVNetworkCoordinator> networkCoordinator,
                       const std::string& archivePath, const std::string& offlineDataDirectory);

    // Sets the offline folder (empty: no offline data) and unpacks the archive into it, verified, unless
    // ".signature_cache" there already holds the archive's signature. A failed unpacking logs "Failed to
    // extract offline data: %s" and clears the folder for this run.
    void setOfflineDataFile(const std::string& archivePath, const std::string& offlineDataDirectory);
    // The offline folder, ending in "/"; empty when offline data is unavailable.
    std::string getOfflineDataDirectory() const;
    void setClientInternalIdentifier(const std::string& clientInternalIdentifier);

    // The version records of `siteId` (ZLV::kUnset: the global record and the site list), by site
    // identifier; an empty map on any failure. Global records without a FeatureType version get -1
    // online and -2 offline.
    void getVersions(bool online, int32_t siteId, const VersionsCallback& callback) const;
    // getDataOnline (with `contentBaseUrl`) when `online`, else getDataOffline.
    void getData(bool online, int32_t siteId, __ZLVDataType type, const std::string& contentBaseUrl,
                 const __ZLVDataRetrieverCallback& callback) const;
    // From the backend, or from `contentBaseUrl` + "v8" + path + "/latest.json" when it is not empty.
    void getDataOnline(int32_t siteId, __ZLVDataType type, const std::string& contentBaseUrl,
                       const __ZLVDataRetrieverCallback& callback) const;
    // From the offline folder; answers before it returns.
    void getDataOffline(int32_t siteId, __ZLVDataType type, const __ZLVDataRetrieverCallback& callback) const;

private:
    std::string _offlineDataDirectory;
    std::shared_ptr<__ZLVNetworkCoordinator> _networkCoordinator;
    std::string _clientInternalIdentifier;
};
