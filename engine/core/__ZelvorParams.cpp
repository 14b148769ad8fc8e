#include "engine/core/__ZelvorParams.h"

#include "engine/backend/__ZLVNetworkCoordinator.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVStorageKey.h"
#include "engine/core/__Zelvor.h"

__ZelvorParams::__ZelvorParams()
    : initializeNetworkStorage(
          [](__Zelvor& root, const std::string& databasePath, const std::string& keyInput) {
              root.networkCoordinator->initializeStorage(databasePath, ZLV::buildStorageKey(keyInput));
          }),
      networkCoordinatorFactory([] { return std::make_shared<__ZLVNetworkCoordinator>("", "", ""); }),
      initializeDataStorage([](__Zelvor& root, const std::string& databasePath, const std::string& keyInput) {
          root.dataStorage->init(databasePath, ZLV::buildStorageKey(keyInput));
      }),
      onStateChanged([](__ZelvorState) {}) {}
