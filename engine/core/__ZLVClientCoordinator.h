#pragma once

#include <memory>

class __ZLVDataManager;
class __ZLVDataStorage;

// Created by the engine root and kept until its destruction; holds the data manager and the data
// storage on the client's behalf and has no operation of its own.
class __ZLVClientCoordinator {
public:
    __ZLVClientCoordinator(std::shared_ptr<__ZLVDataManager> dataManager,
                           std::shared_ptr<__ZLVDataStorage> dataStorage)
        : _dataManager(std::move(dataManager)), _dataStorage(std::move(dataStorage)) {}

private:
    std::shared_ptr<__ZLVDataManager> _dataManager;
    std::shared_ptr<__ZLVDataStorage> _dataStorage;
};
