#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/content/__ZLVDataManagerListener.h"
#include "engine/core/__ZLVDataManagerSubscription.h"
#include "engine/core/__ZLVManagerBase.h"
#include "engine/input/__ZLVBeaconCodecManagerListener.h"

class __ZLVBeaconCodecInterface;
class __ZLVDataManager;
class __ZLVDataStorage;

// Keeps the list of beacon codecs with which beacon advertisements are decoded: the codecs stored under
// "Codecs", each lookup codec among them replaced by a new one filled from the mapped beacons stored at
// that moment, and one lookup codec when nothing is stored, so that after the first rebuild the list is
// never empty. The list is rebuilt on start, on resetCache and on every successful Beacons or Codec
// content step of the data manager (one rebuild per step), and each rebuild is advertised once.
//
// Concurrency: the list and the started flag are touched only by jobs on the manager queue
// ("BeaconManagerQueue"); getCodecs, start, stop and resetCache each run one synchronous job there, and
// the data manager's events arrive there as jobs. The manager never waits for a listener: advertising
// only posts jobs. So a listener may call getCodecs while holding a lock of its own.
class __ZLVBeaconCodecManager
    : public __ZLVManagerBase<__ZLVBeaconCodecManager, __ZLVBeaconCodecManagerListener>,
      public __ZLVDataManagerListener {
public:
    using Codecs = std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>>;

    // Reads nothing: the list stays empty until start or resetCache.
    __ZLVBeaconCodecManager(std::shared_ptr<__ZLVDataStorage> dataStorage,
                            std::weak_ptr<__ZLVDataManager> dataManager);
    ~__ZLVBeaconCodecManager() override;

    // A copy of the current list (the same codec objects until the next rebuild).
    Codecs getCodecs() const;

    // Registers with the data manager (on the manager queue), rebuilds and advertises. A second start
    // only logs "Already started, skipping start".
    void start();
    // Unregisters from the data manager; the list is kept. A stop while stopped only logs.
    void stop();
    // Rebuilds and advertises, started or not.
    void resetCache();

    // One onBeaconCodecManagerUpdatedCodecs job per listener.
    void advertiseCodecsUpdated();

    // A successful Beacons or Codec step rebuilds and advertises; every other event is ignored.
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> site, __ZLVDataType dataType,
                                               bool dataFromOnline, bool isSuccessful,
                                               const std::vector<std::string>& errorMessages) override;

private:
    // On the manager queue.
    void loadCodecs();

    std::shared_ptr<__ZLVDataStorage> _dataStorage;
    __ZLVDataManagerSubscription _dataManager;
    Codecs _codecs; // manager queue only
};
