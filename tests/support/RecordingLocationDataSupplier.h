/*
 * Each processAndAdvertise method builds a Call with made(), fills in the fields its kind has and
 * passes it to record(), which appends it under the mutex. The start, stop, listener and geofence
 * registration methods do nothing, so no delegate hears of the input. Tests read the calls back by
 * kind, as copies, in the order they were appended.
 */
#pragma once

// A location data supplier that only records what is handed in, with the moment of the installed
// clock (monotonic seconds) and whether it came on the main loop's thread; for the parts of the
// library that feed simulated input.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "api/input/ZLVLocationDataSupplierInterface.h"
#include "engine/core/__ZLVClock.h"
#include "platform/mainloop/ZLVMainLoop.h"

class RecordingLocationDataSupplier final : public ZLVLocationDataSupplierInterface {
public:
    // One struct serves all four kinds. Fields that a kind does not fill keep their defaults, so
    // an rssi of 0 in a "gps" call is no reading.
    struct Call {
        std::string kind; // "gps", "beacon", "enter", "exit"
        double seconds = 0;
        bool onMain = false;
        std::vector<ZLVLocationFix> fixes;
        uint64_t source = 0;
        uint16_t major = 0;
        uint16_t minor = 0;
        int64_t rssi = 0;
        std::optional<__ZLVUuid> uuid;
        // Only the presence of the advertisement is kept, not its content.
        bool hasAdvertisement = false;
        // Filled for "enter" and "exit" only.
        ZLVCircularRegion region;
    };

    void start() override {}
    void stop() override {}
    void addListener(const std::shared_ptr<ZLVLocationDataSupplierDelegate>&) override {}
    void removeListener(const std::shared_ptr<ZLVLocationDataSupplierDelegate>&) override {}
    void registerToGeofenceEvents(const std::vector<std::shared_ptr<ZLVGeofenceServiceEvent>>&) override {}
    void processAndAdvertiseBeaconDataFromSource(
        uint64_t source, uint16_t major, uint16_t minor, int64_t rssi, const std::optional<__ZLVUuid>& uuid,
        const std::optional<ZLVAdvertisementData>& advertisement) override {
        Call call = made("beacon");
        call.source = source;
        call.major = major;
        call.minor = minor;
        call.rssi = rssi;
        call.uuid = uuid;
        call.hasAdvertisement = advertisement.has_value();
        record(std::move(call));
    }
    void processAndAdvertiseGpsLocations(const std::vector<ZLVLocationFix>& locations) override {
        Call call = made("gps");
        call.fixes = locations;
        record(std::move(call));
    }
    void processAndAdvertiseEnterEventForRegion(const ZLVCircularRegion& region) override {
        Call call = made("enter");
        call.region = region;
        record(std::move(call));
    }
    void processAndAdvertiseExitEventForRegion(const ZLVCircularRegion& region) override {
        Call call = made("exit");
        call.region = region;
        record(std::move(call));
    }
    ZLVPositioningServiceState serviceState() const override { return ZLVPositioningServiceState(0); }

    // A kind that was never recorded, or is misspelt, gives an empty list rather than an error.
    std::vector<Call> calls(const std::string& kind) const {
        std::lock_guard lock(_mutex);
        std::vector<Call> result;
        for (const Call& call : _calls) {
            if (call.kind == kind) {
                result.push_back(call);
            }
        }
        return result;
    }
    // Counts the calls of all kinds together.
    size_t count() const {
        std::lock_guard lock(_mutex);
        return _calls.size();
    }

private:
    // Runs on the caller's thread before the lock is taken, so the time and the thread are those
    // of the hand-in. When two threads hand in at once, the order in _calls may therefore differ
    // from the order of `seconds`.
    static Call made(const char* kind) {
        Call call;
        call.kind = kind;
        // Microseconds to seconds: 2500000 becomes 2.5.
        call.seconds = static_cast<double>(__ZLVClock::current().steadyMicroseconds()) / 1e6;
        const auto loop = ZLVMainLoop::installed();
        // Without an installed main loop this is false on whatever thread the call came.
        call.onMain = loop && loop->isMainThread();
        return call;
    }
    void record(Call call) {
        std::lock_guard lock(_mutex);
        _calls.push_back(std::move(call));
    }

    mutable std::mutex _mutex;
    std::vector<Call> _calls;
};
