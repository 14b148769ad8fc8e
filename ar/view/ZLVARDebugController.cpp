/*
 * Drives the debug overlay: a grid in the scene, a sliding panel with its controls, a simulated
 * walk and several log views. Control events and the reports of other controllers come in here and
 * end either in a change to the overlay or in a call to the screen through the delegate. The
 * screen, the panel's views and the log views may each be absent, and the step that needs them is
 * then skipped. The walk's generator is created when the switch goes on and released when it goes
 * off.
 */
#include "ar/view/ZLVARDebugController.h"

#include <cstdint>
#include <vector>

#include "ar/view/ZLVARAutoPathController.h"
#include "ar/view/ZLVARDebugControllerDelegate.h"
#include "ar/view/ZLVARDebugGrid.h"
#include "ar/view/ZLVARDebugLogView.h"
#include "ar/view/ZLVARDestinationMarkerController.h"
#include "ar/view/ZLVARPathConfigViewController.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "ar/view/ZLVARPortalMarkerController.h"
#include "ar/view/ZLVARViewPath.h"
#include "platform/ui/controllers/ZLVNavigationController.h"
#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/controls/ZLVSwitch.h"
#include "platform/ui/scene/ZLVARSceneView.h"
#include "platform/ui/views/ZLVApplication.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVView.h"
#include "platform/ui/views/ZLVWindow.h"
#include "ui/categories/ZLVWindowZelvor.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

namespace {

// A missing log view drops the line.
void addLog(const std::shared_ptr<ZLVARDebugLogView>& view, std::string line) {
    if (view) {
        view->addLog(std::move(line));
    }
}

} // namespace

ZLVARDebugController::ZLVARDebugController(const std::shared_ptr<ZLVARSceneView>& arSceneView,
                                           std::shared_ptr<ZLVSceneNode> baseNode)
    : _arSceneView(arSceneView), _baseNode(std::move(baseNode)) {
    updateGrid();
    // The switch starts off, so no walk runs from here (startAutoPath needs a shared self).
}

ZLVARDebugController::~ZLVARDebugController() = default;

void ZLVARDebugController::updateGrid() {
    // A grid counts as attached only while it has a parent, so in mode all one that was built
    // without a base node, or has since left the scene, is replaced by a new one.
    const bool attached = _gridNode && _gridNode->getParent() != nullptr;
    if (ZLVARPathConfigurationManager::shared().debugPathMode() == ZLVARViewDebugPathMode::all && !attached) {
        auto grid = std::make_shared<ZLVARDebugGrid>();
        if (_baseNode) {
            _baseNode->addChildNode(grid);
        }
        _gridNode = std::move(grid);
        return;
    }
    if (_gridNode) {
        _gridNode->removeFromParentNode();
    }
    _gridNode = nullptr;
}

void ZLVARDebugController::debugButtonTapped() {
    if (!_debugViewTopConstraint) {
        return;
    }
    // The constraint is the only record of whether the panel is open. The exact comparison works
    // because the same two constants are assigned below; a panel at any other position counts as
    // open and is closed by the tap.
    const bool open = _debugViewTopConstraint->constant() == kClosedPanelTop;
    _debugViewTopConstraint->setConstant(open ? kOpenPanelTop : kClosedPanelTop);
    ZLVView::animateWithDuration(
        kPanelAnimationDuration,
        [container = _debugContainerView] {
            // The new constant shows only after a layout pass, so the pass runs inside the
            // animation block; otherwise the panel would jump instead of sliding.
            if (container && container->superview() != nullptr) {
                container->superview()->layoutIfNeeded();
            }
        },
        [weakSelf = weak_from_this(), open](bool finished) {
            (void)finished;
            const auto self = weakSelf.lock();
            if (!self) {
                return;
            }
            // The controls change after the slide has ended, also when it was cut short, and
            // follow the state chosen by this tap.
            if (self->_autoPathLabel) {
                self->_autoPathLabel->setHidden(!open);
            }
            if (self->_autoPathSwitch) {
                self->_autoPathSwitch->setHidden(!open);
            }
            if (self->_configButton) {
                self->_configButton->setHidden(!open);
            }
        });
}

// The editor is presented on whatever controller is visible in the key window; without one the tap
// has no effect.
void ZLVARDebugController::configButtonTapped() {
    const auto window = ZLVApplication::shared().keyWindow();
    if (!window) {
        return;
    }
    const auto visible = ZLVWindowZelvor::zlv_visibleViewController(*window);
    if (!visible) {
        return;
    }
    auto navigation =
        std::make_shared<ZLVNavigationController>(std::make_shared<ZLVARPathConfigViewController>());
    visible->presentViewController(navigation, true);
}

void ZLVARDebugController::autoPathSwitchChangedWithSender(ZLVSwitch& sender) {
    _isAutoPathOn = sender.isOn();
    if (_isAutoPathOn) {
        startAutoPath();
        return;
    }
    // The walk is stopped before the null path goes out below, so no later tick can put a
    // simulated path back in its place.
    if (_autoPathController) {
        _autoPathController->stop();
    }
    _autoPathController = nullptr;
    if (const auto screen = delegate()) {
        screen->useDebugPath(nullptr);
    }
}

// Every start makes a new generator, so the mode read below is its initial one, levelChange, and
// the other branches run only if that default changes. A generator still held from before is
// released here, and its destructor stops its timer.
void ZLVARDebugController::startAutoPath() {
    _autoPathController = std::make_shared<ZLVARAutoPathController>();
    // Set before the start, because the start already runs the first tick, which reaches the
    // screen through this delegate.
    _autoPathController->setDelegate(weak_from_this());
    switch (_autoPathController->mode()) {
    case ZLVARAutoPathMode::standard:
        _autoPathController->startStandard();
        return;
    case ZLVARAutoPathMode::levelChange:
        _autoPathController->startLevelChange();
        return;
    case ZLVARAutoPathMode::levelChangeCancel:
        _autoPathController->startLevelChangeCancel();
        return;
    case ZLVARAutoPathMode::buildingChange:
        _autoPathController->startBuildingChange();
        return;
    case ZLVARAutoPathMode::pathCorrections:
        _autoPathController->startPathCorrections();
        return;
    case ZLVARAutoPathMode::staticPath:
        _autoPathController->startStaticPath();
        return;
    }
}

void ZLVARDebugController::debugModeChanged() {
    updateGrid();
}

void ZLVARDebugController::configurationChanged() {
    if (const auto screen = delegate()) {
        // The order matters: the other way round, the teardown would undo what the appearance
        // steps had just set up.
        screen->tearDown();
        screen->runAppearanceSteps();
    }
}

void ZLVARDebugController::pathControllerDidDrawPath(const std::shared_ptr<const ZLVARViewPath>& path) {
    if (path) {
        addLog(_pathDebugView, pathSummary(*path));
    }
}

void ZLVARDebugController::portalChangeControllerDidReport(const std::string& text) {
    addLog(_portalChangeDebugView, text);
}

// The log is chosen by the controller's run-time type, as both kinds report through this one
// method. A controller of another kind is ignored.
void ZLVARDebugController::markerControllerDidReport(ZLVARMarkerController& controller,
                                                     const std::string& line) {
    if (dynamic_cast<ZLVARPortalMarkerController*>(&controller) != nullptr) {
        addLog(_portalMarkerDebugView, line);
    } else if (dynamic_cast<ZLVARDestinationMarkerController*>(&controller) != nullptr) {
        addLog(_destinationMarkerDebugView, line);
    }
}

// Writes one line per stretch of equal level, with its length. With nodes 4 m apart, three on
// level 0 and then two on level 1, the text is "L:0 (8m)", a line break and "L:1 (8m)". An empty
// path gives "L:0 (0m)".
std::string ZLVARDebugController::pathSummary(const ZLVARViewPath& path) {
    const auto nodes = path.nodes();
    int32_t level = nodes.empty() ? 0 : nodes.front()->level();
    std::string text = "L:" + std::to_string(level) + " ";
    float distance = 0.0F;
    // Borrowed from the local nodes list, which keeps the nodes alive for the whole loop.
    const ZLVARViewNode* previous = nullptr;
    for (const auto& node : nodes) {
        if (node->level() != level) {
            // A stretch without length, such as a single first node, gets neither a distance nor a
            // line break, so the next level follows on the same line.
            if (distance > 0.0F) {
                text += "(" + std::to_string(static_cast<int64_t>(distance)) + "m)\n";
            }
            level = node->level();
            text += "L:" + std::to_string(level) + " ";
            distance = 0.0F;
        }
        // Runs after the reset above, so the leg between two levels counts towards the new one: in
        // the example, 4 of the second 8 metres.
        if (previous != nullptr) {
            distance += ZLVARViewNode::distanceBetween(*previous, *node);
        }
        previous = node.get();
    }
    // The cast cuts the fraction off, so 7.9 metres are written as 7.
    return text + "(" + std::to_string(static_cast<int64_t>(distance)) + "m)";
}
