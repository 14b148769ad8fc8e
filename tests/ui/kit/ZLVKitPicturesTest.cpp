// A picture for people (never compared with anything): the twelve predefined popups over phone-sized
// screens, a short and a longer toast at rest, and spinners of three shapes, in one sheet, so that a
// wrong icon, text, button or colour shows at a glance. The sheet's state is checked as data before it is
// drawn: every popup laid out in its screen, without a layout conflict.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/views/ZLVWindow.h"
#include "support/SnapshotPicture.h" // frees the snapshot caches at the end
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/UIToolkitFixture.h"
#include "ui/kit/ZLVPopupView.h"
#include "ui/kit/ZLVSpinnerView.h"
#include "ui/kit/ZLVTextView.h"
#include "ui/kit/ZLVToastContainerView.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/kit/ZLVViewControllerPopup.h"

namespace {

const char* const kKitPopupNames[] = {
    "generic",
    "noPathError",
    "pathFindingIsNotEnabledError",
    "noLocationError",
    "mapLoadingGenericError",
    "mapLoadingInvalidUrl",
    "arNotReady",
    "arNoCameraPermission",
    "noLocationServices",
    "noLocationAuthorization",
    "noBluetooth",
    "locationOffSite",
};

class KitPicturesTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    }
    void TearDown() override {
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }
};

TEST_F(KitPicturesTest, TheTwelvePredefinedPopupsAToastAndSpinnersInOneSheet) {
    constexpr double kCellWidth = 390;
    constexpr double kCellHeight = 760;
    constexpr int kColumns = 4;
    constexpr double kStripHeight = 140;
    auto sheet =
        std::make_shared<ZLVWindow>(ZLVRect{0, 0, kCellWidth * kColumns, kCellHeight * 3 + kStripHeight});
    sheet->setBackgroundColor(ZLVColor{0.88, 0.9, 0.93, 1}); // the white toasts show on it
    sheet->setHidden(false); // a new window is hidden, and a snapshot leaves hidden views out

    std::vector<std::shared_ptr<ZLVViewController>> hosts;
    std::vector<std::shared_ptr<ZLVPopupView>> popups;
    for (int index = 0; index < ZLVPredefinedPopup::kCaseCount; ++index) {
        auto host = std::make_shared<ZLVViewController>();
        host->view()->setFrame(
            {kCellWidth * (index % kColumns), kCellHeight * (index / kColumns), kCellWidth, kCellHeight});
        host->view()->setBackgroundColor(ZLVColor{0.95, 0.96, 0.97, 1});
        auto caption = std::make_shared<ZLVLabel>(ZLVRect{12, 8, kCellWidth - 24, 24});
        caption->setText(kKitPopupNames[index]);
        caption->setFont(ZLVFont::systemFontOfSize(16));
        host->view()->addSubview(caption);
        sheet->addSubview(host->view());
        popups.push_back(
            ZLVViewControllerPopup::showPredefinedPopup(*host, static_cast<ZLVPredefinedPopup::Case>(index)));
        hosts.push_back(host);
    }
    loop->advance(ZLVPopupView::kShowSeconds);
    settle();
    sheet->layoutIfNeeded();

    // A short and a longer toast at rest, and spinners: square, wide (the ring at its leading edge) and
    // thin.
    const double stripTop = kCellHeight * 3;
    auto toasts = std::make_shared<ZLVToastContainerView>(ZLVRect{0, stripTop + 16, kCellWidth, 40});
    sheet->addSubview(toasts);
    toasts->showToast("Following your position", false, 10);
    auto longToasts =
        std::make_shared<ZLVToastContainerView>(ZLVRect{kCellWidth, stripTop + 16, kCellWidth, 40});
    sheet->addSubview(longToasts);
    longToasts->showToast("The map turns with you as you walk", false, 10);
    const ZLVRect spinnerFrames[] = {{2 * kCellWidth + 40, stripTop + 40, 36, 36},
                                     {2 * kCellWidth + 120, stripTop + 40, 60, 36},
                                     {2 * kCellWidth + 240, stripTop + 30, 56, 56}};
    std::vector<std::shared_ptr<ZLVSpinnerView>> spinners;
    for (const auto& frame : spinnerFrames) {
        auto spinner = std::make_shared<ZLVSpinnerView>(frame);
        spinner->setIsSpinning(true);
        sheet->addSubview(spinner);
        spinners.push_back(spinner);
    }
    spinners.back()->setSpinnerThickness(2.67);
    spinners.back()->setBorderThickness(1.33);
    spinners[1]->setBackgroundColor(ZLVColor{0.95, 0.96, 0.97, 1}); // shows the wide view's extent
    loop->advance(ZLVToastContainerView::kSlideInSeconds);
    sheet->layoutIfNeeded();
    settle();

    for (size_t index = 0; index < popups.size(); ++index) {
        SCOPED_TRACE(kKitPopupNames[index]);
        const ZLVRect card =
            popups[index]->convertRectToView(popups[index]->bounds(), hosts[index]->view().get());
        EXPECT_GE(card.origin.y, 0);
        EXPECT_LE(card.maxY(), kCellHeight);
        EXPECT_EQ(card.size.width, kCellWidth * 0.875);
    }
    const auto calls = recordedCalls();
    EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& call) {
        return call.starts_with("layoutConflict");
    })) << testing::PrintToString(calls);

    TempFolder scratch;
    EXPECT_TRUE(
        ZLVSnapshotCanvas::snapshot(*sheet, testPicturePath("ui-kit-popups-toasts-spinners", scratch)));
    // The popups' icons and close buttons come with their pixels from the view assets.
    EXPECT_EQ(imagesWithoutPixels(sheet->dumpTree(),
                                  {"popup-icon-error", "popup-icon-no-data", "popup-icon-location-no-path",
                                   "popup-icon-location-not-available", "close-button"}),
              std::vector<std::string>{});
}

} // namespace
