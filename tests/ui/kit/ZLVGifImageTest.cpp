// Animated images from GIF files: the frame list and duration from the delays, the delay fallbacks, the
// images that cannot be decoded, damaged files, and the frame counts and delays against giflib's own
// reading of the whole file (DGifSlurp) on every fixture.
#include "ui/kit/ZLVGifImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "GifFixtures.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/resources/ZLVImageSource.h"
#include "support/TempFolder.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

using gif_fixtures::Bytes;
using gif_fixtures::FileSpec;
using gif_fixtures::FrameSpec;

// Builds a spec with one frame per entry, where delays are in hundredths of a second and
// std::nullopt asks for a frame with no control block, which differs from a written delay of 0.
// Everything else keeps its default, so tests change the returned spec when they need tables,
// sizes or extensions.
FileSpec withDelays(const std::vector<std::optional<int>>& delays) {
    FileSpec spec;
    for (const auto& delay : delays) {
        spec.frames.push_back(FrameSpec{delay});
    }
    return spec;
}

// The frame list as indexes of the distinct images, in order.
std::vector<int> frameIndexes(const ZLVImage& image) {
    // Frames are told apart by address, not by pixels. A frame shown for several steps is expected
    // to repeat one shared image, so a list that held equal copies would give 0, 1, 2 where the
    // tests want 0, 1, 1.
    std::vector<int> indexes;
    std::vector<const ZLVImage*> seen;
    for (const auto& frame : image.images()) {
        auto at = std::find(seen.begin(), seen.end(), frame.get());
        if (at == seen.end()) {
            seen.push_back(frame.get());
            // push_back may move the vector's storage and invalidate the iterator, so it is taken
            // again, now on the element just added.
            at = seen.end() - 1;
        }
        indexes.push_back(static_cast<int>(at - seen.begin()));
    }
    return indexes;
}

// Each frame fills as many equal steps of the list as its delay holds the greatest common divisor
// of all delays, and the duration is the sum of the delays in seconds. A missing or zero delay
// counts as 100 ms.
TEST(ZLVGifImageTest, DelaysMakeTheFrameListAndDuration) {
    struct Case {
        const char* name;
        std::vector<std::optional<int>> delays; // hundredths, as written
        std::vector<int> frames;
        double duration;
    };
    // For delays 3 and 5 the frames last 30 and 50 ms, the common step is 10 ms, and the list
    // holds three entries of frame 0 and five of frame 1, 0.08 s together. For 0 and 20 the zero
    // becomes 100 ms, so the step is 100 ms and the list is 0, 1, 1.
    const Case cases[] = {
        {"100, 200, 100 ms", {10, 20, 10}, {0, 1, 1, 2}, 0.4},
        {"one frame", {7}, {0}, 0.07},
        {"an unclamped 0 uses the clamped 100 ms", {0, 20}, {0, 1, 1}, 0.3},
        {"all zero", {0, 0, 0}, {0, 1, 2}, 0.3},
        {"no control block at all", {std::nullopt, std::nullopt}, {0, 1}, 0.2},
        {"10 ms is kept as written", {1, 2}, {0, 1, 1}, 0.03},
        {"coprime delays", {3, 5}, {0, 0, 0, 1, 1, 1, 1, 1}, 0.08},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Bytes file = gif_fixtures::encode(withDelays(c.delays));
        const auto image = ZLVGifImage::gifImageWithData(file, "scan");
        ASSERT_TRUE(image);
        // This also holds for the single-frame case, which is still expected to be an animation,
        // with one entry.
        EXPECT_TRUE(image->isAnimated());
        EXPECT_EQ(frameIndexes(*image), c.frames);
        EXPECT_DOUBLE_EQ(image->duration(), c.duration);
        EXPECT_EQ(image->size(), (ZLVSize{4, 4}));
    }
}

TEST(ZLVGifImageTest, AFrameThatCannotBeDecodedEndsTheAnimationWithTheFramesBeforeIt) {
    using gif_fixtures::kOnePixel;
    const struct {
        const char* name;
        Bytes damaged;
    } cases[] = {
        {"the end code before the frame's pixel", gif_fixtures::kEndBeforeThePixel},
        {"a code named before any literal", gif_fixtures::kCodeBeforeALiteral},
        {"sub-blocks that end before the pixel", gif_fixtures::kNoCodes},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Checks the fixture first: if giflib could read this frame, the expectations below would
        // say nothing about undecodable data.
        ASSERT_FALSE(gif_fixtures::readWithGiflib(gif_fixtures::handMade({{10, c.damaged}})).ok)
            << "giflib cannot decode the frame either";
        const Bytes file =
            gif_fixtures::handMade({{10, kOnePixel}, {20, kOnePixel}, {50, c.damaged}, {20, kOnePixel}});
        // Reading stops at the damaged third frame. Its delay of 50 and the intact frame after it
        // are both dropped, so only 100 and 200 ms remain, giving three steps of 100 ms.
        EXPECT_EQ(ZLVGifImage::frameDelaysMilliseconds(file), (std::vector<int>{100, 200}));
        const auto image = ZLVGifImage::gifImageWithData(file);
        ASSERT_TRUE(image);
        EXPECT_EQ(frameIndexes(*image), (std::vector<int>{0, 1, 1}));
        EXPECT_DOUBLE_EQ(image->duration(), 0.3);
        // Entry 1 is the second decoded frame. No name was passed here, so the frame's name starts
        // with "gif", followed by its index.
        EXPECT_EQ(image->images()[1]->name(), "gif 1");

        // With the damage in the first frame nothing comes before it, and the result is no image
        // rather than an empty animation.
        EXPECT_FALSE(ZLVGifImage::gifImageWithData(gif_fixtures::handMade({{10, c.damaged}})));
    }
}

TEST(ZLVGifImageTest, DamagedAndForeignDataGiveNoneOrTheFramesBeforeTheDamage) {
    const Bytes whole = gif_fixtures::encode(withDelays({10, 20, 30}));
    // Cut inside the last image: the two before it stay.
    const Bytes cut(whole.begin(), whole.end() - 6);
    EXPECT_EQ(ZLVGifImage::frameDelaysMilliseconds(cut), (std::vector<int>{100, 200}));
    // The GIF signature takes 6 bytes and the screen descriptor 7 more, so these lengths are no
    // data, a cut signature and a descriptor one byte short.
    for (size_t length : {size_t{0}, size_t{5}, size_t{12}}) {
        SCOPED_TRACE(length);
        EXPECT_FALSE(ZLVGifImage::gifImageWithData(std::span(whole.data(), length)));
    }
    const Bytes png = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    EXPECT_FALSE(ZLVGifImage::gifImageWithData(png));
    // A header and screen without any image.
    EXPECT_FALSE(ZLVGifImage::gifImageWithData(gif_fixtures::handMade({})));
}

TEST(ZLVGifImageTest, EveryCutOfAFileIsReadWithinItsBytes) {
    // The extension, the comment and the local colour table add more kinds of block, so that the
    // cuts also fall inside those.
    FileSpec spec = withDelays({10, 20, 10});
    spec.loopExtension = true;
    spec.comment = true;
    spec.frames[1].localColorTable = true;
    const Bytes whole = gif_fixtures::encode(spec);
    size_t decodableBefore = 0;
    for (size_t length = 0; length <= whole.size(); ++length) {
        // A copy of exactly `length` bytes, so that the sanitizers see any read past it.
        const Bytes cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        const size_t decodable = ZLVGifImage::frameDelaysMilliseconds(cut).size();
        // A longer prefix may never yield fewer frames than a shorter one. The loop includes the
        // full length, so the count must end at all three frames.
        EXPECT_GE(decodable, decodableBefore) << length;
        decodableBefore = decodable;
    }
    EXPECT_EQ(decodableBefore, 3u);
}

// 65535 is the largest delay the format's two-byte field can hold. The shared step is 10 ms, so
// the frames would need 1 and 65,535 entries. The test shows that this total is refused, not where
// the limit lies.
TEST(ZLVGifImageTest, TinyCommonDivisorsOfLongDelaysAreRefused) {
    // 10 ms and 655.35 s: 65,536 entries of 10 ms.
    EXPECT_FALSE(ZLVGifImage::gifImageWithData(gif_fixtures::encode(withDelays({1, 65535}))));
}

TEST(ZLVGifImageTest, FrameCountsAndDelaysAgreeWithGiflib) {
    FileSpec wide = withDelays({4, 8, 0, 15});
    wide.width = 120;
    wide.height = 90;
    for (auto& frame : wide.frames) {
        frame.width = 120;
        frame.height = 90;
        frame.noisy = true;
    }
    wide.frames[1].localColorTable = true;
    // Replaces the whole spec, so it has to follow the loop, which would otherwise overwrite the
    // smaller frame's size with 120 by 90. The delay stays 0.
    wide.frames[2] = FrameSpec{0, 50, 40, 30, 20, true, true};
    wide.loopExtension = true;
    wide.comment = true;
    struct Case {
        const char* name;
        Bytes file;
    };
    const Case cases[] = {
        {"100, 200, 100 ms", gif_fixtures::encode(withDelays({10, 20, 10}))},
        {"zero delays", gif_fixtures::encode(withDelays({0, 0, 0}))},
        {"mixed control blocks", gif_fixtures::encode(withDelays({std::nullopt, 5, std::nullopt}))},
        {"noisy frames, tables, extensions, a sub-rectangle", gif_fixtures::encode(wide)},
        {"hand-made", gif_fixtures::handMade({{10, gif_fixtures::kOnePixel}, {30, gif_fixtures::kOnePixel}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto oracle = gif_fixtures::readWithGiflib(c.file);
        ASSERT_TRUE(oracle.ok);
        const auto source = ZLVImageSource::withData(c.file);
        ASSERT_TRUE(source);
        // Equal counts must be certain before the loop uses one index for both lists.
        ASSERT_EQ(source->frames().size(), oracle.delaysCentiseconds.size());
        for (size_t i = 0; i < source->frames().size(); ++i) {
            const auto& frame = source->frames()[i];
            // A frame without a delay compares as -1, which keeps it distinct from a written 0. In
            // the mixed case that applies to the first and third frames.
            EXPECT_EQ(frame.delayCentiseconds ? *frame.delayCentiseconds : -1, oracle.delaysCentiseconds[i])
                << i;
        }
    }
    // Every frame is the whole screen, the sub-rectangle drawn into it.
    const auto source = ZLVImageSource::withData(gif_fixtures::encode(wide));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->pixelWidth(), 120u);
    EXPECT_EQ(source->frames()[2].image->pixelWidth(), 120u);
    EXPECT_EQ(source->frames()[2].image->pixelHeight(), 90u);
}

TEST(ZLVGifImageTest, NamedAnimationsComeFromTheViewAssets) {
    TempFolder folder;
    std::filesystem::create_directories(folder.file("ar-assets"));
    const Bytes file = gif_fixtures::encode(withDelays({10, 20, 10}));
    // The stream is a temporary, destroyed at the end of this statement, so the file is flushed
    // and closed before it is read below. Binary mode keeps the bytes from being translated as
    // text.
    std::ofstream(folder.file("ar-assets/scanning.gif"), std::ios::binary)
        .write(reinterpret_cast<const char*>(file.data()), static_cast<std::streamsize>(file.size()));
    ZLVViewAssets::setBundlePath(folder.path());
    const auto image = ZLVGifImage::gifImage("scanning");
    ASSERT_TRUE(image);
    // Three frames of 100, 200 and 100 ms give 1 + 2 + 1 entries.
    EXPECT_EQ(image->images().size(), 4u);
    EXPECT_FALSE(ZLVGifImage::gifImage("missing"));
    // Joined to the assets folder, this name would lead to the file just written, so the refusal
    // comes from the name and not from a missing file.
    EXPECT_FALSE(ZLVGifImage::gifImage("../ar-assets/scanning"));
    // The path is static state and would otherwise still point later tests at this test's
    // temporary folder.
    ZLVViewAssets::setBundlePath(std::nullopt);
}

} // namespace
