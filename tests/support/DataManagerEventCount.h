#pragma once

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/content/__ZLVDataManagerListener.h"
#include "support/EventCount.h"

// Counts the engine data manager's events, so that a test can act after a number of them without
// sleeping: either every event, or only the begin and end of each content type processed.
class DataManagerEventCount : public __ZLVDataManagerListener {
public:
    enum class Counted { everyEvent, typeSteps };
    explicit DataManagerEventCount(Counted counted) : _everyEvent(counted == Counted::everyEvent) {}

    void onDataManagerReadyForSite(std::shared_ptr<__ZLVSite> /*site*/) override { addEvent(); }
    void onDataManagerStartDataManagementForSite(std::shared_ptr<__ZLVSite> /*site*/,
                                                 bool /*online*/) override {
        addEvent();
    }
    void onDataManagerCompleteAllForSite(std::shared_ptr<__ZLVSite> /*site*/, bool /*successful*/,
                                         bool /*online*/,
                                         const std::vector<std::string>& /*errors*/) override {
        addEvent();
    }
    void onDataManagerVersionsRetrieved(std::shared_ptr<__ZLVSite> /*site*/, bool /*online*/,
                                        const __ZLVDataTypeVersions& /*versions*/) override {
        addEvent();
    }
    void onDataManagerBeginProcessingDataForSite(std::shared_ptr<__ZLVSite> /*site*/, __ZLVDataType /*type*/,
                                                 bool /*online*/) override {
        _count.add();
    }
    void onDataManagerEndProcessingDataForSite(std::shared_ptr<__ZLVSite> /*site*/, __ZLVDataType /*type*/,
                                               bool /*online*/, bool /*successful*/,
                                               const std::vector<std::string>& /*errors*/) override {
        _count.add();
    }

    // True once `count` events have arrived; false when `bound` passes first.
    bool awaitAtLeast(int count, std::chrono::seconds bound) { return _count.awaitAtLeast(count, bound); }

private:
    void addEvent() {
        if (_everyEvent) {
            _count.add();
        }
    }

    const bool _everyEvent;
    EventCount _count;
};
