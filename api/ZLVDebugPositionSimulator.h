#pragma once

#include <cstdint>
#include <memory>
#include <mutex>

#include "api/model/ZLVCalculatedLocation.h"
#include "api/model/ZLVCoordinate.h"

class ZLVBackgroundTimer;
class ZLVConfigurationManagerInterface;
class ZLVLevel;
class ZLVPositionManagerInterface;

// Produces calculated locations without any sensor: it keeps one simulated position (coordinate,
// level, type, state, accuracy, heading) and pushes it into the position facade as an external
// location, once or periodically. The debug tools' joystick moves it and changes its level; the debug
// object uses it to place the device inside a level geofence and to hand positioning back to the engine.
//
// The first push stops the engine's own positioning; it stays on pushed locations until
// stopExternalLocationProcessing. Nothing is pushed while no level is set (a warning instead), and a
// position facade that is gone (held weakly) makes every push a silent no-op. The facade's two
// operations for external locations are not part of its interface: any other implementation of the
// interface receives nothing.
//
// Threads: any thread may call. `_mutex` guards the simulated position and the timer; every push reads
// the position as one snapshot under it, so a periodic tick on the global queue never sees half of a
// joystick step made on the main thread. Nothing is called under the lock.
class ZLVDebugPositionSimulator : public std::enable_shared_from_this<ZLVDebugPositionSimulator> {
public:
    static constexpr double kDefaultSendingIntervalSeconds = 0.1;
    // Degrees of latitude or longitude per joystick unit.
    static constexpr double kJoystickStepDegrees = 2e-6;
    static constexpr double kResetAccuracyMetres = 5.0;
    static constexpr double kResetHeadingAccuracyRadians = 0.5235987755982988; // pi / 6
    // The platform's invalid coordinate: the position before any level is set.
    static constexpr ZLVCoordinate kInvalidCoordinate{-180.0, -180.0};

    // Starts with no level (resetVariablesForLevel with none). Both facades are held weakly: the entry
    // object owns them for the life of the process. The configuration facade is only kept.
    static std::shared_ptr<ZLVDebugPositionSimulator>
    initPositionManager(const std::shared_ptr<ZLVPositionManagerInterface>& positionManager,
                        const std::shared_ptr<ZLVConfigurationManagerInterface>& configurationManager);
    ~ZLVDebugPositionSimulator();
    ZLVDebugPositionSimulator(const ZLVDebugPositionSimulator&) = delete;
    ZLVDebugPositionSimulator& operator=(const ZLVDebugPositionSimulator&) = delete;

    // Centres the position on the enclosing circle of `level`'s building (the invalid coordinate
    // without a level or a building outline), type beacons, state current, accuracy 5 m, heading 0,
    // heading accuracy pi/6, heading accuracy class estimated.
    void resetVariablesForLevel(const std::shared_ptr<ZLVLevel>& level);
    void upOneLevel() { changeLevelWithDiff(1); }
    void downOneLevel() { changeLevelWithDiff(-1); }
    // Moves `diff` levels through the building's levels in its order, wrapping at both ends; a level
    // not among them counts as the one before the first. Only the level changes. Without a level, or
    // when the building is gone or has no levels, logs a warning and changes nothing.
    void changeLevelWithDiff(int64_t diff);

    // Pushes the simulated position once.
    void sendLocationToPositionManager();
    void startSendingPositionsPeriodically() {
        startSendingPositionsPeriodicallyWithIntervals(kDefaultSendingIntervalSeconds);
    }
    // Pushes once on the caller's thread, then replaces the timer by one that pushes at once and every
    // `intervalSeconds` on the global queue (so a start gives two pushes close together).
    void startSendingPositionsPeriodicallyWithIntervals(double intervalSeconds);
    void stopSendingPositionsPeriodically();
    // A joystick step in screen units (y grows downwards): north by -dy, east by dx, each times
    // kJoystickStepDegrees; kept only when the new coordinate lies in the enclosing circle of the current
    // level's building, so without a level the position never moves.
    void updatePositionWithDeltaX(double deltaX, double deltaY);
    // Pushes a location with the invalid coordinate and no level (the engine drops it, after it has
    // stopped its own positioning). Needs a level set, like every push.
    void sendInvalidLocation();
    // Stops the periodic pushes and resumes the engine's own positioning.
    void stopExternalLocationProcessing();
    // Stops the periodic pushes, as the destructor does.
    void deinit() { stopSendingPositionsPeriodically(); }

    ZLVCoordinate coordinate() const;
    void setCoordinate(const ZLVCoordinate& coordinate);
    std::shared_ptr<ZLVLevel> level() const;
    void setLevel(const std::shared_ptr<ZLVLevel>& level);
    ZLVCalculatedLocationType type() const;
    void setType(ZLVCalculatedLocationType type);
    ZLVCalculatedLocationState state() const;
    void setState(ZLVCalculatedLocationState state);
    double accuracy() const; // metres
    void setAccuracy(double accuracy);
    double heading() const; // radians
    void setHeading(double heading);
    double headingAccuracy() const; // radians
    void setHeadingAccuracy(double headingAccuracy);
    ZLVHeadingAccuracyClass headingAccurracyClass() const;
    void setHeadingAccurracyClass(ZLVHeadingAccuracyClass headingAccuracyClass);
    // None before the first start.
    std::shared_ptr<ZLVBackgroundTimer> timer() const;
    std::shared_ptr<ZLVPositionManagerInterface> positionManager() const { return _positionManager.lock(); }
    std::shared_ptr<ZLVConfigurationManagerInterface> configurationManager() const {
        return _configurationManager.lock();
    }

private:
    // The simulated position: always read and written whole, under `_mutex`.
    struct Position {
        ZLVCoordinate coordinate = kInvalidCoordinate;
        std::shared_ptr<ZLVLevel> level;
        ZLVCalculatedLocationType type = ZLVCalculatedLocationTypeBeacons;
        ZLVCalculatedLocationState state = ZLVCalculatedLocationStateCurrent;
        double accuracy = kResetAccuracyMetres;
        double heading = 0.0;
        double headingAccuracy = kResetHeadingAccuracyRadians;
        ZLVHeadingAccuracyClass headingAccuracyClass = ZLVHeadingAccuracyClassEstimated;
    };

    ZLVDebugPositionSimulator(const std::shared_ptr<ZLVPositionManagerInterface>& positionManager,
                              const std::shared_ptr<ZLVConfigurationManagerInterface>& configurationManager);

    Position snapshot() const;
    // Pushes the snapshot, with the invalid coordinate and no level when `invalid`.
    void push(bool invalid);

    const std::weak_ptr<ZLVPositionManagerInterface> _positionManager;
    const std::weak_ptr<ZLVConfigurationManagerInterface> _configurationManager;

    mutable std::mutex _mutex; // guards _position and _timer
    Position _position;
    std::shared_ptr<ZLVBackgroundTimer> _timer;
};
