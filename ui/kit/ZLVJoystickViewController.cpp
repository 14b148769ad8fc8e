#include "ui/kit/ZLVJoystickViewController.h"

#include "api/ZLVConfiguration.h"
#include "api/ZLVDebugPositionSimulator.h"
#include "api/ZLVGeofenceManagerConfiguration.h"
#include "api/ZLVMutableConfiguration.h"
#include "api/ZLVMutableGeofenceManagerConfiguration.h"
#include "api/ZLVMutablePositionManagerConfiguration.h"
#include "api/ZLVPositionManagerConfiguration.h"
#include "api/Zelvor.h"
#include "api/ZelvorDebug.h"
#include "api/managers/ZLVConfigurationManager.h"
#include "api/model/ZLVBuilding.h"
#include "api/model/ZLVLevel.h"
#include "api/model/ZLVMappedBeacon.h"
#include "api/model/ZLVSite.h"
#include "platform/ui/controllers/ZLVAlertController.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVStackView.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/categories/ZLVViewZelvor.h"
#include "ui/kit/ZLVBeaconContentViewModel.h"
#include "ui/kit/ZLVContentTableViewController.h"
#include "ui/kit/ZLVGeofenceContentViewModel.h"
#include "ui/kit/ZLVJoystickDataSource.h"
#include "ui/kit/ZLVJoystickDelegate.h"
#include "ui/kit/ZLVJoystickView.h"
#include "ui/kit/ZLVPathContentViewModel.h"
#include "ui/map/ZLVMapViewBounds.h"
#include "ui/map/ZLVMapViewController.h"
#include "ui/screens/ZLVPathFindingEventsHandler.h"
#include "ui/screens/ZLVPathFindingViewController.h"
#include "ui/screens/ZLVRouteSummaryEventsHandler.h"

#include <cstdio>
#include <string>

namespace {

std::shared_ptr<ZLVConfigurationManagerInterface> entryConfigurationManager() {
    return Zelvor::shared()->configurationManager();
}

} // namespace

ZLVJoystickViewController::ZLVJoystickViewController(bool debugModeEnabled)
    : ZLVJoystickViewController(std::nullopt, debugModeEnabled) {}

ZLVJoystickViewController::ZLVJoystickViewController(bool debugModeEnabled, ZLVDebugFacades facades)
    : ZLVJoystickViewController(std::optional<ZLVDebugFacades>(std::move(facades)), debugModeEnabled) {}

ZLVJoystickViewController::ZLVJoystickViewController(std::optional<ZLVDebugFacades> givenFacades,
                                                     bool debugModeEnabled)
    : _debugModeEnabled(debugModeEnabled), _givenFacades(std::move(givenFacades)),
      _configurationManager(_givenFacades ? _givenFacades->configurationManager
                                          : entryConfigurationManager()),
      _debug(_givenFacades ? _givenFacades->debug : Zelvor::shared()->zelvorDebug()),
      _joystickView(std::make_shared<ZLVJoystickView>()),
      _joystickContainerView(std::make_shared<ZLVView>(ZLVRect::zero())),
      _alive(std::make_shared<std::atomic<bool>>(true)) {
    if (!_configurationManager) {
        return;
    }
    if (const auto configuration = _configurationManager->globalConfiguration()) {
        if (const auto position = configuration->positionManagerConfiguration()) {
            _configIsCoreBluetoothEnabled = position->isCoreBluetoothEnabled();
            _configIsCoreLocationEnabled = position->isCoreLocationEnabled();
        }
        if (const auto geofence = configuration->geofenceManagerConfiguration()) {
            _configGeofenceIgnorePeriodSinceLastTriggerInSeconds =
                geofence->levelGeofenceIgnorePeriodSinceLastTriggerInSeconds();
        }
    }
}

ZLVJoystickViewController::~ZLVJoystickViewController() {
    _alive->store(false);
    _joystickView->setJoystickMoveHandler({});
    if (const auto sim = simulator()) {
        sim->stopSendingPositionsPeriodically();
    }
    restoreRealInputs();
}

std::weak_ptr<ZLVJoystickViewController> ZLVJoystickViewController::weakSelf() {
    return std::static_pointer_cast<ZLVJoystickViewController>(shared_from_this());
}

std::shared_ptr<ZLVDebugPositionSimulator> ZLVJoystickViewController::simulator() const {
    return _debug ? _debug->positionSimulator() : nullptr;
}

ZLVDebugFacades ZLVJoystickViewController::contentFacades() const {
    return _givenFacades ? *_givenFacades : ZLVDebugFacades::ofEntryObject();
}

// --- Screen

void ZLVJoystickViewController::viewDidLoad() {
    ZLVViewController::viewDidLoad();
    std::fprintf(stderr, "‼️⚠️‼️ Warning: Enabling Joystick will block beacon reading\n");
    const auto root = view();
    root->setAccessibilityIdentifier(std::string(kAccessibilityIdentifier));
    root->setBackgroundColor(ZLVColor::black());
    layoutContainer();
    layoutButtons();
    _joystickContainerView->bringSubviewToFront(_joystickView.get());
    if (const auto sim = simulator()) {
        const auto source = datasource();
        sim->resetVariablesForLevel(source ? source->level() : nullptr);
    }
}

void ZLVJoystickViewController::layoutContainer() {
    const auto root = view();
    root->addSubview(_joystickContainerView);
    ZLVViewZelvor::zlv_addCenterHorizontalConstraintWithConstant(*_joystickContainerView, 0.0);
    ZLVViewZelvor::zlv_addContraintsToSuperViewWithTop(*_joystickContainerView, 0.0, 0.0, std::nullopt,
                                                       std::nullopt, false);
    _joystickContainerView->addSubview(_joystickView);
    _joystickView->setTranslatesAutoresizingMaskIntoConstraints(false);
    ZLVLayoutConstraint::activateConstraints(
        {_joystickView->widthAnchor().constraintEqualToAnchor(_joystickView->heightAnchor()),
         _joystickView->topAnchor().constraintEqualToAnchor(_joystickContainerView->topAnchor(), kMargin),
         _joystickView->leadingAnchor().constraintEqualToAnchor(_joystickContainerView->leadingAnchor(),
                                                                kMargin),
         _joystickView->bottomAnchor().constraintEqualToAnchor(_joystickContainerView->bottomAnchor(),
                                                               -kMargin)});
    // The move step holds neither the screen nor the stick, which must not be released on the tick's
    // queue: the flag tells it the screen is still there, the stick hands it the deltas, and the
    // simulator is thread-safe.
    _joystickView->setJoystickMoveHandler(
        [alive = _alive, debug = std::weak_ptr(_debug),
         warned = std::make_shared<std::atomic<bool>>(false)](double deltaX, double deltaY) {
            const auto object = debug.lock();
            if (!alive->load() || !object) {
                return;
            }
            const auto sim = object->positionSimulator();
            if (!sim) {
                return;
            }
            if (!warned->exchange(true)) {
                object->warnOfSimulationInReleaseMode();
            }
            sim->updatePositionWithDeltaX(deltaX, deltaY);
        });
}

std::shared_ptr<ZLVButton> ZLVJoystickViewController::makeButton(Tag tag, const char* title,
                                                                 const char* identifier) {
    auto button = std::make_shared<ZLVButton>(ZLVButton::ButtonType::custom);
    button->setTag(tag);
    button->setTitle(std::string(title), ZLVControl::State::normal);
    button->titleLabel().setFont(ZLVFont::boldSystemFontOfSize(14.0));
    button->titleLabel().setTextAlignment(ZLVTextAlignment::center);
    button->setTitleColor(ZLVColor::black(), ZLVControl::State::normal);
    button->setBackgroundImage(ZLVImageZelvor::zlv_imageNamed("js-button"), ZLVControl::State::normal);
    button->setBackgroundImage(ZLVImageZelvor::zlv_imageNamed("js-button-pressed"),
                               ZLVControl::State::highlighted);
    button->setTranslatesAutoresizingMaskIntoConstraints(false);
    button->widthAnchor().constraintEqualToAnchor(button->heightAnchor())->setActive(true);
    button->setAccessibilityIdentifier(std::string(identifier));
    button->addTarget(
        this,
        [weak = weakSelf()](ZLVControl& sender) {
            if (const auto self = weak.lock()) {
                self->controlButtonTapped(static_cast<const ZLVButton&>(sender));
            }
        },
        ZLVControl::Events::touchUpInside);
    _buttons.push_back(button);
    return button;
}

void ZLVJoystickViewController::layoutButtons() {
    const auto column = [](std::vector<std::shared_ptr<ZLVView>> buttons) {
        auto stack = std::make_shared<ZLVStackView>(std::move(buttons));
        stack->setAxis(ZLVStackView::Axis::vertical);
        stack->setSpacing(kMargin);
        stack->setDistribution(ZLVStackView::Distribution::fillEqually);
        return stack;
    };
    std::vector<std::shared_ptr<ZLVView>> columns{
        column({makeButton(up, "UP", "map-widget-joystick-up-button"),
                makeButton(down, "DW", "map-widget-joystick-down-button")}),
        column({makeButton(rotateLeft, "RL", "map-widget-joystick-rotate-left-button"),
                makeButton(rotateRight, "RR", "map-widget-joystick-rotate-right-button")}),
        column({makeButton(switchBuilding, "CB", "map-widget-joystick-switch-building-button"),
                makeButton(reset, "RE", "map-widget-joystick-reset-button")})};
    if (_debugModeEnabled) {
        columns.push_back(column({makeButton(geofences, "GF", "map-widget-joystick-geofence-button"),
                                  makeButton(beacons, "BE", "map-widget-joystick-beacon-button")}));
        columns.push_back(column({makeButton(paths, "PA", "map-widget-joystick-paths-button")}));
    }
    auto row = std::make_shared<ZLVStackView>(std::move(columns));
    row->setAxis(ZLVStackView::Axis::horizontal);
    row->setSpacing(kMargin);
    row->setDistribution(ZLVStackView::Distribution::equalSpacing);
    _joystickContainerView->addSubview(row);
    row->setTranslatesAutoresizingMaskIntoConstraints(false);
    ZLVLayoutConstraint::activateConstraints(
        {row->leadingAnchor().constraintEqualToAnchor(_joystickView->trailingAnchor(), kMargin),
         row->trailingAnchor().constraintLessThanOrEqualToAnchor(_joystickContainerView->trailingAnchor(),
                                                                 -kMargin),
         row->topAnchor().constraintEqualToAnchor(_joystickContainerView->topAnchor(), kMargin),
         row->bottomAnchor().constraintEqualToAnchor(_joystickContainerView->bottomAnchor(), -kMargin)});
    // The container is only centred: it wraps the stick and the buttons, or the buttons' square sides
    // would have no width to come from.
    const auto wrap =
        row->trailingAnchor().constraintEqualToAnchor(_joystickContainerView->trailingAnchor(), -kMargin);
    wrap->setPriority(ZLVLayoutPriority::defaultLow);
    wrap->setActive(true);
}

// --- Buttons

void ZLVJoystickViewController::controlButtonTapped(const ZLVButton& button) {
    controlButtonTapped(button.tag());
}

void ZLVJoystickViewController::controlButtonTapped(int64_t tag) {
    if (tag < up || tag > paths) {
        return;
    }
    switchRealInputsOff();
    const auto sim = simulator();
    switch (static_cast<Tag>(tag)) {
    case up:
        if (sim) {
            sim->upOneLevel();
        }
        startSending();
        break;
    case down:
        if (sim) {
            sim->downOneLevel();
        }
        startSending();
        break;
    case rotateLeft:
        if (sim) {
            sim->setHeading(sim->heading() - kHeadingStep);
        }
        startSending();
        break;
    case rotateRight:
        if (sim) {
            sim->setHeading(sim->heading() + kHeadingStep);
        }
        startSending();
        break;
    case switchBuilding:
        showBuildingChooser();
        break;
    case reset:
        if (sim) {
            const auto source = datasource();
            sim->resetVariablesForLevel(source ? source->level() : nullptr);
        }
        startSending();
        break;
    case geofences:
        showGeofenceList();
        break;
    case beacons:
        showBeaconList();
        break;
    case paths:
        showPathList();
        break;
    }
}

void ZLVJoystickViewController::startSending() {
    if (const auto sim = simulator()) {
        sim->startSendingPositionsPeriodically();
    }
}

// --- Real input

void ZLVJoystickViewController::switchRealInputsOff() {
    if (!_configurationManager) {
        return;
    }
    auto configuration = ZLVMutableConfiguration::init();
    configuration->positionManagerConfiguration()->setIsCoreBluetoothEnabled(false);
    configuration->positionManagerConfiguration()->setIsCoreLocationEnabled(false);
    configuration->geofenceManagerConfiguration()->setLevelGeofenceIgnorePeriodSinceLastTriggerInSeconds(
        0.0f);
    _configurationManager->updateRuntimeConfiguration(configuration);
    _inputsOff = std::move(configuration);
}

void ZLVJoystickViewController::restoreRealInputs() {
    if (!_configurationManager || !_inputsOff || !_configIsCoreBluetoothEnabled ||
        !_configIsCoreLocationEnabled || !_configGeofenceIgnorePeriodSinceLastTriggerInSeconds) {
        return;
    }
    // Withdrawn, not written back: a saved value written as an override would hide the backend's later
    // changes for good.
    _configurationManager->withdrawRuntimeConfiguration(_inputsOff);
    _inputsOff.reset();
}

// --- Building chooser

void ZLVJoystickViewController::showBuildingChooser() {
    auto sheet = std::make_shared<ZLVAlertController>(
        "Change Building", "User will be relocated to this building", ZLVAlertController::Style::actionSheet);
    const auto sim = simulator();
    const auto level = sim ? sim->level() : nullptr;
    const auto current = level ? level->building() : nullptr;
    const auto site = current ? current->site() : nullptr;
    if (site) {
        for (const auto& building : site->buildings()) {
            auto action = std::make_shared<ZLVAlertAction>(
                building->title() + " (id: " + std::to_string(building->internalIdentifier()) + ")",
                ZLVAlertAction::Style::defaultStyle, [weak = weakSelf(), building](ZLVAlertAction&) {
                    const auto self = weak.lock();
                    const auto chosen = self ? self->simulator() : nullptr;
                    if (!chosen) {
                        return;
                    }
                    const auto levels = building->levels();
                    chosen->resetVariablesForLevel(levels.empty() ? nullptr : levels.front());
                    chosen->startSendingPositionsPeriodically();
                });
            action->setEnabled(!building->isEqual(*current));
            sheet->addAction(std::move(action));
        }
    }
    sheet->addAction(std::make_shared<ZLVAlertAction>("Cancel", ZLVAlertAction::Style::cancel));
    if (const auto source = datasource(); source && source->mapViewController()) {
        source->mapViewController()->presentViewController(std::move(sheet), true);
    }
}

// --- Lists

void ZLVJoystickViewController::presentAlert(const char* title, const char* message) {
    auto alert = std::make_shared<ZLVAlertController>(std::string(title), std::string(message),
                                                      ZLVAlertController::Style::alert);
    alert->addAction(std::make_shared<ZLVAlertAction>("Cancel", ZLVAlertAction::Style::cancel));
    if (const auto source = datasource(); source && source->mapViewController()) {
        source->mapViewController()->presentViewController(std::move(alert), true);
    }
}

void ZLVJoystickViewController::presentList(const std::shared_ptr<ZLVContentViewModel>& model) {
    auto navigation =
        std::make_shared<ZLVNavigationController>(std::make_shared<ZLVContentTableViewController>(model));
    if (const auto source = datasource(); source && source->mapViewController()) {
        source->mapViewController()->presentViewController(std::move(navigation), true);
    }
}

void ZLVJoystickViewController::showGeofenceList() {
    const auto source = datasource();
    const auto level = source ? source->level() : nullptr;
    const auto building = level ? level->building() : nullptr;
    const auto site = building ? building->site() : nullptr;
    if (!site) {
        return;
    }
    const auto model = ZLVGeofenceContentViewModel::initWithSite(site, contentFacades());
    if (model->items().empty()) {
        presentAlert("Geofences", "There is no geofence (global or level) registered!");
        return;
    }
    const auto simulate = [debug = std::weak_ptr(_debug)](const std::shared_ptr<ZLVGeofence>& geofence,
                                                          bool isEntry) {
        const auto object = debug.lock();
        if (!object) {
            return;
        }
        if (isEntry) {
            object->simulateEnterEventForGeofence(geofence);
        } else {
            object->simulateExitEventForGeofence(geofence);
        }
    };
    model->setGlobalGeofenceTapHandler(simulate);
    model->setLevelGeofenceTapHandler(simulate);
    presentList(model);
}

void ZLVJoystickViewController::showBeaconList() {
    const auto source = datasource();
    const auto level = source ? source->level() : nullptr;
    const auto building = level ? level->building() : nullptr;
    if (!building) {
        return;
    }
    const auto model = ZLVBeaconContentViewModel::initWithBuilding(building, contentFacades());
    model->setBeaconTapHandler([debug =
                                    std::weak_ptr(_debug)](const ZLVBeaconContentViewModel::TapValue& value) {
        const auto object = debug.lock();
        if (!object) {
            return;
        }
        if (const auto* beacon = std::get_if<std::shared_ptr<ZLVMappedBeacon>>(&value); beacon && *beacon) {
            object->startSimulatingBeacon(*beacon, kBeaconSimulationSeconds);
        } else if (const auto* bounds = std::get_if<std::shared_ptr<ZLVMapViewBounds>>(&value);
                   bounds && *bounds) {
            const ZLVCoordinate ne = (*bounds)->northEastCoordinate();
            const ZLVCoordinate sw = (*bounds)->southWestCoordinate();
            object->startSimulatingCoordinates(
                {(ne.latitude + sw.latitude) / 2.0, (ne.longitude + sw.longitude) / 2.0},
                kCoordinateSimulationSeconds);
        }
    });
    presentList(model);
}

void ZLVJoystickViewController::showPathList() {
    const auto source = datasource();
    const auto level = source ? source->level() : nullptr;
    if (!level) {
        return;
    }
    const auto model = ZLVPathContentViewModel::initWithLevel(level, contentFacades());
    if (model->items().empty()) {
        presentAlert("Paths", "There are no levels");
        return;
    }
    model->setPathTapHandler([weak = weakSelf()](const std::shared_ptr<ZLVPathSession>& session,
                                                 const std::shared_ptr<ZLVPoi>& poi) {
        const auto self = weak.lock();
        const auto widget = self ? self->delegate() : nullptr;
        if (!widget) {
            return;
        }
        if (const auto& screen = widget->pathFindingViewController()) {
            if (const auto& handler = widget->pathFindingEventsHandler()) {
                handler->handleDidTapCloseWhileInProgress(*screen);
            }
        }
        if (const auto& handler = widget->routeSummaryEventsHandler()) {
            handler->handlePathFindingStart(session, poi);
        }
    });
    presentList(model);
}
