// Snapshots: a small laid-out tree written as a PNG through the toolkit and read back with Cairo: the
// picture has the root's size, and the pixel at each view's centre has that view's background colour
// (through transforms, clipping, hidden and transparent views); unwritable files are refused.
#include "platform/ui/graphics/ZLVSnapshotCanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <memory>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/controls/ZLVButton.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/controls/ZLVLabel.h"
#include "platform/ui/graphics/ZLVBezierPath.h"
#include "platform/ui/layers/ZLVLayer.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneCylinder.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "platform/ui/scene/ZLVSceneSphere.h"
#include "platform/ui/scene/ZLVSceneTopDownLayout.h"
#include "platform/ui/views/ZLVLayoutConstraint.h"
#include "platform/ui/views/ZLVUIClock.h"
#include "support/LogCapture.h"
#include "support/SnapshotPicture.h"
#include "support/TempFolder.h"
#include "support/TestPictures.h"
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

// Buttons show their title in the present state's colour, centred, or their image when they have no title.
TEST_F(SnapshotTest, AButtonDrawsItsTitleInTheTitleColourOrItsImage) {
    auto root = std::make_shared<ZLVView>(ZLVRect{0, 0, 300, 60});
    root->setBackgroundColor(colorOf(255, 255, 255));
    auto titled = std::make_shared<ZLVButton>(ZLVRect{0, 0, 140, 60});
    titled->setTitle("HI", ZLVControl::State::normal);
    titled->setTitleColor(colorOf(200, 0, 0), ZLVControl::State::normal);
    titled->titleLabel().setFont(ZLVFont::boldSystemFontOfSize(30));
    root->addSubview(titled);
    auto imaged = std::make_shared<ZLVButton>(ZLVRect{160, 0, 140, 60});
    imaged->setImage(std::make_shared<ZLVImage>(ZLVSize{20, 20}, 1.0, "close"), ZLVControl::State::normal);
    root->addSubview(imaged);

    TempFolder folder;
    const std::string file = folder.file("buttons.png");
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*root, file));
    const SnapshotPicture picture = SnapshotPicture::read(file);
    const auto count = [&](int fromX, int toX, auto&& test) {
        int found = 0;
        for (int y = 0; y < 60; ++y) {
            for (int x = fromX; x < toX; ++x) {
                found += test(picture.at({x + 0.5, y + 0.5})) ? 1 : 0;
            }
        }
        return found;
    };
    const auto reddish = [](uint32_t argb) {
        const int red = (argb >> 16) & 0xFF, green = (argb >> 8) & 0xFF, blue = argb & 0xFF;
        return red > 150 && green < 120 && blue < 120;
    };
    EXPECT_GT(count(0, 140, reddish), 100) << "the title's strokes";
    EXPECT_EQ(count(0, 20, reddish), 0) << "centred, so its left edge is clear";
    // The image's placeholder: a light grey square in the middle of the second button.
    EXPECT_EQ(picture.at({230, 10}), picture.at({230, 50}));
    EXPECT_NE(picture.at({230, 10}), opaque(255, 255, 255));
    EXPECT_EQ(picture.at({165, 30}), opaque(255, 255, 255)) << "beside the square";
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

// Images drawn as their pixels. A 4 x 2 image of scale 0.1 (40 x 20 points) with colours of every
// alpha, placed by each content mode in a 100 x 100 view at (20, 20), is compared with Cairo painting
// the same pixels (premultiplied here) scaled over the rectangle the mode gives, smoothly as the
// platform scales images. A template is its alpha in the tint colour.
class ImagePixelsTest : public SnapshotTest {
protected:
    static constexpr int kSide = 140;

    static std::shared_ptr<ZLVImage>
    image(ZLVImage::RenderingMode mode = ZLVImage::RenderingMode::automatic) {
        // Rows top to bottom: red, green, blue, white; then black half clear, yellow, clear, magenta.
        std::vector<uint8_t> rgba{255, 0, 0, 255, 0,   255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255,
                                  0,   0, 0, 128, 255, 255, 0, 255, 0, 0, 0,   0,   255, 0,   255, 200};
        return ZLVImage::imageWithPixels(4, 2, std::move(rgba), 0.1)->imageWithRenderingMode(mode);
    }

    // Cairo's own drawing of the image over `rect` (white elsewhere), read back as the snapshot is.
    static SnapshotPicture oracle(const ZLVImage& drawn, ZLVRect rect, std::optional<ZLVColor> tint,
                                  const std::string& file) {
        const auto width = static_cast<int>(drawn.pixelWidth());
        const auto height = static_cast<int>(drawn.pixelHeight());
        cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
        cairo_surface_flush(pixels);
        for (int y = 0; y < height; ++y) {
            auto* row = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(pixels) +
                                                    y * cairo_image_surface_get_stride(pixels));
            for (int x = 0; x < width; ++x) {
                const uint8_t* p = drawn.pixels().data() + (y * width + x) * 4;
                const auto times = [&](uint8_t value) { return uint32_t(std::lround(value * p[3] / 255.0)); };
                row[x] = uint32_t{p[3]} << 24 | times(p[0]) << 16 | times(p[1]) << 8 | times(p[2]);
            }
        }
        cairo_surface_mark_dirty(pixels);
        cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kSide, kSide);
        cairo_t* context = cairo_create(surface);
        cairo_set_source_rgb(context, 1, 1, 1);
        cairo_paint(context);
        cairo_rectangle(context, rect.origin.x, rect.origin.y, rect.size.width, rect.size.height);
        cairo_clip(context);
        cairo_translate(context, rect.origin.x, rect.origin.y);
        cairo_scale(context, rect.size.width / width, rect.size.height / height);
        cairo_pattern_t* pattern = cairo_pattern_create_for_surface(pixels);
        cairo_pattern_set_extend(pattern, CAIRO_EXTEND_PAD);
        if (tint) {
            cairo_set_source_rgba(context, tint->red, tint->green, tint->blue, tint->alpha);
            cairo_mask(context, pattern);
        } else {
            cairo_set_source(context, pattern);
            cairo_paint(context);
        }
        cairo_pattern_destroy(pattern);
        cairo_destroy(context);
        cairo_surface_write_to_png(surface, file.c_str());
        cairo_surface_destroy(surface);
        cairo_surface_destroy(pixels);
        return SnapshotPicture::read(file);
    }

    // Every pixel agrees with the oracle within 2 levels per channel.
    static void expectSame(const SnapshotPicture& picture, const SnapshotPicture& expected) {
        ASSERT_EQ(picture.width, expected.width);
        ASSERT_EQ(picture.height, expected.height);
        int differing = 0;
        for (size_t i = 0; i < picture.pixels.size(); ++i) {
            for (int shift = 0; shift < 32; shift += 8) {
                if (std::abs(int((picture.pixels[i] >> shift) & 0xFF) -
                             int((expected.pixels[i] >> shift) & 0xFF)) > 2) {
                    ++differing;
                    break;
                }
            }
        }
        EXPECT_EQ(differing, 0);
    }
};

TEST_F(ImagePixelsTest, EachContentModePutsThePixelsWhereCairoDrawsThem) {
    using Mode = ZLVView::ContentMode;
    const struct {
        Mode mode;
        ZLVRect rect; // in the root, the view at (20, 20, 100, 100)
        const char* what;
    } cases[] = {
        {Mode::scaleToFill, {20, 20, 100, 100}, "scale to fill"},
        {Mode::redraw, {20, 20, 100, 100}, "redraw"},
        {Mode::scaleAspectFit, {20, 45, 100, 50}, "aspect fit"},
        {Mode::scaleAspectFill, {-30, 20, 200, 100}, "aspect fill, beyond the bounds"},
        {Mode::center, {50, 60, 40, 20}, "centre"},
        {Mode::top, {50, 20, 40, 20}, "top"},
        {Mode::bottom, {50, 100, 40, 20}, "bottom"},
        {Mode::left, {20, 60, 40, 20}, "left"},
        {Mode::right, {80, 60, 40, 20}, "right"},
    };
    TempFolder folder;
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        auto root = std::make_shared<ZLVView>(ZLVRect{0, 0, kSide, kSide});
        root->setBackgroundColor(colorOf(255, 255, 255));
        auto view = std::make_shared<ZLVImageView>(image());
        view->setFrame({20, 20, 100, 100});
        view->setContentMode(item.mode);
        root->addSubview(view);
        const std::string file = folder.file("mode.png");
        ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*root, file));
        expectSame(SnapshotPicture::read(file), oracle(*image(), item.rect, {}, folder.file("oracle.png")));
    }
}

TEST_F(ImagePixelsTest, ATemplateImageIsItsAlphaInTheTintColour) {
    using RenderingMode = ZLVImage::RenderingMode;
    const ZLVColor tint = colorOf(200, 30, 40);
    const struct {
        bool button;
        ZLVButton::ButtonType type;
        RenderingMode mode;
        bool tinted;
        const char* what;
    } cases[] = {
        {false, {}, RenderingMode::alwaysTemplate, true, "an image view's template image"},
        {false, {}, RenderingMode::automatic, false, "an image view's image of automatic mode"},
        {true, ZLVButton::ButtonType::custom, RenderingMode::alwaysTemplate, true,
         "a button's template image"},
        {true, ZLVButton::ButtonType::custom, RenderingMode::automatic, false, "a custom button's own image"},
        {true, ZLVButton::ButtonType::system, RenderingMode::automatic, true, "a system button's image"},
        {true, ZLVButton::ButtonType::system, RenderingMode::alwaysOriginal, false, "kept original"},
    };
    TempFolder folder;
    for (const auto& item : cases) {
        SCOPED_TRACE(item.what);
        auto root = std::make_shared<ZLVView>(ZLVRect{0, 0, kSide, kSide});
        root->setBackgroundColor(colorOf(255, 255, 255));
        root->setTintColor(tint); // inherited
        std::shared_ptr<ZLVView> view;
        if (item.button) {
            auto button = std::make_shared<ZLVButton>(item.type);
            button->setImage(image(item.mode), ZLVControl::State::normal);
            view = button;
        } else {
            auto imageView = std::make_shared<ZLVImageView>(image(item.mode));
            imageView->setContentMode(ZLVView::ContentMode::center);
            view = imageView;
        }
        view->setFrame({20, 20, 100, 100});
        root->addSubview(view);
        const std::string file = folder.file("template.png");
        ASSERT_TRUE(ZLVSnapshotCanvas::snapshot(*root, file));
        const ZLVRect rect{50, 60, 40, 20}; // at its own size, centred
        expectSame(SnapshotPicture::read(file),
                   oracle(*image(), rect, item.tinted ? std::optional(tint) : std::nullopt,
                          folder.file("oracle.png")));
    }
}

// An animated image shows the frame of the moment on the toolkit's clock, round and round; an image
// without pixels is a placeholder, and the tree dump says which.
TEST_F(ImagePixelsTest, AnAnimatedImageShowsItsFrameOfTheMomentAndOneWithoutPixelsAPlaceholder) {
    const auto solid = [](uint8_t red, uint8_t green, uint8_t blue) {
        return ZLVImage::imageWithPixels(1, 1, {red, green, blue, 255});
    };
    auto animated = ZLVImage::animatedImageWithImages({solid(255, 0, 0), solid(0, 0, 255)}, 1.0);
    auto root = std::make_shared<ZLVView>(ZLVRect{0, 0, 40, 20});
    auto view = std::make_shared<ZLVImageView>(ZLVRect{0, 0, 20, 20});
    view->setImage(animated);
    root->addSubview(view);
    auto pending = std::make_shared<ZLVImageView>(ZLVRect{20, 0, 20, 20});
    pending->setImage(std::make_shared<ZLVImage>(ZLVSize{20, 20}, 1.0, "remote"));
    root->addSubview(pending);
    TempFolder folder;
    const std::string file = folder.file("animated.png");
    const auto frameSeen = [&](double intoTheLoop) {
        const double now = ZLVUIClock::nowSeconds();
        const double wait = std::fmod(intoTheLoop - std::fmod(now, 1.0) + 1.0, 1.0);
        clock.advance(static_cast<int64_t>(std::llround(wait * 1e6)));
        EXPECT_TRUE(ZLVSnapshotCanvas::snapshot(*root, file));
        return SnapshotPicture::read(file).at({10, 10});
    };
    EXPECT_EQ(frameSeen(0.25), opaque(255, 0, 0)) << "the first half of the loop";
    EXPECT_EQ(frameSeen(0.75), opaque(0, 0, 255)) << "the second";
    EXPECT_EQ(frameSeen(0.1), opaque(255, 0, 0)) << "round again";
    EXPECT_EQ(SnapshotPicture::read(file).at({30, 2.5}), opaque(217, 217, 217)) << "the placeholder's grey";

    const std::string dump = root->dumpTree();
    EXPECT_NE(dump.find("image=\"1x1\"\n"), std::string::npos) << dump;
    EXPECT_NE(dump.find("image=\"remote\" placeholder"), std::string::npos) << dump;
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

// A scene from above: a route of three tiles on a floor turned a quarter to the left and moved, a sign
// beside it, a coin standing on its edge, the user, a marker faded out (not shown) and where the viewer
// stands. Each mark lies where its world position says and each footprint is its geometry seen from
// above at its size and turn (the layout as data); the picture shows each colour there, and the legend
// lists each kind once with its count.
TEST_F(SnapshotTest, ASceneFromAboveShowsEachNodesFootprintAtItsWorldPosition) {
    const auto root = std::make_shared<ZLVSceneNode>();
    const auto floor = std::make_shared<ZLVSceneNode>();
    floor->setName("floor");
    floor->setPosition({1, -1.4F, -1});
    floor->setEulerAngles({0, std::numbers::pi_v<float> / 2, 0});
    root->addChildNode(floor);
    // 0.3 m across the floor's x, 0.1 m along its z.
    const auto tile = std::make_shared<ZLVSceneBox>(0.3, 0.01, 0.1, 0.02);
    tile->firstMaterial().diffuse = colorOf(0, 180, 108);
    for (int i = 0; i < 3; ++i) {
        const auto node = std::make_shared<ZLVSceneNode>();
        node->setName("tile");
        node->setGeometry(tile);
        node->setPosition({0, 0, -static_cast<float>(i + 1)}); // ahead along the floor's minus z
        floor->addChildNode(node);
    }
    const auto sign = std::make_shared<ZLVSceneNode>();
    sign->setName("sign-dynamic");
    sign->setGeometry(std::make_shared<ZLVSceneCylinder>(0.2, 1.4));
    sign->getGeometry()->firstMaterial().diffuse = colorOf(11, 55, 157);
    sign->setPosition({0.5F, 0, -3});
    floor->addChildNode(sign);
    // A coin on its edge, its face towards the floor's z: from above a bar 0.2 m along the world's z.
    const auto coin = std::make_shared<ZLVSceneNode>();
    coin->setName("coin");
    coin->setGeometry(std::make_shared<ZLVSceneCylinder>(0.1, 0.02));
    coin->getGeometry()->firstMaterial().diffuse = colorOf(242, 193, 46);
    coin->setPosition({-1, 0.5F, 0});
    coin->setEulerAngles({std::numbers::pi_v<float> / 2, 0, 0});
    floor->addChildNode(coin);
    const auto hidden = std::make_shared<ZLVSceneNode>();
    hidden->setName("hidden");
    hidden->setHidden(true);
    floor->addChildNode(hidden);
    // A marker faded out, with a part of its own: nothing of it shows.
    const auto faded = std::make_shared<ZLVSceneNode>();
    faded->setName("faded");
    faded->setGeometry(tile);
    faded->setOpacity(0.0F);
    const auto fadedPart = std::make_shared<ZLVSceneNode>();
    fadedPart->setName("faded-part");
    faded->addChildNode(fadedPart);
    floor->addChildNode(faded);
    const auto user = std::make_shared<ZLVSceneNode>();
    user->setName("User");
    user->setGeometry(std::make_shared<ZLVSceneSphere>(0.5));
    user->getGeometry()->firstMaterial().diffuse = colorOf(200, 30, 40);
    root->addChildNode(user);

    // Where the viewer stands, which is no node of the tree.
    const ZLVSceneTopDownLayout::Mark camera{"camera", {0.5F, 1.4F, -0.5F}, {}, colorOf(0, 122, 255)};
    const auto layout = ZLVSceneTopDownLayout::make(*root, 50.0, {camera});
    // The floor's minus z is the world's minus x: tiles at x = 0, -1, -2; the sign half a metre to the
    // floor's right, which is the world's minus z; the coin a metre to the floor's left.
    const struct {
        const char* name;
        double x;
        double z;
        double across; // the footprint's extent along world x and z, metres (0: no footprint)
        double along;
    } expected[] = {{"floor", 1, -1, 0, 0},
                    {"tile", 0, -1, 0.1, 0.3},
                    {"tile", -1, -1, 0.1, 0.3},
                    {"tile", -2, -1, 0.1, 0.3},
                    {"sign-dynamic", -2, -1.5, 0.4, 0.4},
                    {"coin", 1, 0, 0.02, 0.2},
                    {"User", 0, 0, 1.0, 1.0},
                    {"camera", 0.5, -0.5, 0, 0}};
    // The extent: x from the sign's edge (-2.2) to the coin's (1.01), z from the sign's edge (-1.7) to
    // the user's (0.5), a metre more on every side.
    EXPECT_NEAR(layout.minX, -3.2, 1e-4);
    EXPECT_NEAR(layout.minZ, -2.7, 1e-4);
    EXPECT_EQ(layout.width, std::ceil((1.01 + 2.2 + 2) * 50));
    EXPECT_EQ(layout.height, std::ceil((0.5 + 1.7 + 2) * 50));
    ASSERT_EQ(layout.marks.size(), std::size(expected));
    for (size_t i = 0; i < layout.marks.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        const auto& mark = layout.marks[i];
        EXPECT_EQ(mark.name, expected[i].name);
        EXPECT_NEAR(mark.point.x, (expected[i].x - layout.minX) * 50.0, 1e-3);
        EXPECT_NEAR(mark.point.y, (expected[i].z - layout.minZ) * 50.0, 1e-3);
        if (expected[i].across == 0) {
            EXPECT_TRUE(mark.footprint.empty());
            continue;
        }
        ZLVRect box{mark.point, {0, 0}};
        for (const auto& face : mark.footprint) {
            for (const auto& point : face) {
                box = box.unionWith({point, {0, 0}});
            }
        }
        EXPECT_NEAR(box.size.width, expected[i].across * 50.0, 0.05);
        EXPECT_NEAR(box.size.height, expected[i].along * 50.0, 0.05);
        EXPECT_NEAR(box.midX(), mark.point.x, 0.05);
        EXPECT_NEAR(box.midY(), mark.point.y, 0.05);
    }
    const struct {
        const char* kind;
        size_t count;
        bool hasFootprint;
    } legend[] = {{"tile", 3, true},
                  {"sign-dynamic", 1, true},
                  {"coin", 1, true},
                  {"User", 1, true},
                  {"camera", 1, false}};
    ASSERT_EQ(layout.legend.size(), std::size(legend));
    for (size_t i = 0; i < layout.legend.size(); ++i) {
        EXPECT_EQ(layout.legend[i].kind, legend[i].kind);
        EXPECT_EQ(layout.legend[i].count, legend[i].count) << legend[i].kind;
        EXPECT_EQ(layout.legend[i].hasFootprint, legend[i].hasFootprint) << legend[i].kind;
    }

    TempFolder folder;
    const std::string file = testPicturePath("scene-from-above", folder);
    ASSERT_TRUE(ZLVSnapshotCanvas::snapshotSceneFromAbove(layout, file));
    const SnapshotPicture picture = SnapshotPicture::read(file);
    EXPECT_EQ(picture.width, layout.width);
    EXPECT_GT(picture.height, layout.height + 5 * 12) << "the legend's lines under the scene";
    for (const auto& mark : layout.marks) {
        if (mark.kind.empty()) {
            continue; // a node without geometry shows nothing
        }
        SCOPED_TRACE(mark.name);
        const auto expectedColor = opaque(static_cast<uint8_t>(std::lround(mark.color.red * 255)),
                                          static_cast<uint8_t>(std::lround(mark.color.green * 255)),
                                          static_cast<uint8_t>(std::lround(mark.color.blue * 255)));
        if (mark.name != "coin") { // a bar one pixel wide: its outline's tone
            EXPECT_EQ(picture.at(mark.point), expectedColor);
        }
    }
    // The tile's footprint is 5 pixels along the world's x: 4 pixels off its centre, the floor or the
    // outline, not the tile's colour; 6 pixels off it along z, still the tile.
    const auto& firstTile = layout.marks[1];
    EXPECT_NE(picture.at({firstTile.point.x + 4, firstTile.point.y}), opaque(0, 180, 108));
    EXPECT_EQ(picture.at({firstTile.point.x, firstTile.point.y + 6}), opaque(0, 180, 108));
    // Between the marks, the floor; nothing where the floor node itself sits.
    EXPECT_EQ(picture.at(layout.pointOf(1.7, -2.2)), opaque(240, 240, 235));
    EXPECT_EQ(picture.at(layout.pointOf(1.1, -1.1)), opaque(240, 240, 235));
}

} // namespace
