/*
 * Compares each look with the one before and acts on the difference: a path handler that has gone
 * stamps the time, a spinner that appears or disappears prints a line. The handler comes first
 * because the return for a missing spinner would skip it.
 */
#include "examples/widget_demo/WidgetDemoFailureWatch.h"

#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/views/ZLVUIClock.h"
#include "ui/screens/ZLVPoiDetailViewController.h"
#include "ui/screens/ZLVPoiLocationDetailsView.h"
#include "ui/widget/ZLVMapWidgetViewController.h"

void WidgetDemoFailureWatch::watch(const ZLVMapWidgetViewController& widget, SampleOutput& output) {
    const bool asking = widget.pathHandler() != nullptr;
    if (_asking && !asking) {
        _answeredAt = ZLVUIClock::nowSeconds();
    }
    _asking = asking;

    const auto& details = widget.poiDetailViewController();
    const auto header = details ? details->locationDetailsView() : nullptr;
    const auto spinner = header ? header->spinnerContainerView() : nullptr;
    if (!spinner) {
        return;
    }
    const bool shown = !spinner->isHidden() && spinner->window() != nullptr;
    // An unset value counts as hidden, so a spinner first found hidden is recorded without a line.
    if (shown != _spinnerShown.value_or(false)) {
        const std::string button = "\"" + header->actionButton()->currentTitle().value_or("") + "\"";
        output.line(SampleLineKind::WidgetEvent, shown ? "  details: a spinner beside " + button
                                                       : "  details: no spinner beside " + button);
    }
    _spinnerShown = shown;
}
