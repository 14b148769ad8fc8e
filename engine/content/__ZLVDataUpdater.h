#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/content/__ZLVDataManagementError.h"
#include "engine/content/__ZLVDataType.h"
#include "engine/content/__ZLVDataTypeVersions.h"

class __ZLVDataRetriever;
class __ZLVDataStorage;
class __ZLVDispatchQueue;

// Called once per update, on the updater's queue: ("", 200) on success (also when the type was already
// up to date), (reason, 200) when the document could not be read or lacks the site, (reason, 507) when
// its content could not be stored (a full disk), else the retrieval's error unchanged.
using __ZLVDataUpdaterCallback = std::function<void(const __ZLVDataManagementError& error)>;

// Brings one content type of one site (or of the global content, site ZLV::kUnset) up to date: fetches
// its document through the retriever (online, or from the unpacked offline archive), checks against the
// stored versions that it is really newer, reads it with the type's reader, stores the result in the
// cache and merges the type's new versions into the stored version record. The content and the merged
// version record are written in one transaction, so the stored versions never claim content the cache
// does not hold: when the write fails (a full disk), neither is stored, the earlier content stays, and
// the type is fetched again at the next cycle. The document is read before the transaction begins, so
// the cache is held only while it is written.
//
// Concurrency: every step that touches the storage, the readers or the offline-failure flag runs as a
// job on the queue given at construction (the data manager's serial queue), so updates never overlap
// there; only the retriever's network work runs elsewhere. Each result job reads, merges and writes
// the site's version record within itself. The pending count is atomic because waitUntilDone reads it
// from the waiting thread. Answers that arrive after the updater is gone are dropped.
class __ZLVDataUpdater {
public:
    // What reading one document gave: the reason it cannot be stored, or (empty reason) the writes
    // that store its content, which answer whether they succeeded.
    struct ReadDocument {
        std::string reason;
        std::function<bool(__ZLVDataStorage& storage)> store;
    };
    // (document text, site identifier) -> what reading it gave. The reader parses the text in place
    // and gives it back unchanged.
    using ReadFunction = ReadDocument (*)(std::string& text, int32_t siteId);

    __ZLVDataUpdater(std::shared_ptr<__ZLVDataStorage> storage, std::shared_ptr<__ZLVDataRetriever> retriever,
                     std::shared_ptr<__ZLVDispatchQueue> queue);
    ~__ZLVDataUpdater();
    __ZLVDataUpdater(const __ZLVDataUpdater&) = delete;
    __ZLVDataUpdater& operator=(const __ZLVDataUpdater&) = delete;

    // Runs synchronously on the queue (at once when called there): a type outside the nine updatable
    // ones is answered ("Unknown update type", 404) at once; any other goes to updateType. `versions` is
    // the record just retrieved for `siteId` (the global one for ZLV::kUnset).
    void update(__ZLVDataType type, bool online, int32_t siteId, const __ZLVDataTypeVersions& versions,
                const __ZLVDataUpdaterCallback& callback);
    // The work of update for an updatable type: counts one pending update until its callback returned.
    void updateType(__ZLVDataType type, bool online, int32_t siteId, const __ZLVDataTypeVersions& versions,
                    const __ZLVDataUpdaterCallback& callback);
    // Returns when no update is pending, checking every 10 milliseconds. Must not be called on the
    // updater's queue while an update is pending (its result job could never run).
    void waitUntilDone();
    // Updates started whose callback has not yet returned.
    int32_t pendingCount() const;

    // Read and store one document in one transaction: the empty text on success, else the reason. The
    // text is parsed in place.
    static std::string parseAndStoreGraph(__ZLVDataStorage& storage, std::string text, int32_t siteId);
    static std::string parseAndStorePoi(__ZLVDataStorage& storage, std::string text, int32_t siteId);
    static std::string parseAndStoreBeacons(__ZLVDataStorage& storage, std::string text, int32_t siteId);
    static std::string parseAndStoreObstacles(__ZLVDataStorage& storage, std::string text, int32_t siteId);
    static std::string parseAndStoreConfiguration(__ZLVDataStorage& storage, std::string text,
                                                  int32_t siteId);
    static std::string parseAndStoreGeofence(__ZLVDataStorage& storage, std::string text, int32_t siteId);
    static std::string parseAndStoreCodec(__ZLVDataStorage& storage, std::string text, int32_t siteId);
    static std::string parseAndStoreSites(__ZLVDataStorage& storage, std::string text, int32_t siteId);
    static std::string parseAndStoreFeatureTypes(__ZLVDataStorage& storage, std::string text, int32_t siteId);

private:
    // What the result jobs need, shared with them so that a late answer finds it alive or not at all.
    struct State;

    std::shared_ptr<__ZLVDataRetriever> _retriever;
    std::shared_ptr<__ZLVDataStorage> _storage;
    std::shared_ptr<__ZLVDispatchQueue> _queue;
    std::map<__ZLVDataType, ReadFunction> _parseTable;
    std::shared_ptr<State> _state; // the pending count and the offline-failure flag
};
