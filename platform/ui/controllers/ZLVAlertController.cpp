/*
 * Shows an alert or action sheet as a stack of labels and buttons and carries out the chosen
 * action. Actions are kept in a list; loadView() builds the title, message and buttons in that
 * order, and viewWillLayoutSubviews() stacks them from top to bottom in subview order. A button's
 * tap is turned into an index and goes through simulateTapOnActionAtIndex(), the same path as a
 * simulated tap.
 */
#include "platform/ui/controllers/ZLVAlertController.h"

#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/views/ZLVLayoutCheck.h"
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
    // Before the view is loaded the list entry is enough, as loadView() makes a button for each
    // one; afterwards the button has to be added here.
    if (isViewLoaded()) {
        addButtonFor(action);
    }
}

void ZLVAlertController::loadView() {
    // Has to come first: the labels and addButtonFor() add themselves through viewIfLoaded().
    setView(std::make_shared<ZLVView>(ZLVScreen::mainScreen().bounds()));
    ZLVLayoutCheck::setOverlay(*viewIfLoaded(), true);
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

void ZLVAlertController::viewWillLayoutSubviews() {
    ZLVViewController::viewWillLayoutSubviews();
    const auto view = viewIfLoaded();
    if (!view) {
        return;
    }
    const ZLVRect bounds = view->bounds();
    // An alert shrinks to fit a view narrower than its usual width; a sheet spans the view less an
    // inset on both sides, never below zero.
    const double width = _style == Style::alert ? std::min(kAlertWidth, bounds.width())
                                                : std::max(0.0, bounds.width() - 2.0 * kActionSheetInset);
    // A text as high as its lines at the alert's width (it wraps), a button one row.
    const auto heightOf = [width](const ZLVView& item) {
        const auto* label = dynamic_cast<const ZLVLabel*>(&item);
        return label ? label->textMetrics(width).size.height : kActionHeight;
    };
    // The full height is needed before placing anything, as an alert is centred and a sheet rests
    // on the bottom. In a view 800 high, alert items of 40, 50 and 50 total 140 and start at 330,
    // 370 and 420.
    double total = 0.0;
    for (const auto& item : view->subviews()) {
        total += heightOf(*item);
    }
    double y = _style == Style::alert
                   ? bounds.midY() - total / 2.0
                   : bounds.maxY() - view->safeAreaInsets().bottom - kActionSheetInset - total;
    for (const auto& item : view->subviews()) {
        const double height = heightOf(*item);
        item->setFrame({bounds.midX() - width / 2.0, y, width, height});
        y += height;
    }
}

void ZLVAlertController::addButtonFor(const std::shared_ptr<ZLVAlertAction>& action) {
    auto button = std::make_shared<ZLVButton>(ZLVButton::ButtonType::system);
    button->setTitle(action->title(), ZLVControl::State::normal);
    button->setEnabled(action->isEnabled());
    // Held weakly, so the button does not keep the action alive. If the action is gone, lock()
    // gives null, which matches no entry because addAction() refuses null.
    const std::weak_ptr<ZLVAlertAction> weakAction = action;
    button->addTarget(
        this,
        [this, weakAction](ZLVControl&) {
            const auto tapped = weakAction.lock();
            // The position is looked up at the tap, not stored with the button. An action added
            // twice finds its first entry, which runs the same handler.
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
    // A shared pointer of its own, captured by `run`, keeps the action alive even if the
    // controller is released during the dismissal.
    const auto action = _actions[index];
    auto run = [action] {
        if (action->handler()) {
            action->handler()(*action);
        }
    };
    // When not presented there is nothing to dismiss, so the handler runs at once; otherwise it is
    // handed over as the dismissal's completion. True therefore means the tap was accepted, not
    // that the handler has run.
    if (presentingViewController() == nullptr) {
        run();
        return true;
    }
    dismissViewControllerAnimated(true, std::move(run));
    return true;
}

bool ZLVAlertController::simulateTapOnActionTitled(const std::string& title) {
    // With equal titles the first one counts: if it is disabled the answer is false, even when a
    // later one is enabled.
    const auto at = std::find_if(_actions.begin(), _actions.end(),
                                 [&](const auto& action) { return action->title() == title; });
    return at != _actions.end() && simulateTapOnActionAtIndex(static_cast<size_t>(at - _actions.begin()));
}
