/*
 * Styles the exit button and passes its taps on to listeners. The constructor binds
 * touch-up-inside to handleButtonTap, which posts the report to the main queue; addListener and
 * removeListener use the same queue, so the listener set is reached from one thread. The posted
 * work holds weak references, so work still waiting when the button has been released does
 * nothing.
 */
#include "ui/widget/ZLVMapWidgetExitButton.h"

#include "api/ZLVMainQueueDispatch.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVFont.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/kit/ZLVStrings.h"
#include "ui/kit/ZLVViewShadow.h"

ZLVMapWidgetExitButton::ZLVMapWidgetExitButton() : ZLVMapWidgetExitButton(ZLVRect::zero()) {}

ZLVMapWidgetExitButton::ZLVMapWidgetExitButton(ZLVRect frame)
    : ZLVButton(frame), _listenerManager(ZLVListenerManager<ZLVExitButtonEventsListener>::create()) {
    setAccessibilityIdentifier("map-widget-exit-maps-button");
    layer()->setCornerRadius(8.0);
    // When the named font cannot be found, the system font of the same 16-point size takes its
    // place.
    titleLabel().setFont(
        ZLVFont::fontWithName("Quicksand-Regular", 16.0).value_or(ZLVFont::systemFontOfSize(16.0)));
    setTitle(ZLVStrings::stringForKey("Exit"), State::normal);
    setTitleColor(ZLVColor::white(), State::normal);
    setTitleColor(ZLVColor{1.0, 1.0, 1.0, 0.8}, State::highlighted);
    setBackgroundColor(*ZLVColorZelvor::colorWithHexString("9095A2"));
    setOpaque(true);
    ZLVViewShadow::addShadow(*this, *ZLVColorZelvor::colorWithHexString("17191C"), 16.0, {0.0, 8.0}, 0.24);
    addTarget(
        this, [this](ZLVControl&) { handleButtonTap(); }, Events::touchUpInside);
}

void ZLVMapWidgetExitButton::addListener(std::shared_ptr<ZLVExitButtonEventsListener> listener) {
    // The new listener itself is held strongly until the work runs, so a caller may drop its own
    // reference straight after this call.
    ZLVDispatchAsyncOnMainQueue([weak = std::weak_ptr(_listenerManager), listener = std::move(listener)] {
        if (const auto manager = weak.lock()) {
            manager->addListener(listener);
        }
    });
}

void ZLVMapWidgetExitButton::removeListener(std::shared_ptr<ZLVExitButtonEventsListener> listener) {
    ZLVDispatchAsyncOnMainQueue([weak = std::weak_ptr(_listenerManager), listener = std::move(listener)] {
        if (const auto manager = weak.lock()) {
            manager->removeListener(listener);
        }
    });
}

void ZLVMapWidgetExitButton::handleButtonTap() {
    // A button not held in a shared pointer has nobody to outlive: it reports nothing.
    const auto self = weak_from_this().lock();
    if (!self) {
        return;
    }
    auto weakButton = std::weak_ptr(std::static_pointer_cast<ZLVMapWidgetExitButton>(self));
    ZLVDispatchAsyncOnMainQueue([weakButton, weakManager = std::weak_ptr(_listenerManager)] {
        const auto button = weakButton.lock();
        const auto manager = weakManager.lock();
        if (!button || !manager) {
            return;
        }
        // The closure holds the button strongly, so the reference given to each listener stays
        // valid even if a listener drops the last outside owner.
        manager->notifyListeners(
            [button](ZLVExitButtonEventsListener& listener) { listener.exitButtonDidTap(*button); });
    });
}
