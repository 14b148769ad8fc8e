/*
 * Turns a retrieved content document into cached records and a version record that matches them.
 * An update starts on the queue, asks the retriever for the text and returns to the queue as a
 * second job, which checks the stored versions, parses the text with a reader picked from a table,
 * and writes content and merged versions in one transaction. Readers yield either a reason or a
 * deferred write, so a bad document is rejected before writing begins. A shared state counts the
 * updates in flight for waiting threads. The static entry points reuse the readers but neither
 * check nor record versions.
 */
#include "engine/content/__ZLVDataUpdater.h"

#include "engine/content/__ZLVDataRetriever.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/content/json/__ZLVJsonToBeaconConverter.h"
#include "engine/content/json/__ZLVJsonToCodecConverter.h"
#include "engine/content/json/__ZLVJsonToConfigurationConverter.h"
#include "engine/content/json/__ZLVJsonToFeatureTypesConverter.h"
#include "engine/content/json/__ZLVJsonToGeofenceConverter.h"
#include "engine/content/json/__ZLVJsonToGraphConverter.h"
#include "engine/content/json/__ZLVJsonToObstacleConverter.h"
#include "engine/content/json/__ZLVJsonToPoiConverter.h"
#include "engine/content/json/__ZLVJsonToSitesConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVClock.h"
#include "engine/core/__ZLVDispatchQueue.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVSiteGraph.h"
#include "engine/poi/__ZLVPoi.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Bounds one sleep of waitUntilDone, not the whole wait: 10'000 microseconds is 10 ms, after which
// the count is checked again.
constexpr int64_t kUpdaterWaitStepMicroseconds = 10'000;
// The code of an update that ended in an unexpected exception: the cache, not the backend, failed.
constexpr int32_t kUpdaterInternalErrorCode = 500;

} // namespace

// Owned by the updater through a shared pointer; a result job locks its weak reference for as long
// as it runs. The mutex and condition variable live here rather than in the updater, so a job that
// is already running can still signal its end while the updater is being destroyed.
struct __ZLVDataUpdater::State {
    // Raised in updateType without the mutex and lowered in finishOne under it; being atomic, it
    // can be read by pendingCount without a lock.
    std::atomic<int32_t> pending{0};
    // Touched only by jobs on the updater's queue.
    bool offlineFailureLogged = false;
    // Wakes waitUntilDone as soon as the last update ends; it re-checks every 10 ms in any case.
    std::mutex idleMutex;
    std::condition_variable idle;

    // Lowers the count while holding the mutex, so a waiter cannot read a positive count, miss the
    // notification and only then go to sleep. Every end notifies, not just the last: when the
    // count falls from 2 to 1, a waiter wakes, sees 1 and sleeps again.
    void finishOne() {
        std::lock_guard<std::mutex> lock(idleMutex);
        --pending;
        idle.notify_all();
    }
};

namespace {

// The code of a content step whose content could not be stored (a full disk): a real failure, so the
// data manager does not take the site as up to date and fetches the type again at its next cycle.
constexpr int32_t kUpdaterStoreFailedCode = 507;

std::string updaterStoreFailure(__ZLVDataType type) {
    return "Failed to store " + __ZLVDataTypeToString(type) + " in the cache database";
}

// Steps 5 to 7 of an update, on the queue: the outcome to report. Never throws: an unexpected exception
// becomes a failure, so that the update still ends with one callback.
__ZLVDataManagementError updaterFinishUpdate(bool& offlineFailureLogged, __ZLVDataStorage& storage,
                                             __ZLVDataUpdater::ReadFunction read, __ZLVDataType type,
                                             bool online, int32_t siteId,
                                             const __ZLVDataTypeVersions& versions, std::string& text) {
    // Declared outside the try block because the reader's reason is still needed for the answer
    // after it.
    std::string reason;
    try {
        // Read inside this job rather than when the update was requested: an earlier job may have
        // merged another type's version since, and writing back an older copy would lose it.
        __ZLVDataTypeVersions stored = storage.getVersions(siteId);
        // For a global type stored at version 4, an incoming 4 ends here without parsing, while an
        // incoming 5 goes on.
        if (!ZLV::needsUpdate(stored, versions, type)) {
            ZLV_LOG_WARNING("Data type = %s is already up to date for siteId = %d,",
                            __ZLVDataTypeToString(type).c_str(), siteId);
            return __ZLVDataManagementError("", 200);
        }
        const __ZLVDataUpdater::ReadDocument document = read(text, siteId);
        reason = document.reason;
        // An empty reason is the sign that `store` may be called; a failed reading carries a null
        // function. Swapping with a temporary hands the buffer over to be freed at once, which
        // clear() need not do.
        if (reason.empty()) {
            // The records hold what they need: the text goes before the writes add their own buffers.
            std::string().swap(text);
            // Changes the local copy only, so a failed write leaves nothing to undo here. It must
            // come before the transaction, whose second write takes this merged record.
            ZLV::mergeVersion(stored, versions, type);
            // The order and the && matter: the version record is not written once the content
            // write has answered false, and a false from either write is the answer of the whole
            // job.
            if (!storage.transaction(
                    [&] { return document.store(storage) && storage.setVersions(siteId, stored); })) {
                ZLV_LOG_ERROR("Storing %s data for siteId = %d failed; its version is not recorded",
                              __ZLVDataTypeToString(type).c_str(), siteId);
                return __ZLVDataManagementError(updaterStoreFailure(type), kUpdaterStoreFailedCode);
            }
            return __ZLVDataManagementError("", 200);
        }
    } catch (const std::exception& exception) {
        // Reached when reading the versions, parsing, merging or writing throws a standard
        // exception.
        ZLV_LOG_ERROR("Updating %s data for siteId = %d failed: %s", __ZLVDataTypeToString(type).c_str(),
                      siteId, exception.what());
        return __ZLVDataManagementError(std::string("An exception occurred: ") + exception.what(),
                                        kUpdaterInternalErrorCode);
    }
    // Reached only when the reader gave a reason. The flag lives as long as the state, so several
    // unreadable offline documents produce this hint once; the separate parse warnings are still
    // logged for each.
    if (!online && !offlineFailureLogged) {
        offlineFailureLogged = true;
        ZLV_LOG_ERROR(
            "Failed to parse offline data, make sure your SDK and ZelvorContent.zip are up to date");
    }
    // The code stays 200 because the retrieval itself worked. A receiver has to look at the text
    // to tell this from success, which has the same code and an empty text.
    return __ZLVDataManagementError(reason, 200);
}

using ReadDocument = __ZLVDataUpdater::ReadDocument;

// The null function pairs with the non-empty reason, so callers must test the reason before they
// call `store`.
ReadDocument updaterFailed(std::string reason) {
    return {std::move(reason), nullptr};
}

// Reads `text` with `converter`: none when it read the document, else the failure, after the warning
// "Failed to parse <documentName> JSON:" with the text.
std::optional<ReadDocument> updaterUnreadable(__ZLVJsonBaseConverter& converter, std::string& text,
                                              int32_t siteId, const char* documentName,
                                              const char* responseName) {
    // Parsed in place: the document is held once, and is whole again for the warning.
    if (converter.convertJsonInPlace(text, siteId)) {
        // The records stay in the caller's converter, which is why success has nothing to return.
        return std::nullopt;
    }
    ZLV_LOG_WARNING("Failed to parse %s JSON:\n%s", documentName, text.c_str());
    return updaterFailed(std::string("Failed to parse JSON response for ") + responseName);
}

// Tells an empty document from one about other sites. For site 3, a graph under 3 is stored; a
// list with no entries gives an empty graph; a list with entries but none for 3 is a failure, and
// the graph stored earlier stays.
ReadDocument updaterReadGraph(std::string& text, int32_t siteId) {
    __ZLVJsonToGraphConverter converter;
    if (auto failed = updaterUnreadable(converter, text, siteId, "Graph", "Graph")) {
        return *failed;
    }
    const auto graphs = converter.getSiteGraphs();
    const auto found = graphs.find(siteId);
    std::shared_ptr<__ZLVSiteGraph> graph;
    // A null graph under the site counts as absent, so the entry count decides what happens next.
    if (found != graphs.end() && found->second) {
        graph = found->second;
    } else if (converter.getEntryCount() == 0) {
        // A well-formed empty list: the site has no walkable graph.
        graph = std::make_shared<__ZLVSiteGraph>(siteId);
    } else {
        return updaterFailed("Graph for the updated site does not exist in response data");
    }
    // The converter ends with this function, so the deferred write holds the graph itself through
    // a shared pointer.
    return {"", [siteId, graph](__ZLVDataStorage& storage) { return storage.setGraph(siteId, graph); }};
}

// Keeps the points of interest of the requested site and fixes their stored order before the
// write. A document with no entries at all is valid and passes an empty list to the storage.
ReadDocument updaterReadPoi(std::string& text, int32_t siteId) {
    __ZLVJsonToPoiConverter converter;
    if (auto failed = updaterUnreadable(converter, text, siteId, "Poi", "Pois")) {
        return *failed;
    }
    auto pois = converter.getPois();
    const auto found = pois.find(siteId);
    // Entries that all belong to other sites are refused, so that they do not replace this site's
    // list with an empty one.
    if (found == pois.end() && converter.getEntryCount() != 0) {
        return updaterFailed("Pois for the updated site do not exist in response data");
    }
    // Stored in the order of their titles' search form (untranslated, separators kept), compared byte
    // by byte; the key is computed once per point of interest.
    std::vector<std::pair<std::string, std::shared_ptr<__ZLVPoi>>> keyed;
    if (found != pois.end()) {
        keyed.reserve(found->second.size());
        for (const auto& poi : found->second) {
            // Null entries are dropped here because the sort key is taken through the pointer.
            if (poi) {
                keyed.emplace_back(poi->getNormalizedTitle(false), poi);
            }
        }
    }
    // Stable, so entries with equal titles keep the order of the document. Digits are compared as
    // characters, not as numbers: "room 10" comes before "room 2" because '1' is less than '2'.
    std::stable_sort(keyed.begin(), keyed.end(),
                     [](const auto& left, const auto& right) { return left.first < right.first; });
    std::vector<std::shared_ptr<__ZLVPoi>> sorted;
    sorted.reserve(keyed.size());
    // The keys have done their work; only the pointers move on, in sorted order.
    for (auto& entry : keyed) {
        sorted.push_back(std::move(entry.second));
    }
    return {"", [siteId, sorted = std::move(sorted)](__ZLVDataStorage& storage) {
                return storage.setPois(siteId, sorted);
            }};
}

// Beacons are read and stored without a site: the converter gets the unset identifier and the
// caller's one is ignored. The signature keeps the parameter to fit ReadFunction.
ReadDocument updaterReadBeacons(std::string& text, int32_t /*siteId*/) {
    __ZLVJsonToBeaconConverter converter;
    if (auto failed = updaterUnreadable(converter, text, ZLV::kUnset, "Beacons", "Beacons")) {
        return *failed;
    }
    // The capture is evaluated before the converter is destroyed, so the deferred write has its
    // own beacons.
    return {"", [beacons = converter.getBeacons()](__ZLVDataStorage& storage) {
                return storage.setMappedBeacons(beacons);
            }};
}

ReadDocument updaterReadObstacles(std::string& text, int32_t siteId) {
    __ZLVJsonToObstacleConverter converter;
    if (auto failed = updaterUnreadable(converter, text, siteId, "Obstacles", "Obstacles")) {
        return *failed;
    }
    // Moved, not copied: the records are the document's whole content.
    auto obstacles = converter.takeObstacles();
    const auto found = obstacles.find(siteId);
    // The entry count is asked for after the records were taken out, so it must keep counting what
    // the document listed, not what the converter still holds.
    if (found == obstacles.end() && converter.getEntryCount() != 0) {
        return updaterFailed("Obstacles for the updated site do not exist in response data");
    }
    // An empty document gives an empty list, which is stored like any other.
    std::vector<__ZLVObstacle> list =
        found != obstacles.end() ? std::move(found->second) : std::vector<__ZLVObstacle>();
    return {"", [siteId, list = std::move(list)](__ZLVDataStorage& storage) {
                return storage.setObstacles(siteId, list);
            }};
}

// The converter is shared with the deferred write, because that write reads three sets of
// configurations from it after this function has returned. The shared pointer also keeps the
// function object cheap to copy.
ReadDocument updaterReadConfiguration(std::string& text, int32_t /*siteId*/) {
    auto converter = std::make_shared<__ZLVJsonToConfigurationConverter>();
    if (auto failed = updaterUnreadable(*converter, text, ZLV::kUnset, "Configuration", "Configuration")) {
        return *failed;
    }
    return {"", [converter](__ZLVDataStorage& storage) {
                // Clearing first keeps settings of sites or buildings that the new document no
                // longer lists from surviving. From here on a false answer comes after the old
                // configuration was cleared, so these writes must run inside a transaction that
                // can bring it back.
                if (!storage.clearConfiguration() ||
                    !storage.setGlobalConfiguration(converter->getGlobalConfiguration())) {
                    return false;
                }
                for (const auto& [site, configuration] : converter->getSiteConfigurations()) {
                    if (!storage.setSiteConfiguration(site, configuration)) {
                        return false;
                    }
                }
                for (const auto& [key, configuration] : converter->getBuildingConfigurations()) {
                    if (!storage.setBuildingConfiguration(key.first, key.second, configuration)) {
                        return false;
                    }
                }
                return true;
            }};
}

// The converter is not told the site, yet the result is stored under it: whatever getGeofences
// returns goes under `siteId`, or under the unset identifier for the global content. Unlike the
// graph reader, it does not check that the document mentions the site.
ReadDocument updaterReadGeofence(std::string& text, int32_t siteId) {
    __ZLVJsonToGeofenceConverter converter;
    if (auto failed = updaterUnreadable(converter, text, ZLV::kUnset, "Geofences", "Geofences")) {
        return *failed;
    }
    return {"", [siteId, geofences = converter.getGeofences()](__ZLVDataStorage& storage) {
                return storage.setGeofences(siteId, geofences);
            }};
}

// With no site to look for, any document that the converter accepts is stored, even one without
// entries.
ReadDocument updaterReadCodec(std::string& text, int32_t /*siteId*/) {
    __ZLVJsonToCodecConverter converter;
    if (auto failed = updaterUnreadable(converter, text, ZLV::kUnset, "Codecs", "Codecs")) {
        return *failed;
    }
    return {"", [codecs = converter.getCodecs()](__ZLVDataStorage& storage) {
                return storage.setBeaconCodecs(codecs);
            }};
}

// The list of sites is global content, so `siteId` plays no part in reading or storing it.
ReadDocument updaterReadSites(std::string& text, int32_t /*siteId*/) {
    __ZLVJsonToSitesConverter converter;
    if (auto failed = updaterUnreadable(converter, text, ZLV::kUnset, "Sites", "Sites")) {
        return *failed;
    }
    return {"",
            [sites = converter.getSites()](__ZLVDataStorage& storage) { return storage.setSites(sites); }};
}

// The two names differ in case on purpose of use: the first goes into the logged warning, the
// second into the reason returned to the caller.
ReadDocument updaterReadFeatureTypes(std::string& text, int32_t /*siteId*/) {
    __ZLVJsonToFeatureTypesConverter converter;
    if (auto failed = updaterUnreadable(converter, text, ZLV::kUnset, "FeatureTypes", "featureTypes")) {
        return *failed;
    }
    return {"", [featureTypes = converter.getFeatureTypes()](__ZLVDataStorage& storage) {
                return storage.setFeatureTypes(featureTypes);
            }};
}

// Reads a document and stores its content in one transaction, for a caller outside an update.
std::string updaterReadAndStore(__ZLVDataUpdater::ReadFunction read, __ZLVDataType type,
                                __ZLVDataStorage& storage, std::string text, int32_t siteId) {
    // Parses this function's own copy of the text, which stays in memory until the return. No
    // version is compared or recorded, so the content is written even when it is not newer, and
    // exceptions pass on to the caller.
    const ReadDocument document = read(text, siteId);
    if (!document.reason.empty()) {
        return document.reason;
    }
    if (!storage.transaction([&] { return document.store(storage); })) {
        return updaterStoreFailure(type);
    }
    return {};
}

} // namespace

// The table has two uses: it decides which types can be updated and selects their reader. A new
// type needs a row here, or update answers 404 for it.
__ZLVDataUpdater::__ZLVDataUpdater(std::shared_ptr<__ZLVDataStorage> storage,
                                   std::shared_ptr<__ZLVDataRetriever> retriever,
                                   std::shared_ptr<__ZLVDispatchQueue> queue)
    : _retriever(std::move(retriever)), _storage(std::move(storage)), _queue(std::move(queue)),
      _parseTable{
          {__ZLVDataType::Graph, &updaterReadGraph},
          {__ZLVDataType::Poi, &updaterReadPoi},
          {__ZLVDataType::Beacons, &updaterReadBeacons},
          {__ZLVDataType::Obstacles, &updaterReadObstacles},
          {__ZLVDataType::Configuration, &updaterReadConfiguration},
          {__ZLVDataType::Geofence, &updaterReadGeofence},
          {__ZLVDataType::Codec, &updaterReadCodec},
          {__ZLVDataType::Sites, &updaterReadSites},
          {__ZLVDataType::FeatureType, &updaterReadFeatureTypes},
      },
      _state(std::make_shared<State>()) {}

// Does not wait for updates in flight. A result job that starts afterwards finds the state gone
// and returns without calling its callback; one that has already locked the state runs to its end.
__ZLVDataUpdater::~__ZLVDataUpdater() = default;

void __ZLVDataUpdater::update(__ZLVDataType type, bool online, int32_t siteId,
                              const __ZLVDataTypeVersions& versions,
                              const __ZLVDataUpdaterCallback& callback) {
    // Capturing by reference relies on the call blocking until the block has run. On return the
    // retrieval has been started, but its result job may still be to come.
    _queue->dispatchSync([&] {
        if (_parseTable.count(type) == 0) {
            callback(__ZLVDataManagementError("Unknown update type", 404));
            return;
        }
        updateType(type, online, siteId, versions, callback);
    });
}

void __ZLVDataUpdater::updateType(__ZLVDataType type, bool online, int32_t siteId,
                                  const __ZLVDataTypeVersions& versions,
                                  const __ZLVDataUpdaterCallback& callback) {
    // Looked up again although update has checked, because this method is public and can be called
    // directly.
    const auto found = _parseTable.find(type);
    if (found == _parseTable.end()) {
        callback(__ZLVDataManagementError("Unknown update type", 404));
        return;
    }
    // Counted before the retriever is asked, since an offline answer can arrive during the getData
    // call; counting later could let the count fall before it had risen.
    ++_state->pending;
    // The answer comes on whatever thread the retriever answers on (a network thread online, this one
    // offline); everything after it runs as a job on the queue. The job holds the updater's state weakly:
    // an answer that arrives after the updater is gone is dropped.
    std::weak_ptr<State> weakState = _state;
    std::weak_ptr<__ZLVDispatchQueue> weakQueue = _queue;
    // Held strongly, unlike the state and the queue: the storage stays alive until the answer has
    // been handled or dropped.
    std::shared_ptr<__ZLVDataStorage> storage = _storage;
    // A plain function pointer, copied to a local like the members above it, so the lambdas
    // capture neither `this` nor the table and can outlive the updater.
    const ReadFunction read = found->second;
    // `versions` and `callback` are references here, but capturing with [=] copies the objects
    // behind them, so a late answer does not depend on the caller's variables.
    _retriever->getData(online, siteId, type, versions.getCdnUrl(),
                        [=](const __ZLVDataManagementError& error, std::string text) {
                            const auto queue = weakQueue.lock();
                            if (!queue) {
                                return;
                            }
                            // The text moves into the job: the document is held once until it is read.
                            queue->dispatch([=, text = std::move(text)]() mutable {
                                // Locked for the whole job. It is declared before the guard and so
                                // destroyed after it, which keeps the state alive while the guard
                                // lowers the count.
                                const auto state = weakState.lock();
                                if (!state) {
                                    return;
                                }
                                // Pending falls once the callback has returned, whatever happens in between.
                                struct PendingGuard {
                                    State& state;
                                    // Runs on the early return for a retrieval error, after a
                                    // normal answer, and while an exception from the callback
                                    // unwinds.
                                    ~PendingGuard() { state.finishOne(); }
                                } guard{*state};

                                // A retrieval error is passed on before anything is read, so the
                                // cache and its versions stay as they were.
                                if (!error.isEmpty()) {
                                    callback(error);
                                    return;
                                }
                                callback(updaterFinishUpdate(state->offlineFailureLogged, *storage, read,
                                                             type, online, siteId, versions, text));
                            });
                        });
}

// Since the count falls after the callback, a return from here means that the callbacks of the
// counted updates have returned too.
void __ZLVDataUpdater::waitUntilDone() {
    const __ZLVClock& clock = __ZLVClock::current();
    std::unique_lock<std::mutex> lock(_state->idleMutex);
    while (_state->pending.load() > 0) {
        // The wait has to release the mutex while it sleeps, because finishOne needs it to lower
        // the count. The deadline is taken anew on each round: at 5'000'000 it is 5'010'000.
        clock.waitUntil(_state->idle, lock, clock.steadyMicroseconds() + kUpdaterWaitStepMicroseconds);
    }
}

// A snapshot: updates may start or end on other threads before the caller uses the number.
int32_t __ZLVDataUpdater::pendingCount() const {
    return _state->pending.load();
}

// The text is taken by value and moved along, so a caller that moves its document in avoids a
// copy.
std::string __ZLVDataUpdater::parseAndStoreGraph(__ZLVDataStorage& storage, std::string text,
                                                 int32_t siteId) {
    return updaterReadAndStore(&updaterReadGraph, __ZLVDataType::Graph, storage, std::move(text), siteId);
}

std::string __ZLVDataUpdater::parseAndStorePoi(__ZLVDataStorage& storage, std::string text, int32_t siteId) {
    return updaterReadAndStore(&updaterReadPoi, __ZLVDataType::Poi, storage, std::move(text), siteId);
}

// `siteId` does not affect the result, as the beacon reader ignores it; the same holds for the
// configuration, codec, sites and feature type variants below.
std::string __ZLVDataUpdater::parseAndStoreBeacons(__ZLVDataStorage& storage, std::string text,
                                                   int32_t siteId) {
    return updaterReadAndStore(&updaterReadBeacons, __ZLVDataType::Beacons, storage, std::move(text), siteId);
}

std::string __ZLVDataUpdater::parseAndStoreObstacles(__ZLVDataStorage& storage, std::string text,
                                                     int32_t siteId) {
    return updaterReadAndStore(&updaterReadObstacles, __ZLVDataType::Obstacles, storage, std::move(text),
                               siteId);
}

// Replaces the whole stored configuration, global, site and building parts together, rather than
// adding to it.
std::string __ZLVDataUpdater::parseAndStoreConfiguration(__ZLVDataStorage& storage, std::string text,
                                                         int32_t siteId) {
    return updaterReadAndStore(&updaterReadConfiguration, __ZLVDataType::Configuration, storage,
                               std::move(text), siteId);
}

// Here `siteId` matters although the reader does not filter by it: it is the key under which the
// geofences are stored.
std::string __ZLVDataUpdater::parseAndStoreGeofence(__ZLVDataStorage& storage, std::string text,
                                                    int32_t siteId) {
    return updaterReadAndStore(&updaterReadGeofence, __ZLVDataType::Geofence, storage, std::move(text),
                               siteId);
}

std::string __ZLVDataUpdater::parseAndStoreCodec(__ZLVDataStorage& storage, std::string text,
                                                 int32_t siteId) {
    return updaterReadAndStore(&updaterReadCodec, __ZLVDataType::Codec, storage, std::move(text), siteId);
}

std::string __ZLVDataUpdater::parseAndStoreSites(__ZLVDataStorage& storage, std::string text,
                                                 int32_t siteId) {
    return updaterReadAndStore(&updaterReadSites, __ZLVDataType::Sites, storage, std::move(text), siteId);
}

std::string __ZLVDataUpdater::parseAndStoreFeatureTypes(__ZLVDataStorage& storage, std::string text,
                                                        int32_t siteId) {
    return updaterReadAndStore(&updaterReadFeatureTypes, __ZLVDataType::FeatureType, storage, std::move(text),
                               siteId);
}
