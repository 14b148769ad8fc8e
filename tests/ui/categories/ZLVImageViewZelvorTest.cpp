// Images fetched from addresses into image views: from a real HTTPS server on loopback, the addresses
// refused before any connection, failures that keep the placeholder, the spinner variant, and calls off
// the main thread. The named images of the view assets too.
#include "ui/categories/ZLVImageViewZelvor.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/map/ZLVMapHttpResourceLoader.h"
#include "platform/ui/controls/ZLVActivityIndicatorView.h"
#include "platform/ui/controls/ZLVImageView.h"
#include "platform/ui/resources/ZLVImage.h"
#include "support/LogCapture.h"
#include "support/LoopbackBackend.h"
#include "support/PngHeader.h"
#include "support/TempFolder.h"
#include "support/UIToolkitFixture.h"
#include "ui/categories/ZLVImageZelvor.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

// Each test gets its own HTTPS server and a loader that accepts its certificate, installed in the
// static slot that setImageFromUrlString reads. The view is already in the window, so a test
// starts a fetch, checks the state before the loop runs, then settles and checks the outcome.
class ImageFromAddressTest : public UIToolkitFixture {
protected:
    void SetUp() override {
        UIToolkitFixture::SetUp();
        // Starting from the default options keeps the loader under test as the view code
        // configures it; the certificate path is the one setting changed here, so that the TLS
        // check accepts the loopback server.
        ZLVMapHttpResourceLoader::Options options = ZLVImageViewZelvor::defaultLoaderOptions();
        options.caCertificatePath = server.caCertPath();
        ZLVImageViewZelvor::setImageLoader(std::make_shared<ZLVMapHttpResourceLoader>(options));
        server.respond("GET", "/icons/shop.png", 200, pngHeader(64, 32), "image/png");
        // A 200 answer whose body is no image separates "fetched but unusable" from "not found",
        // which the unregistered missing.png covers.
        server.respond("GET", "/icons/text", 200, "not an image", "text/plain");
        imageView = std::make_shared<ZLVImageView>(ZLVRect{0, 0, 100, 80});
        window->addSubview(imageView);
    }
    void TearDown() override {
        // The loader sits in static state that outlives the fixture. Without this reset, later
        // tests would keep a loader tied to this server's certificate.
        ZLVImageViewZelvor::setImageLoader(nullptr);
        UIToolkitFixture::TearDown();
    }

    // As a member, the server is constructed before SetUp asks for its certificate path and
    // destroyed after TearDown has withdrawn the loader.
    LoopbackBackend server{LoopbackBackend::Transport::Https};
    std::shared_ptr<ZLVImageView> imageView;
    // Tests compare this pointer, not the image's size, so "kept" means the very same object is
    // still shown.
    std::shared_ptr<ZLVImage> placeholder = std::make_shared<ZLVImage>(ZLVSize{10, 10}, 1.0, "placeholder");
};

TEST_F(ImageFromAddressTest, TheFetchedImageReplacesThePlaceholderOnceTheLoopRuns) {
    ZLVImageViewZelvor::setImageFromUrlString(imageView, server.baseUrl() + "/icons/shop.png", placeholder);
    // The placeholder is set during the call itself. The fetched image is applied when the main
    // loop runs, so this check does not race with a quick answer from the server.
    EXPECT_EQ(imageView->image(), placeholder);
    settle();
    ASSERT_TRUE(imageView->image());
    EXPECT_EQ(imageView->image()->format(), ZLVImage::Format::png);
    EXPECT_EQ(imageView->image()->size(), (ZLVSize{64, 32}));
    EXPECT_EQ(server.requests().size(), 1u);
}

TEST_F(ImageFromAddressTest, RefusedAndFailedFetchesKeepThePlaceholder) {
    const std::string plainHttpElsewhere =
        "http://192.0.2.1/icon.png"; // documentation address, never reached
    // Four of these addresses fail before a request is made: two by scheme, one as plain HTTP to
    // another host, one as no address at all. The last two server paths fail later, one on its
    // status and one on its content.
    for (const std::string& address :
         {std::string("file:///etc/passwd"), std::string("ftp://127.0.0.1/icon.png"), plainHttpElsewhere,
          server.baseUrl() + "/icons/missing.png", server.baseUrl() + "/icons/text",
          std::string("not an address")}) {
        SCOPED_TRACE(address);
        // A fresh capture for each address makes the expected count of one apply to that address
        // alone, not to the sum so far.
        LogCapture log;
        ZLVImageViewZelvor::setImageFromUrlString(imageView, address, placeholder);
        settle();
        EXPECT_EQ(imageView->image(), placeholder);
        EXPECT_EQ(log.count("Error,"), 1u);
    }
    // Only the two loopback addresses reached the server.
    EXPECT_EQ(server.requests().size(), 2u);
}

TEST_F(ImageFromAddressTest, AnImageLargerThanTheCapIsNotTaken) {
    std::string huge = pngHeader(64, 32);
    // Zero bytes pad a valid header to one byte over the cap, so the size is the reason for the
    // refusal. The second image is exactly at the cap and must be taken: the limit is inclusive.
    huge.resize(ZLVImageViewZelvor::kMaximumBytes + 1, '\0');
    server.respond("GET", "/icons/huge.png", 200, huge, "image/png");
    std::string largest = pngHeader(16, 16);
    largest.resize(ZLVImageViewZelvor::kMaximumBytes, '\0');
    server.respond("GET", "/icons/largest.png", 200, largest, "image/png");
    LogCapture log;
    ZLVImageViewZelvor::setImageFromUrlString(imageView, server.baseUrl() + "/icons/huge.png", placeholder);
    settle();
    EXPECT_EQ(imageView->image(), placeholder);
    EXPECT_EQ(log.count("Error,"), 1u);
    ZLVImageViewZelvor::setImageFromUrlString(imageView, server.baseUrl() + "/icons/largest.png",
                                              placeholder);
    settle();
    ASSERT_TRUE(imageView->image());
    EXPECT_EQ(imageView->image()->size(), (ZLVSize{16, 16}));
}

TEST_F(ImageFromAddressTest, TheSpinnerShowsWhileTheFetchRuns) {
    // The overload without a placeholder is the one that shows the spinner and a grey background
    // while it waits.
    ZLVImageViewZelvor::setImageFromUrlString(imageView, server.baseUrl() + "/icons/shop.png");
    EXPECT_EQ(imageView->backgroundColor(), ZLVColor::colorWithWhite(2.0 / 3.0, 1.0));
    ASSERT_EQ(imageView->subviews().size(), 1u);
    // The test holds its own reference, so after the view has dropped the spinner it can still
    // check that the animation was stopped and not merely hidden.
    const auto indicator = std::dynamic_pointer_cast<ZLVActivityIndicatorView>(imageView->subviews()[0]);
    ASSERT_TRUE(indicator);
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_EQ(indicator->style(), ZLVActivityIndicatorView::Style::whiteLarge);
    // The middle of the 100 by 80 view: 100 / 2 = 50 and 80 / 2 = 40.
    EXPECT_EQ(indicator->center(), (ZLVPoint{50, 40}));
    settle();
    EXPECT_TRUE(imageView->subviews().empty());
    EXPECT_FALSE(indicator->isAnimating());
    EXPECT_EQ(imageView->backgroundColor(), ZLVColor::white());
    ASSERT_TRUE(imageView->image());
    EXPECT_EQ(imageView->image()->size(), (ZLVSize{64, 32}));

    // A failure leaves an empty view on white.
    auto other = std::make_shared<ZLVImageView>(ZLVRect{0, 0, 20, 20});
    // The scheme is refused without a connection, yet the spinner and the grey must still be
    // cleared, so the early refusal has to go through the same clean-up as a finished fetch.
    ZLVImageViewZelvor::setImageFromUrlString(other, "ftp://127.0.0.1/x.png");
    settle();
    EXPECT_FALSE(other->image());
    EXPECT_TRUE(other->subviews().empty());
    EXPECT_EQ(other->backgroundColor(), ZLVColor::white());
}

TEST_F(ImageFromAddressTest, ACallOffTheMainThreadIsLoggedAndItsChangesMoveThere) {
    LogCapture log;
    // Joining at once keeps the by-reference captures alive for the thread and orders its work
    // before the checks below.
    std::thread([&] {
        ZLVImageViewZelvor::setImageFromUrlString(imageView, server.baseUrl() + "/icons/shop.png",
                                                  placeholder);
    }).join();
    EXPECT_EQ(log.count("Should be called on main thread"), 1u);
    EXPECT_FALSE(imageView->image()) << "nothing changed off the main thread";
    // The call is logged but not dropped: its changes were queued for the main loop, and running
    // the loop here completes the fetch as usual.
    settle();
    ASSERT_TRUE(imageView->image());
    EXPECT_EQ(imageView->image()->size(), (ZLVSize{64, 32}));
}

TEST(ZLVImageZelvorTest, NamedImagesComeFromTheViewAssetsImagesFolder) {
    TempFolder folder;
    std::filesystem::create_directories(folder.file("images"));
    // The temporary stream closes at the end of this statement, so the bytes are on disk before
    // the lookup reads them.
    std::ofstream(folder.file("images/close-button.png"), std::ios::binary) << pngHeader(48, 48);
    ZLVViewAssets::setBundlePath(folder.path());
    const auto close = ZLVImageZelvor::zlv_imageNamed("close-button");
    ASSERT_TRUE(close);
    EXPECT_EQ(close->size(), (ZLVSize{48, 48}));
    EXPECT_FALSE(ZLVImageZelvor::zlv_imageNamed("popup-icon-error"));
    // The name that loaded a moment ago must now give nothing, so the lookup has to follow the
    // current bundle path and not an earlier result.
    ZLVViewAssets::setBundlePath(folder.file("missing"));
    EXPECT_FALSE(ZLVImageZelvor::zlv_imageNamed("close-button"));
    // The bundle path is static state; clearing it keeps the temporary folder, which goes away
    // with this test, out of later ones.
    ZLVViewAssets::setBundlePath(std::nullopt);
}

} // namespace
