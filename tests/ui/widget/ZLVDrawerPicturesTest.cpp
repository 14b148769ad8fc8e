// Pictures for people (never compared): the drawer closed, collapsed and expanded over a plain host, with
// a child that shows a search bar and a few rows.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "DrawerFixture.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "support/SnapshotPicture.h" // frees the snapshot caches at the end
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "ui/categories/ZLVColorZelvor.h"

namespace {

class DrawerPicturesTest : public DrawerFixture {};

TEST_F(DrawerPicturesTest, ClosedCollapsedAndExpandedOverAPlainHost) {
    host->view()->setBackgroundColor(*ZLVColorZelvor::colorWithHexString("E8ECF2"));
    child->searchField->setBackgroundColor(*ZLVColorZelvor::colorWithHexString("EEEEF0"));
    child->searchField->layer()->setCornerRadius(10.0);
    for (int row = 0; row < 8; ++row) {
        const auto line = std::make_shared<ZLVView>(ZLVRect{16.0, 16.0 + row * 56.0, 358.0, 44.0});
        line->setBackgroundColor(*ZLVColorZelvor::colorWithHexString(row % 2 == 0 ? "96B3F8" : "C9D7FB"));
        line->layer()->setCornerRadius(6.0);
        child->list->addSubview(line);
    }
    addDrawer();

    TempFolder scratch;
    const struct {
        ZLVDrawerState state;
        const char* name;
    } pictures[] = {{ZLVDrawerState::closed, "drawer-closed"},
                    {ZLVDrawerState::collapsed, "drawer-collapsed"},
                    {ZLVDrawerState::expanded, "drawer-expanded"}};
    for (const auto& picture : pictures) {
        drawer->moveToState(picture.state, true);
        finishMove();
        EXPECT_EQ(drawerTop(), drawer->statePositions().at(picture.state));
        EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath(picture.name, scratch)));
    }
}

} // namespace
