// Snapshots: a small laid-out tree written as a PNG through the toolkit and read back with Cairo: the
// picture has the root's size, and the pixel at each view's centre has that view's background colour
// (through transforms, clipping, hidden and transparent views); unwritable files are refused.
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVBezierPath.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "support/LogCapture.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"
#include "support/UIToolkitFixture.h"

namespace {

ZLVColor colorOf(uint8_t red, uint8_t green, uint8_t blue) {
    return {red / 255.0, green / 255.0, blue / 255.0, 1.0};
}

uint32_t opaque(uint8_t red, uint8_t green, uint8_t blue) {
    return SnapshotPicture::opaque(red, green, blue);
}

using SnapshotTest = UIToolkitFixture;

TEST_F(SnapshotTest, APictureOfTheRootsSizeShowsEachViewsBackgroundAtItsCentre) {
    auto root = std::make_shared<ZLVView>(ZLVRect{0, 0, 200, 120.5});
    root->setBackgroundColor(colorOf(255, 255, 255));
    // Laid out by constraints: a card inset 10 with rounded corners and a border.
    auto card = std::make_shared<ZLVView>();
    card->setTranslatesAutoresizingMaskIntoConstraints(false);
    card->setBackgroundColor(colorOf(200, 30, 40));
    card->layer()->setCornerRadius(8);
    card->layer()->setBorderWidth(2);
    card->layer()->setBorderColor(colorOf(0, 0, 0));
    root->addSubview(card);
    ZLVLayoutConstraint::activateConstraints({
        card->leadingAnchor().constraintEqualToAnchor(root->leadingAnchor(), 10),
        card->topAnchor().constraintEqualToAnchor(root->topAnchor(), 10),
        card->widthAnchor().constraintEqualToConstant(100),
        card->heightAnchor().constraintEqualToConstant(60),
    });
    auto badge = std::make_shared<ZLVView>(ZLVRect{60, 30, 30, 20});
    badge->setBackgroundColor(colorOf(20, 180, 60));
    card->addSubview(badge);
    // Rotated a quarter turn about its centre: still its colour there.
    auto turned = std::make_shared<ZLVView>(ZLVRect{130, 20, 40, 20});
    turned->setBackgroundColor(colorOf(30, 60, 220));
    turned->setTransform(ZLVAffineTransform::makeRotation(std::numbers::pi / 2));
    root->addSubview(turned);
    // Clipped by its parent: the part outside leaves the root's colour.
    auto clipper = std::make_shared<ZLVView>(ZLVRect{120, 70, 40, 40});
    clipper->setClipsToBounds(true);
    clipper->setBackgroundColor(colorOf(240, 200, 0));
    root->addSubview(clipper);
    auto spilling = std::make_shared<ZLVView>(ZLVRect{20, 20, 60, 10});
    spilling->setBackgroundColor(colorOf(120, 0, 160));
    clipper->addSubview(spilling);
    // Hidden and transparent views leave what is under them.
    auto hidden = std::make_shared<ZLVView>(ZLVRect{15, 80, 20, 20});
    hidden->setBackgroundColor(colorOf(0, 0, 0));
    hidden->setHidden(true);
    root->addSubview(hidden);
    auto faded = std::make_shared<ZLVView>(ZLVRect{45, 80, 20, 20});
    faded->setBackgroundColor(colorOf(0, 0, 0));
    faded->setAlpha(0);
    root->addSubview(faded);
    // Content drawn by the views themselves, away from the centres looked at.
    auto label = std::make_shared<ZLVLabel>(ZLVRect{170, 90, 30, 20});
    label->setText("Hi");
    root->addSubview(label);
    auto image = std::make_shared<ZLVImageView>(std::make_shared<ZLVImage>(ZLVSize{20, 20}, 1.0, "pin"));
    image->setFrame({75, 95, 20, 20});
    root->addSubview(image);
    root->layoutIfNeeded();
    ASSERT_EQ(card->frame(), (ZLVRect{10, 10, 100, 60}));

    TempFolder folder;
    const std::string file = folder.file("tree.png");
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*root, file));
    const SnapshotPicture picture = SnapshotPicture::read(file);
    EXPECT_EQ(picture.width, 200);
    EXPECT_EQ(picture.height, 121) << "rounded up";

    struct Probe {
        ZLVPoint point;
        uint32_t color;
        const char* what;
    };
    const std::vector<Probe> probes{
        {{180, 60}, opaque(255, 255, 255), "the root"},
        {card->frame().center(), opaque(200, 30, 40), "the card"},
        {{10 + 75, 10 + 40}, opaque(20, 180, 60), "the badge, in the card"},
        {{150, 30}, opaque(30, 60, 220), "the turned view"},
        {{150, 14}, opaque(30, 60, 220), "the turned view, above its frame before turning"},
        {{120 + 30, 70 + 25}, opaque(120, 0, 160), "the spilling view inside its parent"},
        {{120 + 30, 70 + 15}, opaque(240, 200, 0), "the clipping view"},
        {{120 + 45, 70 + 25}, opaque(255, 255, 255), "the spilling view outside its parent"},
        {{25, 90}, opaque(255, 255, 255), "the hidden view"},
        {{55, 90}, opaque(255, 255, 255), "the transparent view"},
        {{11, 40}, opaque(0, 0, 0), "the card's border"},
        {{10.5, 10.5}, opaque(255, 255, 255), "the card's rounded corner"},
    };
    for (const auto& probe : probes) {
        EXPECT_EQ(picture.at(probe.point), probe.color) << probe.what;
    }
}

// A view drawing paths: a square with a square hole, an oval, and an open line.
class PathsView : public ZLVView {
public:
    using ZLVView::ZLVView;
    void drawSnapshot(ZLVSnapshotCanvas& canvas) const override {
        ZLVView::drawSnapshot(canvas);
        ZLVBezierPath frame;
        for (const ZLVRect& square : {ZLVRect{10, 10, 60, 60}, ZLVRect{30, 30, 20, 20}}) {
            frame.moveToPoint({square.minX(), square.minY()});
            frame.addLineToPoint({square.maxX(), square.minY()});
            frame.addLineToPoint({square.maxX(), square.maxY()});
            frame.addLineToPoint({square.minX(), square.maxY()});
            frame.closePath();
        }
        canvas.fillPath(frame, colorOf(200, 30, 40));
        canvas.fillPath(ZLVBezierPath::bezierPathWithOvalInRect({90, 10, 60, 30}), colorOf(20, 180, 60));
        ZLVBezierPath line;
        line.moveToPoint({90, 60});
        line.addLineToPoint({150, 60});
        line.addQuadCurveToPoint({150, 80}, {170, 70});
        canvas.strokePath(line, 4, colorOf(30, 60, 220));
    }
};

TEST_F(SnapshotTest, PathsFillByTheEvenOddRuleAndStrokeAlongTheirLine) {
    auto view = std::make_shared<PathsView>(ZLVRect{0, 0, 180, 90});
    view->setBackgroundColor(colorOf(255, 255, 255));
    TempFolder folder;
    const std::string file = folder.file("paths.png");
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*view, file));
    const SnapshotPicture picture = SnapshotPicture::read(file);
    struct Probe {
        ZLVPoint point;
        uint32_t color;
        const char* what;
    };
    const std::vector<Probe> probes{
        {{20, 40}, opaque(200, 30, 40), "the square"},
        {{40, 40}, opaque(255, 255, 255), "its hole"},
        {{120, 25}, opaque(20, 180, 60), "the oval's centre"},
        {{142, 36}, opaque(255, 255, 255), "outside the oval, inside its box"},
        {{120, 60}, opaque(30, 60, 220), "on the line"},
        {{120, 65}, opaque(255, 255, 255), "beside the line"},
        {{159, 70}, opaque(30, 60, 220), "on the curve's far side"},
        {{165, 70}, opaque(255, 255, 255), "beyond the curve, short of its control point"},
    };
    for (const auto& probe : probes) {
        EXPECT_EQ(picture.at(probe.point), probe.color) << probe.what;
    }
}

TEST_F(SnapshotTest, AnUnwritableFileOrAnEmptyViewIsRefused) {
    LogCapture log;
    auto root = std::make_shared<ZLVView>(ZLVRect{0, 0, 10, 10});
    EXPECT_FALSE(ZLVSnapshotCanvas::snapshot(*root, "/nonexistent-folder/tree.png"));
    EXPECT_TRUE(log.contains("Could not write the snapshot"));
    auto empty = std::make_shared<ZLVView>();
    TempFolder folder;
    EXPECT_FALSE(ZLVSnapshotCanvas::snapshot(*empty, folder.file("empty.png")));
    EXPECT_TRUE(log.contains("No snapshot"));
}

} // namespace
