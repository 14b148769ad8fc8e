#include "platform/ui/controllers/ZLVAlertController.h"

#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/views/ZLVScreen.h"
#include "platform/ui/views/ZLVView.h"

#include <algorithm>
#include <utility>

ZLVAlertController::ZLVAlertController(std::optional<std::string> title, std::optional<std::string> message,
                                       Style preferredStyle)
    : _alertTitle(std::move(title)), _message(std::move(message)), _style(preferredStyle) {
    setModalPresentationStyle(ZLVModalPresentationStyle::custom);
}

void ZLVAlertController::addAction(std::shared_ptr<ZLVAlertAction> action) {
    if (!action) {
        return;
    }
    _actions.push_back(action);
    if (isViewLoaded()) {
        addButtonFor(action);
    }
}

void ZLVAlertController::loadView() {
    setView(std::make_shared<ZLVView>(ZLVScreen::mainScreen().bounds()));
    for (const auto& text : {_alertTitle, _message}) {
        if (text) {
            auto label = std::make_shared<ZLVLabel>();
            label->setText(*text);
            label->setNumberOfLines(0);
            viewIfLoaded()->addSubview(label);
        }
    }
    for (const auto& action : _actions) {
        addButtonFor(action);
    }
}

void ZLVAlertController::addButtonFor(const std::shared_ptr<ZLVAlertAction>& action) {
    auto button = std::make_shared<ZLVButton>(ZLVButton::ButtonType::system);
    button->setTitle(action->title(), ZLVControl::State::normal);
    button->setEnabled(action->isEnabled());
    const std::weak_ptr<ZLVAlertAction> weakAction = action;
    button->addTarget(
        this,
        [this, weakAction](ZLVControl&) {
            const auto tapped = weakAction.lock();
            const auto at = std::find(_actions.begin(), _actions.end(), tapped);
            if (at != _actions.end()) {
                simulateTapOnActionAtIndex(static_cast<size_t>(at - _actions.begin()));
            }
        },
        ZLVControl::Events::touchUpInside);
    viewIfLoaded()->addSubview(button);
}

bool ZLVAlertController::simulateTapOnActionAtIndex(size_t index) {
    if (index >= _actions.size() || !_actions[index]->isEnabled()) {
        return false;
    }
    const auto action = _actions[index];
    auto run = [action] {
        if (action->handler()) {
            action->handler()(*action);
        }
    };
    if (presentingViewController() == nullptr) {
        run();
        return true;
    }
    dismissViewControllerAnimated(true, std::move(run));
    return true;
}

bool ZLVAlertController::simulateTapOnActionTitled(const std::string& title) {
    const auto at = std::find_if(_actions.begin(), _actions.end(),
                                 [&](const auto& action) { return action->title() == title; });
    return at != _actions.end() && simulateTapOnActionAtIndex(static_cast<size_t>(at - _actions.begin()));
}
