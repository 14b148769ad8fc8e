#pragma once

#include <memory>
#include <string>
#include <vector>

#include "ar/api/ZLVARUserInterfaceConfiguration.h"
#include "ar/view/ZLVARPortalChangeController.h"

// What the portal change controller tells the screen and the debug receiver, kept for the test, and
// the controller with its card's icons from a configuration the test holds, in place of the running
// library's AR controller (the default configuration, as that controller starts with).
namespace arfixtures {

class ScreenJournal : public ZLVARPortalChangeDelegate {
public:
    void setState(ZLVARViewControllerState state) override { states.push_back(state); }
    std::vector<ZLVARViewControllerState> states;
};

class ReportJournal : public ZLVARPortalChangeDebugDelegate {
public:
    void portalChangeControllerDidReport(const std::string& text) override { lines.push_back(text); }
    std::string last() const { return lines.empty() ? "" : lines.back(); }
    std::vector<std::string> lines;
};

class PortalChangeWithIcons : public ZLVARPortalChangeController {
public:
    using ZLVARPortalChangeController::ZLVARPortalChangeController;
    std::shared_ptr<ZLVARUserInterfaceConfiguration> icons =
        ZLVARUserInterfaceConfiguration::defaultConfiguration();

protected:
    std::shared_ptr<ZLVARUserInterfaceConfiguration> userInterfaceConfiguration() const override {
        return icons;
    }
};

} // namespace arfixtures
