#pragma once

#include <cstddef>
#include <memory>
#include <string>

class __ZLVSqliteStorage;

// The network coordinator's queue of outgoing packages, persisted in the table
// "networkCoordinatorPackages" of the cache database through a connection of its own.
class __ZLVPackageQueue {
public:
    // `limit`: the most packages the queue holds.
    explicit __ZLVPackageQueue(size_t limit);
    ~__ZLVPackageQueue();

    // Opens the queue's connection to the database at `path` with `key` (never logged) and creates the
    // package table when it is missing.
    void initializeStorage(const std::string& path, const std::string& key);
    bool isStorageInitialized() const;

private:
    // Enforced by the enqueueing operations.
    [[maybe_unused]] size_t _limit;
    std::unique_ptr<__ZLVSqliteStorage> _storage;
};
