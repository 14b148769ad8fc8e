// Pictures for people (never compared): the level selector over a stand-in map with the sample mall's
// floors, collapsed on F1 with the user's mark on B1, then expanded.
#include <gtest/gtest.h>

#include <memory>

#include "LevelSelectorTestSupport.h"
#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "support/FixedConfigurationManager.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/UIToolkitFixture.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/kit/ZLVViewAssets.h"
#include "ui/widget/ZLVLevelSelectorLevelControl.h"
#include "ui/widget/ZLVLevelSelectorViewController.h"

namespace {

// Lays out the selector on the virtual clock and draws the window into a picture twice, before and
// after the tap that expands it. The user's mark sits on a tile that is hidden while collapsed, so
// the first pass looks at the caret image and the second at the mark's image. Both rely on the
// asset bundle path set before each case.
class LevelSelectorPicturesTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    }
    // The controller and the window go before the base class takes the toolkit down. The bundle
    // path is static, so it is reset for the cases that follow.
    void TearDown() override {
        root.reset();
        window.reset();
        ZLVViewAssets::setBundlePath(std::nullopt);
        UIToolkitFixture::TearDown();
    }
    std::shared_ptr<ZLVViewController> root = std::make_shared<ZLVViewController>();
};

TEST_F(LevelSelectorPicturesTest, CollapsedAndExpandedOnTheSampleMall) {
    const auto floors = level_selector_support::sampleMallLevels();
    ASSERT_EQ(floors.size(), 5u);
    root->view()->setBackgroundColor(*ZLVColorZelvor::colorWithHexString("E8ECF2"));
    const auto selector =
        std::make_shared<ZLVLevelSelectorViewController>(std::make_shared<FixedConfigurationManager>());
    const auto container = level_selector_support::placeInComponentContainer(*window, root, selector);
    // The floors come lowest first: at(0) is B1 and at(1) is F1.
    selector->setSelectedLevel(floors.at(1));
    selector->setUserLevel(floors.at(0));
    settle();

    TempFolder scratch;
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("level-selector-collapsed", scratch)));
    EXPECT_EQ(imagesWithoutPixels(window->dumpTree(), {"caret-up"}), std::vector<std::string>{});

    // The tiles run the other way, top to bottom, so B1 is last and F1, the selected tile to tap,
    // is at 3.
    ASSERT_TRUE(selector->levelControls().back()->level()->index() == -1);
    ASSERT_TRUE(selector->levelControls().at(3)->simulateTap());
    loop->advance(ZLVLevelSelectorViewController::kAnimationSeconds);
    settle();
    ASSERT_TRUE(selector->isExpanded());
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("level-selector-expanded", scratch)));
    EXPECT_EQ(imagesWithoutPixels(window->dumpTree(), {"current-level"}), std::vector<std::string>{});
}

} // namespace
