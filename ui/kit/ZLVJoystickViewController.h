#pragma once

#include "platform/ui/controllers/ZLVViewController.h"
#include "ui/kit/ZLVDebugFacades.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class ZLVButton;
class ZLVContentViewModel;
class ZLVDebugPositionSimulator;
class ZLVJoystickDataSource;
class ZLVJoystickDelegate;
class ZLVJoystickView;
class ZLVMutableConfiguration;
class ZLVView;

// The debug joystick that the map widget shows in a band under the map: a stick that moves the debug
// position simulator and buttons that change its level and heading, move it to another building or back
// to the centre of the current one, and, in debug mode, open the lists of geofences, beacons and paths
// whose rows simulate a crossing, an advertisement or a walk.
//
// Real input: the first press of any button switches Bluetooth and location-services input off (and
// the level geofences' ignore period to 0) through a run-time override; moving the stick alone does
// not. Release stops the simulator and WITHDRAWS THAT OVERRIDE, so the values the configuration layers
// give then (a backend change made meanwhile included) apply again; it does so only when this screen
// wrote the override and all three values could be read at construction.
//
// The library: the debug object and the configuration facade are read at construction, the content
// facades when a list opens (the entry object's, unless a test gave its own). Every step that needs the
// debug object or its simulator is skipped without it. In the release run mode the stick's first move
// writes the debug object's once-per-process warning that simulated input replaces real input, since
// it drives the simulator without going through a simulation of the debug object.
//
// Threads: main thread, except the stick's move step, which runs on the stick's timer queue with the
// deltas the stick hands it and reads only the simulator (safe from any thread) and `_alive`; it holds
// neither the screen nor the stick, so no view is released on that queue.
class ZLVJoystickViewController : public ZLVViewController {
public:
    // The buttons' tags (their identity).
    enum Tag : int64_t {
        up = 0,
        down = 1,
        rotateLeft = 2,
        rotateRight = 3,
        switchBuilding = 4,
        reset = 5,
        geofences = 6,
        beacons = 7,
        paths = 8
    };
    static constexpr const char* kAccessibilityIdentifier = "map-widget-joystick-container";
    // Radians per press of RL or RR.
    static constexpr double kHeadingStep = 0.05;
    static constexpr double kBeaconSimulationSeconds = 8.0;
    static constexpr double kCoordinateSimulationSeconds = 2.0;
    static constexpr double kMargin = 10.0;

    // With the entry object's library.
    explicit ZLVJoystickViewController(bool debugModeEnabled);
    ZLVJoystickViewController(bool debugModeEnabled, ZLVDebugFacades facades);
    // Stops the simulator, then puts back the real input (see above).
    ~ZLVJoystickViewController() override;

    void viewDidLoad() override;
    // Runs the action of the button's tag; tags above 8 do nothing.
    void controlButtonTapped(const ZLVButton& button);
    void controlButtonTapped(int64_t tag);

    bool debugModeEnabled() const { return _debugModeEnabled; }
    std::shared_ptr<ZLVJoystickDataSource> datasource() const { return _datasource.lock(); }
    void setDatasource(std::weak_ptr<ZLVJoystickDataSource> datasource) {
        _datasource = std::move(datasource);
    }
    std::shared_ptr<ZLVJoystickDelegate> delegate() const { return _delegate.lock(); }
    void setDelegate(std::weak_ptr<ZLVJoystickDelegate> delegate) { _delegate = std::move(delegate); }
    const std::shared_ptr<ZLVJoystickView>& joystickView() const { return _joystickView; }
    const std::shared_ptr<ZLVView>& joystickContainerView() const { return _joystickContainerView; }
    // The buttons by tag order, made by viewDidLoad.
    const std::vector<std::shared_ptr<ZLVButton>>& buttons() const { return _buttons; }
    // The values saved at construction; each absent without a configuration facade.
    std::optional<bool> configIsCoreBluetoothEnabled() const { return _configIsCoreBluetoothEnabled; }
    std::optional<bool> configIsCoreLocationEnabled() const { return _configIsCoreLocationEnabled; }
    std::optional<float> configGeofenceIgnorePeriodSinceLastTriggerInSeconds() const {
        return _configGeofenceIgnorePeriodSinceLastTriggerInSeconds;
    }

private:
    ZLVJoystickViewController(std::optional<ZLVDebugFacades> givenFacades, bool debugModeEnabled);
    std::weak_ptr<ZLVJoystickViewController> weakSelf();
    std::shared_ptr<ZLVDebugPositionSimulator> simulator() const;
    // The content facades: the test's, or the entry object's now.
    ZLVDebugFacades contentFacades() const;
    void layoutContainer();
    void layoutButtons();
    std::shared_ptr<ZLVButton> makeButton(Tag tag, const char* title, const char* identifier);
    void switchRealInputsOff();
    void restoreRealInputs();
    void startSending();
    void showBuildingChooser();
    void showGeofenceList();
    void showBeaconList();
    void showPathList();
    void presentList(const std::shared_ptr<ZLVContentViewModel>& model);
    void presentAlert(const char* title, const char* message);

    const bool _debugModeEnabled;
    const std::optional<ZLVDebugFacades> _givenFacades;
    const std::shared_ptr<ZLVConfigurationManagerInterface> _configurationManager;
    const std::shared_ptr<ZelvorDebug> _debug;
    std::weak_ptr<ZLVJoystickDataSource> _datasource;
    std::weak_ptr<ZLVJoystickDelegate> _delegate;
    const std::shared_ptr<ZLVJoystickView> _joystickView;
    const std::shared_ptr<ZLVView> _joystickContainerView;
    std::vector<std::shared_ptr<ZLVButton>> _buttons;
    std::optional<bool> _configIsCoreBluetoothEnabled;
    std::optional<bool> _configIsCoreLocationEnabled;
    std::optional<float> _configGeofenceIgnorePeriodSinceLastTriggerInSeconds;
    // The override this screen handed over, kept to withdraw it; none before the first press.
    std::shared_ptr<ZLVMutableConfiguration> _inputsOff;
    // False from the start of release: the stick's move step holds it, not the screen, so that the
    // screen never ends on the timer's queue.
    const std::shared_ptr<std::atomic<bool>> _alive;
};
