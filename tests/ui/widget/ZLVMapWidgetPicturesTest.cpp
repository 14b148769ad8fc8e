// Pictures for people (never compared): the widget's four corner stacks over a stand-in map, without
// and with the loading view.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "support/SnapshotPicture.h" // frees the snapshot caches at the end
#include "support/TempFolder.h"
#include "support/TestPictures.h"
#include "support/UIToolkitFixture.h"
#include "ui/categories/ZLVColorZelvor.h"
#include "ui/widget/ZLVLoadingView.h"
#include "ui/widget/ZLVMapWidgetComponentContainerView.h"
#include "ui/widget/ZLVMapWidgetExitButton.h"

namespace {

// A round floating control of a kind, in a colour of its own.
class RoundControl : public ZLVView, public ZLVMapWidgetComponent {
public:
    RoundControl(ZLVMapWidgetComponentType type, const char* hex, double width, double height) : _type(type) {
        setBackgroundColor(*ZLVColorZelvor::colorWithHexString(hex));
        layer()->setCornerRadius(std::min(width, height) / 2.0);
        setTranslatesAutoresizingMaskIntoConstraints(false);
        ZLVLayoutConstraint::activateConstraints({widthAnchor().constraintEqualToConstant(width),
                                                  heightAnchor().constraintEqualToConstant(height)});
    }
    ZLVMapWidgetComponentType type() const override { return _type; }

private:
    const ZLVMapWidgetComponentType _type;
};

class MapWidgetPicturesTest : public UIToolkitFixture {
protected:
    void TearDown() override {
        root.reset();
        window.reset();
        ZLVLoadingView::loadingView(nullptr);
        UIToolkitFixture::TearDown();
    }
    std::shared_ptr<ZLVViewController> root = std::make_shared<ZLVViewController>();
};

TEST_F(MapWidgetPicturesTest, FourCornerStacksWithAndWithoutTheLoadingView) {
    using Placement = ZLVMapWidgetComponentPlacement;
    using Type = ZLVMapWidgetComponentType;
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    root->view()->setBackgroundColor(*ZLVColorZelvor::colorWithHexString("E8ECF2"));
    const auto container = std::make_shared<ZLVMapWidgetComponentContainerView>();
    container->setTranslatesAutoresizingMaskIntoConstraints(false);
    root->view()->addSubview(container);
    container->dockVertically(
        {ZLVMapWidgetComponentVerticalPlacement::top, ZLVMapWidgetComponentVerticalPlacement::bottom});
    container->dockHorizontally({ZLVMapWidgetComponentHorizontalPlacement::leading,
                                 ZLVMapWidgetComponentHorizontalPlacement::trailing});

    container->addComponent(std::make_shared<RoundControl>(Type::levelSelector, "346DF1", 48.0, 144.0),
                            Placement::topLeading());
    const auto exit = std::make_shared<ZLVMapWidgetExitButton>();
    exit->setTranslatesAutoresizingMaskIntoConstraints(false);
    ZLVLayoutConstraint::activateConstraints(
        {exit->widthAnchor().constraintEqualToConstant(ZLVMapWidgetExitButton::kMinimumWidth + 14.0),
         exit->heightAnchor().constraintEqualToConstant(ZLVMapWidgetExitButton::kHeight)});
    container->addComponent(exit, Placement::topTrailing());
    container->addComponent(std::make_shared<RoundControl>(Type::mapTrackingModeButton, "2ECC71", 48.0, 48.0),
                            Placement::bottomLeading());
    container->addComponent(std::make_shared<RoundControl>(Type::mapTrackingModeButton, "9095A2", 48.0, 48.0),
                            Placement::bottomTrailing());
    container->addComponent(std::make_shared<RoundControl>(Type::arButton, "E67E22", 48.0, 48.0),
                            Placement::bottomTrailing());
    settle();

    TempFolder scratch;
    EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*window, testPicturePath("map-widget-corner-stacks", scratch)));

    const ZLVColor blue = *ZLVColorZelvor::colorWithHexString("96B3F8");
    ZLVLoadingView::showLoadingView(root, {"Loading", blue, "", blue}, false);
    container->setIsLoadingViewPresent(true);
    // The widget keeps its controls above the loading view, so the exit button stays usable.
    root->view()->bringSubviewToFront(container.get());
    settle();
    EXPECT_FALSE(exit->isHidden());
    EXPECT_TRUE(
        ZLVSnapshotCanvas::snapshot(*window, testPicturePath("map-widget-corner-stacks-loading", scratch)));
}

} // namespace
