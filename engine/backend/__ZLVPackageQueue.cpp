#include "engine/backend/__ZLVPackageQueue.h"

#include "engine/backend/__ZLVApiResponse.h"
#include "engine/backend/__ZLVNetworkPackage.h"
#include "engine/content/storage/__ZLVSqliteStorage.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVLogger.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <sstream>

namespace {

const char* const kPackageQueueTable = "networkCoordinatorPackages";
constexpr int32_t kPackageQueueDiscardPasses = 4;

int32_t packageQueuePriorityOf(const __ZLVPackageQueue::Package& package) {
    return static_cast<int32_t>(package->getPriority());
}

long long packageQueueIdOf(const __ZLVPackageQueue::Package& package) {
    return static_cast<long long>(package->getId());
}

} // namespace

__ZLVPackageQueue::__ZLVPackageQueue(size_t limit)
    : _limit(limit), _storage(std::make_unique<__ZLVSqliteStorage>()) {}

__ZLVPackageQueue::~__ZLVPackageQueue() {
    clear();
    _storage->closeDB();
}

void __ZLVPackageQueue::initializeStorage(const std::string& path, const std::string& key) {
    _storage->init(path, key);
    _storage->createTable({kPackageQueueTable,
                           {{"id", __ZLVSqliteStorageValue::kInteger},
                            {"timestamp", __ZLVSqliteStorageValue::kInteger},
                            {"priority", __ZLVSqliteStorageValue::kInteger},
                            {"data", __ZLVSqliteStorageValue::kBlob}},
                           "(id ASC)"},
                          true);
}

bool __ZLVPackageQueue::isStorageInitialized() const {
    return _storage->isInitialized();
}

size_t __ZLVPackageQueue::totalSize() const {
    return queueSize() + _onHold.size() + _awaitingAuthentication.size();
}

bool __ZLVPackageQueue::isEmpty() const {
    return queueSize() == 0;
}

size_t __ZLVPackageQueue::queueSize() const {
    size_t size = 0;
    for (const auto& [priority, packages] : _queue) {
        size += packages.size();
    }
    return size;
}

size_t __ZLVPackageQueue::onHoldSize() const {
    return _onHold.size();
}

size_t __ZLVPackageQueue::awaitingAuthenticationSize() const {
    return _awaitingAuthentication.size();
}

void __ZLVPackageQueue::applyDuplicateRule(const Package& package) {
    const auto found = _signatureToId.find(package->signature());
    if (found == _signatureToId.end()) {
        return;
    }
    if (found->second == package->getId()) {
        // The same package handed in again while held (a second load of the stored rows): it replaces
        // itself, so it is neither ended nor deleted from storage.
        takeHeld(package->getId());
        _signatureToId.erase(found);
        return;
    }
    ZLV_LOG_INFO("Duplicate package signature %llu, id=%lld", static_cast<unsigned long long>(found->first),
                 static_cast<long long>(found->second));
    discardHeldById(found->second);
}

void __ZLVPackageQueue::checkForDuplicatesAndLimit(const Package& package) {
    applyDuplicateRule(package);
    const size_t total = totalSize();
    if (total + 1 > _limit) {
        discardForLimit(static_cast<int>(total - _limit + 1));
    }
}

void __ZLVPackageQueue::queuePackage(const Package& package) {
    _queue[packageQueuePriorityOf(package)][package->getId()] = package;
}

void __ZLVPackageQueue::insert(const Package& package) {
    ZLV_LOG_VERBOSE("Inserting (%s)", package->toString().c_str());
    applyDuplicateRule(package);
    const size_t total = totalSize();
    if (total + 1 > _limit) {
        ZLV_LOG_VERBOSE("Queue limit exceeded (%zu/%zu)", total, _limit);
        discardForLimit(static_cast<int>(total - _limit + 1));
    }
    if (_authenticationHold && package->requiresAuthentication()) {
        ZLV_LOG_INFO("Not authenticated yet, putting (%s) on hold for now", package->toString().c_str());
        _awaitingAuthentication[package->getId()] = package;
    } else {
        auto& packages = _queue[packageQueuePriorityOf(package)];
        if (packages.count(package->getId()) != 0) {
            ZLV_LOG_VERBOSE("Package (%s) is already on the queue", package->toString().c_str());
        }
        packages[package->getId()] = package;
    }
    _signatureToId[package->signature()] = package->getId();
    runEndedCallbacks();
}

void __ZLVPackageQueue::putOnHold(const Package& package, int64_t releaseCycle) {
    checkForDuplicatesAndLimit(package);
    if (_authenticationHold && package->requiresAuthentication()) {
        ZLV_LOG_INFO("Not authenticated yet, putting (%s) on hold for now", package->toString().c_str());
        _awaitingAuthentication[package->getId()] = package;
    } else {
        _onHold.emplace(releaseCycle, package);
    }
    _signatureToId[package->signature()] = package->getId();
    runEndedCallbacks();
}

void __ZLVPackageQueue::putOnHoldForAuthorization(const Package& package) {
    checkForDuplicatesAndLimit(package);
    _awaitingAuthentication.emplace(package->getId(), package);
    _signatureToId[package->signature()] = package->getId();
    runEndedCallbacks();
}

__ZLVPackageQueue::Package __ZLVPackageQueue::pop() {
    for (auto priority = _queue.rbegin(); priority != _queue.rend(); ++priority) {
        auto& packages = priority->second;
        if (packages.empty()) {
            continue;
        }
        const auto newest = std::prev(packages.end());
        Package package = newest->second;
        packages.erase(newest);
        forgetSignature(package);
        return package;
    }
    return nullptr;
}

void __ZLVPackageQueue::setAuthenticationHold(bool hold) {
    if (hold) {
        for (auto& [priority, packages] : _queue) {
            for (auto it = packages.begin(); it != packages.end();) {
                if (it->second->requiresAuthentication()) {
                    _awaitingAuthentication.emplace(it->first, it->second);
                    it = packages.erase(it);
                } else {
                    ++it;
                }
            }
        }
        for (auto it = _onHold.begin(); it != _onHold.end();) {
            if (it->second->requiresAuthentication()) {
                _awaitingAuthentication.emplace(it->second->getId(), it->second);
                it = _onHold.erase(it);
            } else {
                ++it;
            }
        }
        if (!_awaitingAuthentication.empty()) {
            ZLV_LOG_INFO("Auth is unavailable, put %d packages on auth hold",
                         static_cast<int>(_awaitingAuthentication.size()));
        }
    } else {
        for (const auto& [id, package] : _awaitingAuthentication) {
            queuePackage(package);
        }
        if (!_awaitingAuthentication.empty()) {
            ZLV_LOG_INFO("Auth is detected, put %d packages from on auth hold back to queue",
                         static_cast<int>(_awaitingAuthentication.size()));
        }
        _awaitingAuthentication.clear();
    }
    _authenticationHold = hold;
}

void __ZLVPackageQueue::checkOnHoldToPutOnQueue(int64_t currentCycle) {
    int moved = 0;
    while (!_onHold.empty() && _onHold.begin()->first <= currentCycle) {
        const Package package = _onHold.begin()->second;
        ZLV_LOG_VERBOSE("Putting package (%s) back to the queue", package->toString().c_str());
        queuePackage(package);
        _onHold.erase(_onHold.begin());
        ++moved;
    }
    if (moved > 0) {
        ZLV_LOG_INFO("Placed %d packages from on-hold back to the queue", moved);
    }
}

void __ZLVPackageQueue::resetBackoffs(int32_t minPriority, int64_t currentCycle, int64_t step) {
    std::vector<Package> stay;
    for (const auto& [cycle, package] : _onHold) {
        package->updateBackoff(0);
        if (packageQueuePriorityOf(package) >= minPriority) {
            queuePackage(package);
        } else {
            stay.push_back(package);
        }
    }
    _onHold.clear();
    for (const Package& package : stay) {
        _onHold.emplace(package->getScheduledCycle(currentCycle, step), package);
    }
}

void __ZLVPackageQueue::allFromQueueToOnHold(int64_t currentCycle, int64_t step) {
    for (auto& [priority, packages] : _queue) {
        for (const auto& [id, package] : packages) {
            _onHold.emplace(package->getScheduledCycle(currentCycle, step), package);
        }
        packages.clear();
    }
}

__ZLVPackageQueue::Package __ZLVPackageQueue::takeHeld(int64_t id) {
    for (auto& [priority, packages] : _queue) {
        const auto found = packages.find(id);
        if (found != packages.end()) {
            Package package = found->second;
            packages.erase(found);
            return package;
        }
    }
    const auto awaiting = _awaitingAuthentication.find(id);
    if (awaiting != _awaitingAuthentication.end()) {
        Package package = awaiting->second;
        _awaitingAuthentication.erase(awaiting);
        return package;
    }
    for (auto it = _onHold.begin(); it != _onHold.end(); ++it) {
        if (it->second->getId() == id) {
            Package package = it->second;
            _onHold.erase(it);
            return package;
        }
    }
    return nullptr;
}

void __ZLVPackageQueue::forgetSignature(const Package& package) {
    _signatureToId.erase(package->signature());
}

void __ZLVPackageQueue::endPackage(const Package& package, const std::string& detail) {
    package->setLastResponse(std::make_shared<__ZLVApiResponse>("Package was discarded", detail,
                                                                __ZLVHttpResponseCode::Undefined));
    _ended.push_back(package);
}

void __ZLVPackageQueue::runEndedCallbacks() {
    // Taken out first: a callback may hand the queue new packages, which may end others.
    std::vector<Package> ended;
    ended.swap(_ended);
    for (const Package& package : ended) {
        package->runCallback();
    }
}

bool __ZLVPackageQueue::discardPackageById(int64_t id) {
    const bool found = discardHeldById(id);
    runEndedCallbacks();
    return found;
}

bool __ZLVPackageQueue::discardHeldById(int64_t id) {
    ZLV_LOG_VERBOSE("Discarding package with id=%lld", static_cast<long long>(id));
    const std::string detail = "Package was discarded due to signature collision";
    const auto discard = [&](const Package& package) {
        forgetSignature(package);
        removeFromStorage(package->getId());
        endPackage(package, detail);
    };
    for (auto& [priority, packages] : _queue) {
        const auto found = packages.find(id);
        if (found != packages.end()) {
            const Package package = found->second;
            ZLV_LOG_VERBOSE("Discarding from queue by id (%s)", package->toString().c_str());
            packages.erase(found);
            discard(package);
            ZLV_LOG_INFO("Discarded package from main network queue");
            return true;
        }
    }
    const auto awaiting = _awaitingAuthentication.find(id);
    if (awaiting != _awaitingAuthentication.end()) {
        const Package package = awaiting->second;
        ZLV_LOG_VERBOSE("Discarding from on hold [auth] by id (%s)", package->toString().c_str());
        _awaitingAuthentication.erase(awaiting);
        discard(package);
        ZLV_LOG_INFO("Discarded package from on-hold [authentication]");
        return true;
    }
    for (auto it = _onHold.begin(); it != _onHold.end(); ++it) {
        const Package package = it->second;
        ZLV_LOG_VERBOSE("Package id=%lld, looking for id=%lld", packageQueueIdOf(package),
                        static_cast<long long>(id));
        if (package->getId() == id) {
            ZLV_LOG_VERBOSE("Discarding from on-hold by id (%s)", package->toString().c_str());
            _onHold.erase(it);
            discard(package);
            ZLV_LOG_INFO("Discarded package from on-hold");
            return true;
        }
    }
    ZLV_LOG_WARNING("Failed to find package with id=%lld, some signature entries are wrong",
                    static_cast<long long>(id));
    return false;
}

void __ZLVPackageQueue::discardPackages(int count) {
    discardForLimit(count);
    runEndedCallbacks();
}

void __ZLVPackageQueue::discardForLimit(int count) {
    ZLV_LOG_VERBOSE("Discarding %d packages", count);
    int discarded = 0;
    for (int32_t pass = 0; pass < kPackageQueueDiscardPasses && discarded < count; ++pass) {
        discardPackagesFromOnHold(count, pass, discarded);
        if (discarded < count) {
            discardPackagesFromAwaitingAuthentication(count, pass, discarded);
        }
        if (discarded < count) {
            discardPackagesFromQueue(count, pass, discarded);
        }
    }
}

void __ZLVPackageQueue::discardPackagesFromOnHold(int count, int32_t pass, int& discarded) {
    // Latest release cycle first: those are the furthest from being sent.
    for (auto it = _onHold.end(); it != _onHold.begin() && discarded < count;) {
        --it;
        const Package package = it->second;
        if (packageQueuePriorityOf(package) > pass) {
            continue;
        }
        it = _onHold.erase(it);
        removeFromStorage(package->getId());
        forgetSignature(package);
        ZLV_LOG_VERBOSE("Discarded from on-hold (%s)", package->toString().c_str());
        endPackage(package, "Package was discarded due to queue limit");
        ++discarded;
    }
}

void __ZLVPackageQueue::discardPackagesFromAwaitingAuthentication(int count, int32_t pass, int& discarded) {
    for (auto it = _awaitingAuthentication.begin();
         it != _awaitingAuthentication.end() && discarded < count;) {
        const Package package = it->second;
        if (packageQueuePriorityOf(package) > pass) {
            ++it;
            continue;
        }
        it = _awaitingAuthentication.erase(it);
        removeFromStorage(package->getId());
        forgetSignature(package);
        ZLV_LOG_VERBOSE("Discarded from on-hold [auth] (%s)", package->toString().c_str());
        endPackage(package, "Package was discarded due to queue limit");
        ++discarded;
    }
}

void __ZLVPackageQueue::discardPackagesFromQueue(int count, int32_t pass, int& discarded) {
    for (auto priority = _queue.begin();
         priority != _queue.end() && priority->first < pass && discarded < count; ++priority) {
        auto& packages = priority->second;
        for (auto it = packages.begin(); it != packages.end() && discarded < count;) {
            const Package package = it->second;
            ZLV_LOG_INFO("Discarded from queue (%s)", package->toString().c_str());
            it = packages.erase(it);
            forgetSignature(package);
            removeFromStorage(package->getId());
            endPackage(package, "Package was discarded due to queue limit");
            ++discarded;
        }
    }
}

void __ZLVPackageQueue::clear() {
    const size_t before = _ended.size();
    for (const auto& [priority, packages] : _queue) {
        for (const auto& [id, package] : packages) {
            endPackage(package, "Package was discarded on queue clear (from queue)");
        }
    }
    for (const auto& [cycle, package] : _onHold) {
        endPackage(package, "Package was discarded on queue clear (from onHold)");
    }
    for (const auto& [id, package] : _awaitingAuthentication) {
        endPackage(package, "Package was discarded on queue clear (from awaiting auth)");
    }
    const size_t cleared = _ended.size() - before;
    _queue.clear();
    _onHold.clear();
    _awaitingAuthentication.clear();
    _signatureToId.clear();
    if (cleared > 0) {
        ZLV_LOG_INFO("Cleared/Dropped %d packages", static_cast<int>(cleared));
    }
    runEndedCallbacks();
}

void __ZLVPackageQueue::saveToStorage(const Package& package) {
    if (!_storage->isInitialized()) {
        ZLV_LOG_VERBOSE("Storage is not initialized, skipping saving package to storage");
        return;
    }
    std::stringstream data;
    if (!ZLV::serialize(data, package)) {
        ZLV_LOG_ERROR("Failed to serialize package (%s)", package->toString().c_str());
        return;
    }
    _storage->insert(kPackageQueueTable,
                     {{"id", package->getId()},
                      {"priority", packageQueuePriorityOf(package)},
                      {"data", data.str()},
                      {"timestamp", package->getTimestamp()}},
                     true);
}

void __ZLVPackageQueue::removeFromStorage(int64_t id) {
    if (!_storage->isInitialized()) {
        ZLV_LOG_VERBOSE("Storage is not initialized, skipping deleting package from storage");
        return;
    }
    _storage->deleteFrom(kPackageQueueTable, "id=" + std::to_string(id));
}

void __ZLVPackageQueue::loadStorage(int64_t& nextId) {
    ZLV_LOG_VERBOSE("Loading packages from storage");
    if (!_storage->isInitialized()) {
        ZLV_LOG_WARNING("Storage is not initialized, skipping loading packages from storage");
        return;
    }
    const __ZLVSqliteRows rows = _storage->select(kPackageQueueTable, "*", "1 ORDER BY id ASC");
    if (!rows.empty()) {
        ZLV_LOG_INFO("Loading %d packages from storage", static_cast<int>(rows.size()));
    }
    int64_t next = nextId;
    for (const __ZLVSqliteRow& row : rows) {
        const auto idCell = row.find("id");
        const auto dataCell = row.find("data");
        if (idCell == row.end() || idCell->second.getType() != __ZLVSqliteStorageValue::kInteger) {
            continue;
        }
        if (dataCell != row.end()) {
            std::stringstream data(dataCell->second.getBytes());
            Package package;
            if (ZLV::deserialize(data, package) && package && package->getRequest()) {
                ZLV_LOG_VERBOSE("Loaded Package (%s)", package->toString().c_str());
                insert(package);
            }
        }
        const int64_t rowId = idCell->second.getInteger();
        if (rowId < std::numeric_limits<int64_t>::max()) {
            next = std::max(next, rowId + 1);
        }
    }
    nextId = next;
}
