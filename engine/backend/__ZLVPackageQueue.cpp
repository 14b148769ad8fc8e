#include "engine/backend/__ZLVPackageQueue.h"

#include "engine/content/storage/__ZLVSqliteStorage.h"

__ZLVPackageQueue::__ZLVPackageQueue(size_t limit)
    : _limit(limit), _storage(std::make_unique<__ZLVSqliteStorage>()) {}

__ZLVPackageQueue::~__ZLVPackageQueue() = default;

void __ZLVPackageQueue::initializeStorage(const std::string& path, const std::string& key) {
    _storage->init(path, key);
    _storage->createTable({"networkCoordinatorPackages",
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
