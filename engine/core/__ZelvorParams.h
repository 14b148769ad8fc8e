#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "engine/core/__ZLVEnvironment.h"
#include "engine/core/__ZelvorState.h"

class __Zelvor;
class __ZLVNetworkCoordinator;

// The start-up parameters the application hands the engine root (__Zelvor::setParams). A plain,
// copyable structure: copies carry every field, the callbacks and the credential map included.
struct __ZelvorParams {
    // Both storage callbacks open the same database file: the outgoing package store and the content
    // cache. They get the same key input, so both connections use the same key.
    using InitializeNetworkStorage =
        std::function<void(__Zelvor& root, const std::string& databasePath, const std::string& keyInput)>;
    using NetworkCoordinatorFactory = std::function<std::shared_ptr<__ZLVNetworkCoordinator>()>;
    using InitializeDataStorage =
        std::function<void(__Zelvor& root, const std::string& databasePath, const std::string& keyInput)>;
    using StateCallback = std::function<void(__ZelvorState state)>;

    // Defaults as below; the storage callbacks open the root's own stores with the storage key of the
    // key input (ZLV::buildStorageKey).
    __ZelvorParams();

    // Folder of the engine's own files: the cache database, the offline data, the storage key material.
    std::string internalFilesPath;
    // Folder that holds the offline content archive.
    std::string resourcesFolder;
    // Handed to the user manager for registration; empty: a random one per login.
    std::string deviceIdentifier;
    __ZLVEnvironment environment = __ZLVEnvironment::Production;
    // Device information, copied into the process-wide texts of ZLVDeviceInformation.
    std::string platformName;
    std::string platformVersion;
    std::string manufacturer;
    std::string deviceModel;
    // HTTP proxy for every backend request; empty: none.
    std::string proxyUrl;
    // Goes into the names of the cache database and the offline data folder and is the storage key
    // input: only letters, digits, ".", "_" and "-".
    std::string clientQualifier;
    // Preferred content language; empty leaves it as it is.
    std::string preferredLanguage;
    // The login credential (client secret) of each environment. Never logged.
    std::map<__ZLVEnvironment, std::string> loginCredentials;
    InitializeNetworkStorage initializeNetworkStorage;
    // Carried with the parameters; the root takes its coordinator from its own constructor's factory.
    NetworkCoordinatorFactory networkCoordinatorFactory;
    InitializeDataStorage initializeDataStorage;
    // Called on the root's queue with every new state. Empty: nobody is told.
    StateCallback onStateChanged;
    // Backend base address; empty: the one of the offline archive's base configuration.
    std::string baseUrl;
    // Client identifier; empty: the one of the offline archive's base configuration.
    std::string clientIdentifier;
    // Handed to the graph, obstacle and POI managers.
    bool shouldLoadContentLazily = false;
};
