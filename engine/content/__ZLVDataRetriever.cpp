/*
 * Fetches the JSON text of one content type for one site or for the global content, either over
 * the network or from files unpacked out of an archive. The constructor prepares the offline
 * folder, and getData then picks one of two paths that both end in the same callback with an error
 * and a text. Version records take the same route with one more step, in which the text is
 * converted into a map by site identifier. Failures reach the caller as an error with a code, or
 * as an empty map for versions. The folder and client identifier are plain members read while a
 * path is built, so set them before a retrieval starts.
 */
#include "engine/content/__ZLVDataRetriever.h"

#include "engine/backend/ZLVBackendAddress.h"
#include "engine/backend/__ZLVApiRequest.h"
#include "engine/backend/__ZLVApiResponse.h"
#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/content/__ZLVZip.h"
#include "engine/content/json/__ZLVJsonToVersionConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSite.h"

#include <map>

namespace {

constexpr const char* kRetrieverSignatureCacheName = ".signature_cache";
constexpr const char* kRetrieverVersionsFileName = "versions.json";
// Versions of the feature types given to a global record that lacks one: they tell apart a record
// read online from one read offline.
constexpr int32_t kRetrieverOnlineFeatureTypeVersion = -1;
constexpr int32_t kRetrieverOfflineFeatureTypeVersion = -2;

// Gives the last part of the request path, with its leading slash so that it can be appended
// directly to a site or client prefix. A type without an endpoint gives null, which getDataOnline
// must test before building a string from it.
const char* retrieverEndpoint(__ZLVDataType type) {
    switch (type) {
    case __ZLVDataType::Poi:
        return "/pois";
    case __ZLVDataType::Beacons:
        return "/beacons";
    case __ZLVDataType::Obstacles:
        return "/obstacles";
    case __ZLVDataType::Configuration:
        return "/configurations/sdk-configurations";
    case __ZLVDataType::Graph:
        return "/graphs";
    case __ZLVDataType::Versions:
        return "/versions";
    case __ZLVDataType::Geofence:
        return "/geofences";
    case __ZLVDataType::Codec:
        return "/codecs";
    case __ZLVDataType::Sites:
        return "/sites";
    case __ZLVDataType::FeatureType:
        return "/featureTypes";
    default:
        return nullptr;
    }
}

// Versions is absent because getDataOffline names that file itself before looking here. A type
// missing from both places is answered with a 404 error. The map is built on the first call and
// shared by later ones.
const std::map<__ZLVDataType, std::string>& retrieverOfflineFileNames() {
    static const std::map<__ZLVDataType, std::string> names = {
        {__ZLVDataType::Poi, "pois.json"},
        {__ZLVDataType::Beacons, "beacons.json"},
        {__ZLVDataType::Obstacles, "obstacles.json"},
        {__ZLVDataType::Configuration, "configurations.json"},
        {__ZLVDataType::Graph, "graphs.json"},
        {__ZLVDataType::Geofence, "geofences.json"},
        {__ZLVDataType::Codec, "codecs.json"},
        {__ZLVDataType::Sites, "sites.json"},
        {__ZLVDataType::FeatureType, "featureTypes.json"},
    };
    return names;
}

} // namespace

__ZLVDataRetriever::__ZLVDataRetriever(std::shared_ptr<__ZLVNetworkCoordinator> networkCoordinator,
                                       const std::string& archivePath,
                                       const std::string& offlineDataDirectory)
    : _networkCoordinator(std::move(networkCoordinator)) {
    setOfflineDataFile(archivePath, offlineDataDirectory);
}

void __ZLVDataRetriever::setOfflineDataFile(const std::string& archivePath,
                                            const std::string& offlineDataDirectory) {
    _offlineDataDirectory = offlineDataDirectory;
    if (_offlineDataDirectory.empty()) {
        return;
    }
    // Later paths are made by plain concatenation, so the slash must be there: "/data/offline"
    // becomes "/data/offline/", and the cache file "/data/offline/.signature_cache".
    if (_offlineDataDirectory.back() != '/') {
        _offlineDataDirectory += '/';
    }
    const std::string signature = __ZLVZip::getZipSignature(archivePath);
    const std::string cachePath = _offlineDataDirectory + kRetrieverSignatureCacheName;
    // A matching signature means this archive was already unpacked here, so the files are used as
    // they are and start-up skips the extraction.
    if (__ZLVFileHelper::getContents(cachePath) == signature) {
        return;
    }
    const std::string error = __ZLVZip::extractZipArchive(archivePath, _offlineDataDirectory, true);
    if (!error.empty()) {
        // The cache keeps the signature of the last archive unpacked well, so this one is tried, and
        // refused, again at the next start.
        ZLV_LOG_ERROR("Failed to extract offline data: %s", error.c_str());
        // With the folder cleared, getDataOffline answers 404 for this run instead of reading
        // files that a failed extraction may have left.
        _offlineDataDirectory.clear();
        return;
    }
    // Written last, so that the signature is recorded only once the extraction has reported no
    // error.
    __ZLVFileHelper::createFile(cachePath, signature);
}

std::string __ZLVDataRetriever::getOfflineDataDirectory() const {
    return _offlineDataDirectory;
}

void __ZLVDataRetriever::setClientInternalIdentifier(const std::string& clientInternalIdentifier) {
    _clientInternalIdentifier = clientInternalIdentifier;
}

// Asks getData with an empty content address, so online versions are requested by bare path and
// not from a content address. The handler captures its values by copy and not the retriever, since
// an online answer can come after this call has returned.
void __ZLVDataRetriever::getVersions(bool online, int32_t siteId, const VersionsCallback& callback) const {
    getData(online, siteId, __ZLVDataType::Versions, "",
            [online, siteId, callback](const __ZLVDataManagementError& error, const std::string& text) {
                std::unordered_map<int32_t, __ZLVDataTypeVersions> versions;
                if (!error.isEmpty()) {
                    ZLV_LOG_INFO("Failed to get versions: %s", error.toString().c_str());
                    callback(versions);
                    return;
                }
                __ZLVJsonToVersionConverter converter;
                // Unreadable JSON gives the same empty map as a failed request, so the callback
                // cannot tell the two apart except through the log.
                if (!converter.convertJson(text, siteId)) {
                    ZLV_LOG_WARNING("Failed to parse versions JSON from: %s", text.c_str());
                    callback(versions);
                    return;
                }
                versions = converter.getSiteVersions();
                // Runs over every record of a global answer. A record whose FeatureType version is
                // unset gets -1 when read online and -2 when read offline; a version that is
                // present stays untouched.
                if (siteId == ZLV::kUnset) {
                    for (auto& [ignoredSiteId, record] : versions) {
                        if (record.getGlobalVersion(__ZLVDataType::FeatureType) == ZLV::kUnset) {
                            record.setGlobalVersion(__ZLVDataType::FeatureType,
                                                    online ? kRetrieverOnlineFeatureTypeVersion
                                                           : kRetrieverOfflineFeatureTypeVersion);
                        }
                    }
                }
                callback(versions);
            });
}

void __ZLVDataRetriever::getData(bool online, int32_t siteId, __ZLVDataType type,
                                 const std::string& contentBaseUrl,
                                 const __ZLVDataRetrieverCallback& callback) const {
    // The content address matters only online; the offline branch drops it.
    if (online) {
        getDataOnline(siteId, type, contentBaseUrl, callback);
    } else {
        getDataOffline(siteId, type, callback);
    }
}

// Builds the path, puts a content address in front when one is given, and hands the request to the
// coordinator. The two early refusals, for a missing endpoint and a disallowed address, call back
// before this method returns, unlike a real answer.
void __ZLVDataRetriever::getDataOnline(int32_t siteId, __ZLVDataType type, const std::string& contentBaseUrl,
                                       const __ZLVDataRetrieverCallback& callback) const {
    const char* endpoint = retrieverEndpoint(type);
    if (endpoint == nullptr) {
        callback(__ZLVDataManagementError("Endpoint for type is not set", 404), "");
        return;
    }
    std::string path;
    // Site 12 with Poi gives "/sites/12/pois". Without a site, FeatureType gives "/featureTypes",
    // while Geofence for client "abc" gives "/clients/abc/geofences/global". The client identifier
    // must therefore be set before global content of the other types is requested.
    if (siteId != ZLV::kUnset) {
        path = "/sites/" + std::to_string(siteId) + endpoint;
    } else if (type == __ZLVDataType::FeatureType || type == __ZLVDataType::Versions) {
        path = endpoint;
    } else {
        path = "/clients/" + _clientInternalIdentifier + endpoint;
        if (type == __ZLVDataType::Geofence) {
            path += "/global";
        }
    }

    std::string address = path;
    if (!contentBaseUrl.empty()) {
        // Content comes over https; plain http only from a loopback host, where nothing crosses a network.
        if (!ZLV::isAllowedBackendAddress(contentBaseUrl)) {
            ZLV_LOG_WARNING("Not retrieving %s data for %s: the content address %s is not https",
                            __ZLVDataTypeToString(type).c_str(), __ZLVSite::siteIdToString(siteId).c_str(),
                            contentBaseUrl.c_str());
            callback(__ZLVDataManagementError("Content address is not https", 400), "");
            return;
        }
        // The slash is added only when missing. For site 12 and Poi the part after the base is
        // "v8/sites/12/pois/latest.json", because the path brings its own leading slash.
        address = contentBaseUrl;
        if (address.back() != '/') {
            address += '/';
        }
        address += "v8" + path + "/latest.json";
    }

    auto request =
        std::make_shared<__ZLVApiRequest>(address, __ZLVHttpMethod::Get, "", __ZLVHttpTaskType::Data);
    // The reply handler holds nothing of the retriever: it may run after the retriever is gone.
    _networkCoordinator->sendApiRequest(
        request, __ZLVHttpPriority::Normal, false, true,
        [type, siteId, callback](const std::shared_ptr<__ZLVApiResponse>& response) {
            const int32_t code = static_cast<int32_t>(response->getCode());
            const std::string error = response->getError();
            // Success is judged by the error text and not by the code, which is passed on in both
            // cases.
            if (!error.empty()) {
                ZLV_LOG_INFO("Retrieving online %s data for %s failed: %s",
                             __ZLVDataTypeToString(type).c_str(), __ZLVSite::siteIdToString(siteId).c_str(),
                             error.c_str());
                callback(__ZLVDataManagementError(error, code), "");
                return;
            }
            callback(__ZLVDataManagementError("", code), response->getBody());
        },
        -1);
}

// Looks for one file and calls back before returning, with code 404 for a missing folder, file
// name or file.
void __ZLVDataRetriever::getDataOffline(int32_t siteId, __ZLVDataType type,
                                        const __ZLVDataRetrieverCallback& callback) const {
    if (_offlineDataDirectory.empty()) {
        callback(__ZLVDataManagementError("Offline data directory is not set", 404), "");
        return;
    }
    // Global content has no sub-folder, so its path first reads "/data//pois.json", while site 12
    // gives "/data/12/pois.json". The result goes through normalizePath before it is used.
    const std::string siteFolder = siteId == ZLV::kUnset ? std::string() : std::to_string(siteId);
    std::string path;
    if (type == __ZLVDataType::Versions) {
        path = _offlineDataDirectory + siteFolder + "/" + kRetrieverVersionsFileName;
    } else {
        const auto& names = retrieverOfflineFileNames();
        const auto found = names.find(type);
        if (found == names.end()) {
            callback(__ZLVDataManagementError("Offline data path is not set", 404), "");
            return;
        }
        path = _offlineDataDirectory + siteFolder + "/" + found->second;
    }
    path = __ZLVFileHelper::normalizePath(path);
    ZLV_LOG_VERBOSE("Reading offline data for type = %s from %s", __ZLVDataTypeToString(type).c_str(),
                    path.c_str());
    // Tested before reading so that a missing file is reported as an error, whereas an existing
    // but empty file counts as success with an empty text.
    if (!__ZLVFileHelper::fileExists(path)) {
        callback(__ZLVDataManagementError("Offline data file doesn't exist", 404), "");
        return;
    }
    callback(__ZLVDataManagementError("", 200), __ZLVFileHelper::getContents(path));
}
