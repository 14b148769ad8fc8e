// The map widget lays out without the layout model's warnings: its first appearance (the loading view
// over the map, the components hidden in their corner stacks while it loads, the empty toast container)
// and a toast shown between the bottom stacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MapWidgetLayoutFixture.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "support/LayoutWarnings.h"
#include "support/LogCapture.h"
#include "ui/kit/ZLVToastContainerView.h"
#include "ui/kit/ZLVToastView.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"

namespace {

using map_widget_test::MapWidgetLayoutFixture;

class MapWidgetLayoutWarningsTest : public MapWidgetLayoutFixture {};

TEST_F(MapWidgetLayoutWarningsTest, TheFirstAppearanceLogsNoBrokenConstraintAndNoAmbiguousLayout) {
    LogCapture log;
    show();
    EXPECT_EQ(layoutWarnings(log), std::vector<std::string>{});
    EXPECT_TRUE(ZLVUIRecorder::shared().entriesOfCall("layoutConflict").empty());
    EXPECT_TRUE(ZLVUIRecorder::shared().entriesOfCall("layoutAmbiguous").empty());
}

// The toast container has no size of its own: none without a toast, its toast's with one (the card 10
// points inside its leading edge and at least 10 inside its trailing one, the text 10 inside the card).
TEST_F(MapWidgetLayoutWarningsTest, TheToastContainerTakesTheSizeOfItsToast) {
    show();
    const auto toasts = components().toastContainerView();
    EXPECT_EQ(toasts->frame().size, (ZLVSize{0, 0}));

    LogCapture log;
    toasts->showToast("Location Tracking", false, 3.0);
    window->layoutIfNeeded();
    const auto toast = toasts->lastShown();
    ASSERT_TRUE(toast);
    const ZLVSize text = toast->label()->intrinsicContentSize();
    EXPECT_EQ(toasts->frame().size, (ZLVSize{text.width + 40, text.height + 20}));
    EXPECT_EQ(layoutWarnings(log), std::vector<std::string>{});
}

} // namespace
