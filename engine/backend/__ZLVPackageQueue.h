#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

class __ZLVNetworkPackage;
class __ZLVSqliteStorage;

// The network coordinator's outgoing packages that are not in flight, in three places:
// - the queue, ready to send: by priority, then identifier; pop takes the highest priority, newest first;
// - on hold, each until a dispatch cycle (back-off after a failure, or no connection);
// - awaiting authentication, while no access token is available (the authentication hold, on at first).
//
// Rules kept by every operation: a package is in at most one place; a new package whose request has the
// signature of a held one ends the older one ("Package was discarded due to signature collision"); the
// three places together hold at most `limit` packages, the least important ones being ended first
// ("Package was discarded due to queue limit"): held ones before queued ones, low priorities first, and
// queued packages of the Highest priority never. Ending a package for a collision or the limit deletes
// its stored row; clear ends every package but keeps the rows, so persistent packages come back.
//
// Persistent packages are stored in the table "networkCoordinatorPackages" of the cache database, through
// a connection of the queue's own to the same file with the same key; that connection follows a reset of
// the file made through any other (see __ZLVSqliteStorage).
//
// Concurrency: no lock. Every operation runs on the coordinator's serial queue. Callbacks of ended
// packages run on that queue, after the operation that ended them has finished changing the queue, so a
// callback may hand the queue new packages.
class __ZLVPackageQueue {
public:
    using Package = std::shared_ptr<__ZLVNetworkPackage>;

    // `limit`: the most packages held over the three places together.
    explicit __ZLVPackageQueue(size_t limit);
    // Clears (every callback runs), then closes the connection.
    ~__ZLVPackageQueue();
    __ZLVPackageQueue(const __ZLVPackageQueue&) = delete;
    __ZLVPackageQueue& operator=(const __ZLVPackageQueue&) = delete;

    // Opens the queue's connection to the database at `path` with `key` (never logged) and creates the
    // package table when it is missing.
    void initializeStorage(const std::string& path, const std::string& key);
    bool isStorageInitialized() const;

    // To the queue, or to the awaiting-authentication set while the hold is on and the package needs a
    // token; replaces a held package with the same identifier.
    void insert(const Package& package);
    // On hold until `releaseCycle` (or awaiting authentication, as insert).
    void putOnHold(const Package& package, int64_t releaseCycle);
    // Awaiting authentication, whatever the hold.
    void putOnHoldForAuthorization(const Package& package);
    // The next package to send, no longer held; empty when the queue is empty.
    Package pop();

    // True when the queue holds nothing to send (packages on hold or awaiting authentication may exist).
    bool isEmpty() const;
    size_t queueSize() const;
    size_t onHoldSize() const;
    size_t awaitingAuthenticationSize() const;

    // On: packages that need a token move from the queue and from on hold to awaiting authentication.
    // Off: every package awaiting authentication moves to the queue.
    void setAuthenticationHold(bool hold);
    // Moves packages on hold until `currentCycle` or earlier to the queue.
    void checkOnHoldToPutOnQueue(int64_t currentCycle);
    // Clears the back-off of every package on hold; those of `minPriority` or above go to the queue, the
    // others stay on hold until `currentCycle`.
    void resetBackoffs(int32_t minPriority, int64_t currentCycle, int64_t step);
    // Puts every queued package on hold at its scheduled cycle.
    void allFromQueueToOnHold(int64_t currentCycle, int64_t step);

    // Ends the held package with this identifier (signature collision); false when none is held.
    bool discardPackageById(int64_t id);
    // Ends up to `count` packages for the limit, least important first.
    void discardPackages(int count);
    // Ends every held package; stored rows stay.
    void clear();

    // Writes the package's row, replacing one with the same identifier.
    void saveToStorage(const Package& package);
    void removeFromStorage(int64_t id);
    // Inserts every readable stored package in identifier order and raises `nextId` past every row's
    // identifier, readable or not.
    void loadStorage(int64_t& nextId);

private:
    size_t totalSize() const;
    void applyDuplicateRule(const Package& package);
    void checkForDuplicatesAndLimit(const Package& package);
    void queuePackage(const Package& package);
    // Takes a held package out of wherever it is, without ending it; empty when none has `id`.
    Package takeHeld(int64_t id);
    void forgetSignature(const Package& package);
    // Sets the synthetic response; the callback runs in runEndedCallbacks.
    void endPackage(const Package& package, const std::string& detail);
    void runEndedCallbacks();
    // The discards without running the callbacks.
    bool discardHeldById(int64_t id);
    void discardForLimit(int count);
    void discardPackagesFromOnHold(int count, int32_t pass, int& discarded);
    void discardPackagesFromAwaitingAuthentication(int count, int32_t pass, int& discarded);
    void discardPackagesFromQueue(int count, int32_t pass, int& discarded);

    size_t _limit;
    std::unique_ptr<__ZLVSqliteStorage> _storage;
    // Priority -> identifier -> package. A priority's entry stays, possibly empty, until clear.
    std::map<int32_t, std::map<int64_t, Package>> _queue;
    // Release cycle -> package; equal cycles keep their insertion order.
    std::multimap<int64_t, Package> _onHold;
    std::map<int64_t, Package> _awaitingAuthentication;
    // One entry per held package.
    std::map<uint64_t, int64_t> _signatureToId;
    bool _authenticationHold = true;
    // Ended by the running operation, their callbacks not run yet.
    std::vector<Package> _ended;
};
