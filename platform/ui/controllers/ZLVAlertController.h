#pragma once

#include "platform/ui/controllers/ZLVAlertAction.h"
#include "platform/ui/controllers/ZLVViewController.h"

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// An alert or action sheet (the platform's alert controller): a title, a message and its actions,
// presented over another controller without covering it. Its view holds a label for the title and one
// for the message, and a button per action, so that a dump shows what the user sees. A simulated tap
// on an enabled action dismisses the alert and, once it is gone, runs the action's handler (at once
// when the alert was never presented). Its view lies over the presenting screen on purpose (an overlay
// to the layout check). Main thread only.
class ZLVAlertController : public ZLVViewController {
public:
    enum class Style { actionSheet, alert };

    ZLVAlertController(std::optional<std::string> title, std::optional<std::string> message,
                       Style preferredStyle);

    const std::optional<std::string>& alertTitle() const { return _alertTitle; }
    const std::optional<std::string>& message() const { return _message; }
    Style preferredStyle() const { return _style; }
    const std::vector<std::shared_ptr<ZLVAlertAction>>& actions() const { return _actions; }
    void addAction(std::shared_ptr<ZLVAlertAction> action);
    const std::shared_ptr<ZLVAlertAction>& preferredAction() const { return _preferred; }
    void setPreferredAction(std::shared_ptr<ZLVAlertAction> action) { _preferred = std::move(action); }

    // The user's tap on an action. False when there is no such action or it is disabled.
    bool simulateTapOnActionAtIndex(size_t index);
    // The first action of that title.
    bool simulateTapOnActionTitled(const std::string& title);

    void loadView() override;
    // Its labels and buttons one under the other, at their contents' heights: in a column of
    // kAlertWidth centred on the screen for an alert, across the screen above its bottom safe area for
    // an action sheet.
    void viewWillLayoutSubviews() override;

    static constexpr double kAlertWidth = 270.0;     // points
    static constexpr double kActionHeight = 44.0;    // points
    static constexpr double kActionSheetInset = 8.0; // points, from the screen's sides and safe bottom

private:
    void addButtonFor(const std::shared_ptr<ZLVAlertAction>& action);

    std::optional<std::string> _alertTitle;
    std::optional<std::string> _message;
    Style _style;
    std::vector<std::shared_ptr<ZLVAlertAction>> _actions;
    std::shared_ptr<ZLVAlertAction> _preferred;
};
