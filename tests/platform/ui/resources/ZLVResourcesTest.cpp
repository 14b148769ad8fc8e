// Fonts, images and scenes by name: the registry registers the resources' three fonts (and only
// those), once each, and records every request in order; images are decoded to the pixels that readers
// independent of ours give for the same files (a reading of the PNG format with Python's zlib and struct
// for the shipped images, ImageMagick for the other PNG kinds, JPEG and GIF, its frames coalesced), files
// that announce more than the limits are refused before decoding, and damaged files give no image;
// names are file names in their folder; scenes come from the factories registered under their
// storyboard's name and identifier.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <zlib.h>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/resources/ZLVFontRegistry.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/resources/ZLVImageSource.h"
#include "platform/ui/resources/ZLVStoryboard.h"
#include "support/LogCapture.h"
#include "support/PngHeader.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

// Copies by the string's length, not up to a zero byte, so binary text such as a generated PNG
// keeps its zeros.
Bytes bytesOf(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// A file that cannot be opened gives an empty vector and no failure here; the caller notices when
// the bytes do not decode or compare.
Bytes readBytes(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return Bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// The stream is closed when it leaves scope, so the bytes are on file before the caller reads the
// path again. A file already there is replaced.
void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What a command prints; the test fails when it does not exit with 0.
Bytes output(const std::string& command) {
    Bytes out;
    // The pipe carries standard output alone; a command whose error messages should be read as
    // well has to redirect them itself.
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    uint8_t buffer[65536];
    size_t count = 0;
    // A read may return less than the buffer, so exactly `count` bytes are appended. Zero means
    // the end of the output, and raw pixels with zero bytes in them pass through whole.
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) {
        out.insert(out.end(), buffer, buffer + count);
    }
    // pclose waits for the command and returns its wait status, which is 0 only after a normal
    // exit with code 0. The expectation does not stop the test, so what was printed is still
    // returned.
    EXPECT_EQ(pclose(pipe), 0) << command;
    return out;
}

// ImageMagick's convert: arguments ending in the file to write.
void convert(const std::string& arguments) {
    // The order of the redirections matters: standard error is first pointed at the pipe, then
    // standard output alone is dropped. Turned round, both would go to /dev/null. The bytes read
    // are not used; only the exit status counts here.
    output("convert " + arguments + " 2>&1 >/dev/null");
}

// ZELVOR_SOURCE_DIR is a string literal given by the build, joined to the rest at compile time, so
// the tests do not depend on the directory they are started from.
const std::string kShippedImages = ZELVOR_SOURCE_DIR "/resources/images";
const std::string kPngReader = ZELVOR_SOURCE_DIR "/tests/platform/ui/resources/png_rgba.py";

// The greatest difference between two samples at the same place; the sizes must agree.
int greatestDifference(std::span<const uint8_t> ours, const Bytes& theirs) {
    // Differing sizes fail the test but do not end it, which is why the loop stops at the shorter
    // of the two.
    EXPECT_EQ(ours.size(), theirs.size());
    int greatest = 0;
    for (size_t i = 0; i < std::min(ours.size(), theirs.size()); ++i) {
        // The samples are widened to int before subtracting, so the difference may be negative: 3
        // against 250 gives -247 and counts as 247.
        greatest = std::max(greatest, std::abs(int{ours[i]} - int{theirs[i]}));
    }
    return greatest;
}

// The pixels with every fully transparent one as 0, 0, 0, 0: what a transparent pixel's colour is, is
// each reader's own.
Bytes visible(std::span<const uint8_t> rgba) {
    Bytes out(rgba.begin(), rgba.end());
    // Steps over whole RGBA pixels; the bound keeps the alpha read inside the data. Pixels with
    // any alpha above 0 keep their colour, so half transparent ones are still compared in full.
    for (size_t at = 0; at + 3 < out.size(); at += 4) {
        if (out[at + 3] == 0) {
            out[at] = out[at + 1] = out[at + 2] = 0;
        }
    }
    return out;
}

// PNG stores its numbers with the highest byte first: 00 00 01 2C is 300. Each byte is widened to
// unsigned before its shift, as a high byte of 0x80 or more moved up by 24 would not fit a signed
// int. The caller must make sure that four bytes follow `at`.
uint32_t bigEndian32(const Bytes& bytes, size_t at) {
    return (uint32_t{bytes[at]} << 24) | (uint32_t{bytes[at + 1]} << 16) | (uint32_t{bytes[at + 2]} << 8) |
           bytes[at + 3];
}

// The PNG with another size in its header chunk, and that chunk's CRC made again.
Bytes withPngSize(Bytes png, uint32_t width, uint32_t height) {
    // The width starts at offset 16, after the 8-byte signature and the chunk's 4-byte length and
    // 4-byte type; the height follows at 20. The shifts run 24, 16, 8, 0, so 4097 is written as 00
    // 00 10 01. `png` is a copy, and the caller's bytes stay as they are.
    for (int i = 0; i < 4; ++i) {
        png[16 + static_cast<size_t>(i)] = static_cast<uint8_t>(width >> (24 - 8 * i));
        png[20 + static_cast<size_t>(i)] = static_cast<uint8_t>(height >> (24 - 8 * i));
    }
    // A chunk's CRC covers its type and data but not its length: 4 + 13 = 17 bytes from offset 12,
    // which puts the CRC itself at 29. With the old CRC a reader could refuse the file for its
    // checksum, and the tests of the size would prove nothing.
    const uint32_t crc = static_cast<uint32_t>(crc32(0, png.data() + 12, 17));
    for (int i = 0; i < 4; ++i) {
        png[29 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    }
    return png;
}

// The offset of a JPEG's first start-of-frame marker (FF C0 or FF C2).
size_t startOfFrame(const Bytes& jpeg) {
    // Starts after the two bytes that open every JPEG and looks at each byte pair in turn, without
    // walking the segments. Files from ImageMagick's convert are what it is used on.
    for (size_t at = 2; at + 1 < jpeg.size(); ++at) {
        if (jpeg[at] == 0xFF && (jpeg[at + 1] == 0xC0 || jpeg[at + 1] == 0xC2)) {
            return at;
        }
    }
    ADD_FAILURE() << "no start of frame";
    // The failure is already recorded; 0 only lets the caller go on.
    return 0;
}

Bytes withJpegSize(Bytes jpeg, uint16_t width, uint16_t height) {
    const size_t at = startOfFrame(jpeg);
    // After the 2-byte marker come a 2-byte length and 1 byte of precision, so the height is at +5
    // and the width at +7, height first. Both have the high byte first: 60000 is EA 60. The header
    // has no checksum to renew.
    jpeg[at + 5] = static_cast<uint8_t>(height >> 8);
    jpeg[at + 6] = static_cast<uint8_t>(height);
    jpeg[at + 7] = static_cast<uint8_t>(width >> 8);
    jpeg[at + 8] = static_cast<uint8_t>(width);
    return jpeg;
}

// A GIF of `frames` images of 1 × 1 pixel on a screen of width × height, written byte by byte.
Bytes onePixelGif(uint16_t width, uint16_t height, size_t frames) {
    // Unlike PNG and JPEG, GIF writes the low byte of a number first: a width of 4096 becomes 00
    // 10. The screen's size is independent of the images on it, so a file of a few dozen bytes can
    // announce a huge screen.
    Bytes out = {'G',
                 'I',
                 'F',
                 '8',
                 '9',
                 'a',
                 static_cast<uint8_t>(width),
                 static_cast<uint8_t>(width >> 8),
                 static_cast<uint8_t>(height),
                 static_cast<uint8_t>(height >> 8),
                 0x80,
                 0,
                 0,
                 0,
                 0,
                 0,
                 255,
                 255,
                 255};
    // Each frame adds the same 15 bytes. With `frames` 0 the file is a header followed directly by
    // its end, a GIF without any image.
    for (size_t i = 0; i < frames; ++i) {
        // An image descriptor, then clear, 0, end in codes of 3 bits.
        out.insert(out.end(), {0x2C, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0x02, 0x02, 0x44, 0x01, 0x00});
    }
    // The trailer byte, which ends a GIF.
    out.push_back(0x3B);
    return out;
}

TEST(ResourcesTest, TheRegistryRegistersTheResourcesFontsOnceEachAndRecordsEveryRequest) {
    ZLVFontRegistry registry;
    EXPECT_EQ(registry.availableFonts(),
              (std::vector<std::string>{"Quicksand-Regular", "Quicksand-Bold", "Quicksand-Medium"}));
    // Quicksand-Bold is asked for twice. Both requests succeed, but the registered names list it
    // once, at its first place, while the list of requests keeps both.
    for (const char* name : {"Quicksand-Bold", "Quicksand-Regular", "Quicksand-Medium", "Quicksand-Bold"}) {
        EXPECT_TRUE(registry.registerFontNamed(name)) << name;
    }
    // An unknown font is refused and still recorded as a request, as the last entry below shows.
    EXPECT_FALSE(registry.registerFontNamed("Comic-Sans"));
    EXPECT_EQ(registry.registeredNames(),
              (std::vector<std::string>{"Quicksand-Bold", "Quicksand-Regular", "Quicksand-Medium"}));
    EXPECT_EQ(registry.registrationRequests(),
              (std::vector<std::string>{"Quicksand-Bold", "Quicksand-Regular", "Quicksand-Medium",
                                        "Quicksand-Bold", "Comic-Sans"}));
    registry.reset();
    EXPECT_FALSE(registry.isRegistered("Quicksand-Bold"));

    // A named font exists once registered with the process's registry; system fonts always do.
    ZLVFontRegistry::shared().reset();
    EXPECT_EQ(ZLVFont::fontWithName("Quicksand-Medium", 16), std::nullopt);
    ZLVFontRegistry::shared().registerFontNamed("Quicksand-Medium");
    EXPECT_EQ(ZLVFont::fontWithName("Quicksand-Medium", 16), (ZLVFont{"Quicksand-Medium", 16}));
    // System names resolve although the shared registry holds only Quicksand-Medium at this point.
    EXPECT_EQ(ZLVFont::fontWithName("System-Bold", 20), ZLVFont::boldSystemFontOfSize(20));
    EXPECT_EQ(ZLVFont::systemFontOfSize(14, ZLVFont::Weight::semibold).name, "System-Semibold");
    EXPECT_EQ(ZLVFont::fontWithName("Quicksand-Medium", 16)->fontWithSize(11).description(),
              "Quicksand-Medium 11");
    ZLVFontRegistry::shared().reset();
}

TEST(ResourcesTest, ShippedImagesDecodeToThePixelsOfAReadingOfThePngFormat) {
    size_t compared = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kShippedImages)) {
        if (entry.path().extension() != ".png") {
            continue;
        }
        SCOPED_TRACE(entry.path().filename().string());
        const auto image = ZLVImage::imageWithContentsOfFile(entry.path().string());
        // An assertion inside the loop ends the whole test, as the lines below dereference the
        // image.
        ASSERT_TRUE(image);
        const Bytes pixels = output("/usr/bin/python3 " + kPngReader + " '" + entry.path().string() + "'");
        // The size is checked against the file's own header bytes, so it does not depend on either
        // decoder.
        EXPECT_EQ(image->pixelWidth(), bigEndian32(readBytes(entry.path().string()), 16));
        EXPECT_EQ(image->pixelHeight(), bigEndian32(readBytes(entry.path().string()), 20));
        // No tolerance, and `visible` is not applied: even the colours under fully transparent
        // pixels must be the same.
        EXPECT_EQ(greatestDifference(image->pixels(), pixels), 0);
        ++compared;
    }
    // Without this the test would pass with nothing compared, for example if the folder held no
    // PNG files.
    EXPECT_GT(compared, 40u);
}

TEST(ResourcesTest, EveryKindOfFileDecodesToThePixelsImageMagickGives) {
    TempFolder folder;
    const std::string source = kShippedImages + "/js-analogue-handle.png";
    struct Case {
        const char* name;
        std::string make; // convert's arguments between the source and the file written
        std::string file;
        std::string read; // convert's options before the file read back
        int tolerance;    // greatest difference of a sample
        ZLVImage::Format format;
    };
    // A prefix such as PNG8: makes ImageMagick write that kind of PNG whatever it would choose
    // itself. The JPEG rows name the DCT method for reading back, since methods round differently
    // and a tolerance of 0 leaves no room for that. CMYK also needs a conversion to RGB, so
    // differences up to 2 pass there.
    const Case cases[] = {
        {"palette PNG with transparency", "-colors 12", "PNG8:" + folder.file("palette.png"), "", 0,
         ZLVImage::Format::png},
        {"grey PNG", "-colorspace Gray -alpha off", folder.file("grey.png"), "", 0, ZLVImage::Format::png},
        {"RGB PNG without alpha", "-background '#336699' -flatten -alpha off",
         "PNG24:" + folder.file("rgb.png"), "", 0, ZLVImage::Format::png},
        {"interlaced PNG", "-interlace PNG", folder.file("interlaced.png"), "", 0, ZLVImage::Format::png},
        // 16 bits a sample: the high byte is kept, where ImageMagick rounds.
        {"16-bit PNG", "-depth 16", "PNG64:" + folder.file("deep.png"), "", 1, ZLVImage::Format::png},
        {"baseline JPEG", "-background white -flatten -quality 85", folder.file("baseline.jpg"),
         "-define jpeg:dct-method=islow", 0, ZLVImage::Format::jpeg},
        {"progressive JPEG", "-background white -flatten -interlace JPEG", folder.file("progressive.jpg"),
         "-define jpeg:dct-method=islow", 0, ZLVImage::Format::jpeg},
        {"grey JPEG", "-background white -flatten -colorspace Gray", folder.file("grey.jpg"),
         "-define jpeg:dct-method=islow", 0, ZLVImage::Format::jpeg},
        {"CMYK JPEG", "-background white -flatten -colorspace CMYK", folder.file("cmyk.jpg"),
         "-define jpeg:dct-method=islow -colorspace sRGB", 2, ZLVImage::Format::jpeg},
        {"GIF", "", folder.file("still.gif"), "", 0, ZLVImage::Format::gif},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // `make` is left unquoted so that the shell splits it into separate options; the two file
        // names are quoted.
        convert("'" + source + "' " + c.make + " '" + c.file + "'");
        // Takes off the format prefix, which is for convert alone: in PNG8:/x/palette.png the
        // colon is at 4 and the path starts at 5. Without a colon the whole string is the path.
        const std::string path =
            c.file.substr(c.file.find(':') == std::string::npos ? 0 : c.file.find(':') + 1);
        const auto image = ZLVImage::imageWithData(readBytes(path));
        ASSERT_TRUE(image);
        EXPECT_EQ(image->format(), c.format);
        // Raw RGBA at 8 bits has no header and always four bytes a pixel, so grey and RGB files
        // can be compared with our pixels directly too.
        const Bytes pixels = output("convert " + c.read + " '" + path + "' -depth 8 rgba:-");
        EXPECT_LE(greatestDifference(image->pixels(), pixels), c.tolerance);
    }
}

TEST(ResourcesTest, ImagesAreSizedInPointsAndDamagedFilesGiveNone) {
    TempFolder folder;
    convert("-size 115x300 xc:red '" + folder.file("tall.gif") + "'");
    convert("-size 640x480 xc:blue -quality 70 '" + folder.file("wide.jpg") + "'");
    struct Case {
        const char* name;
        Bytes bytes;
        ZLVImage::Format format;
        ZLVSize pixels;
    };
    const std::vector<Case> cases = {
        {"png", bytesOf(pngHeader(48, 27)), ZLVImage::Format::png, {48, 27}},
        {"gif", readBytes(folder.file("tall.gif")), ZLVImage::Format::gif, {115, 300}},
        {"jpeg", readBytes(folder.file("wide.jpg")), ZLVImage::Format::jpeg, {640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = ZLVImage::imageWithData(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->format(), c.format);
        EXPECT_EQ(image->pixelSize(), c.pixels);
        // Four bytes a pixel whatever the format: 48 x 27 gives 5184 bytes.
        EXPECT_EQ(image->pixels().size(), static_cast<size_t>(c.pixels.width * c.pixels.height * 4));
    }
    // The second argument is the scale: 72 x 36 pixels at 3 are 24 x 12 points, and the pixel
    // width stays 72.
    const auto retina = ZLVImage::imageWithData(bytesOf(pngHeader(72, 36)), 3);
    ASSERT_TRUE(retina);
    EXPECT_EQ(retina->size(), (ZLVSize{24, 12})) << "points are pixels over the scale";
    EXPECT_EQ(retina->pixelWidth(), 72u);

    const Bytes png = bytesOf(pngHeader(4, 4));
    const Bytes jpeg = readBytes(folder.file("wide.jpg"));
    Bytes wrongChunk = png;
    // Offset 12 holds the first letter of the first chunk's type, so the chunk is no longer an
    // IHDR.
    wrongChunk[12] = 'X';
    Bytes damagedData = png;
    damagedData[png.size() - 16] ^= 0x55; // inside the pixel data: its CRC no longer holds
    // Twenty bytes end right after the width; the height is missing.
    const Bytes cutPng(png.begin(), png.begin() + 20);
    const Bytes cutPixels(png.begin(), png.end() - 20);
    // Keeps the marker, the length, the precision and the first of the height's two bytes, so the
    // cut falls in the middle of a number.
    const Bytes cutJpeg(jpeg.begin(), jpeg.begin() + static_cast<std::ptrdiff_t>(startOfFrame(jpeg) + 6));
    Bytes overlong = jpeg;
    // Offset 4 is the high byte of that length. With 0xFF there it is at least 65280, while only
    // 200 bytes remain.
    overlong[4] = 0xFF; // the first segment's length past the end
    overlong.resize(200);
    // Each entry breaks one of the formats at a different stage. The two PNG sizes are set with a
    // renewed CRC, so the size is what has to be refused.
    const std::vector<std::pair<const char*, Bytes>> refused = {
        {"empty", {}},
        {"text", bytesOf("hello world!")},
        {"png cut in its header", cutPng},
        {"png without IHDR first", wrongChunk},
        {"png whose pixel data is damaged", damagedData},
        {"png cut in its pixel data", cutPixels},
        {"png of no width", withPngSize(png, 0, 10)},
        {"png wider than the format allows", withPngSize(png, 0x80000000u, 10)},
        {"gif87 cut short", {'G', 'I', 'F', '8', '7', 'a', 1}},
        {"gif without any image", onePixelGif(1, 1, 0)},
        {"jpeg cut in its frame header", cutJpeg},
        {"jpeg segment longer than the data", overlong},
        {"jpeg ending before a frame", {0xFF, 0xD8, 0xFF, 0xD9}},
    };
    for (const auto& [name, bytes] : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ZLVImage::imageWithData(bytes), nullptr);
    }

    // The null in the middle is dropped instead of spoiling the animation: two of the three
    // entries remain.
    const auto frames =
        ZLVImage::animatedImageWithImages({ZLVImage::imageWithData(onePixelGif(10, 10, 1)), nullptr,
                                           ZLVImage::imageWithData(onePixelGif(10, 10, 1))},
                                          0.4);
    ASSERT_TRUE(frames);
    EXPECT_TRUE(frames->isAnimated());
    EXPECT_EQ(frames->images().size(), 2u);
    EXPECT_EQ(frames->duration(), 0.4);
    // One frame of 10 x 10 pixels at four bytes each is 400.
    EXPECT_EQ(frames->pixels().size(), 400u) << "it shows its first frame";
    EXPECT_EQ(ZLVImage::animatedImageWithImages({}, 1), nullptr);
}

TEST(ResourcesTest, FilesAnnouncingMoreThanTheLimitsAreRefusedBeforeDecoding) {
    TempFolder folder;
    convert("-size 8x8 xc:green '" + folder.file("small.jpg") + "'");
    const Bytes jpeg = readBytes(folder.file("small.jpg"));
    const Bytes png = bytesOf(pngHeader(4, 4));
    struct Case {
        const char* name;
        Bytes bytes;
        // Part of the message expected in the log. It tells a refusal for the size from one for
        // the frames, which the empty result alone could not.
        const char* warning;
    };
    // Each small file announces far more than it holds; within the limits the same files would decode.
    const Case cases[] = {
        {"png of 100000 x 100000", withPngSize(png, 100000, 100000), "larger than"},
        {"png of 4097 x 4096", withPngSize(png, 4097, 4096), "larger than"},
        {"jpeg of 60000 x 60000", withJpegSize(jpeg, 60000, 60000), "larger than"},
        {"gif screen of 65535 x 65535", onePixelGif(65535, 65535, 1), "larger than"},
        {"gif of 1001 frames", onePixelGif(1, 1, ZLVImageSource::kMaximumFrames + 1), "is refused"},
        {"gif whose frames together pass the pixels", onePixelGif(4096, 4096, 5), "is refused"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Made inside the loop, so every case is judged by a capture of its own.
        LogCapture log;
        EXPECT_EQ(ZLVImageSource::withData(c.bytes), std::nullopt);
        EXPECT_TRUE(log.contains(c.warning));
    }
    EXPECT_TRUE(ZLVImageSource::withData(withPngSize(png, 4096, 4096)) == std::nullopt)
        << "the size is allowed, but the data holds 4 x 4 pixels";
    // Exactly the maximum number of frames still decodes; the case above with one more does not.
    EXPECT_EQ(ZLVImageSource::withData(onePixelGif(1, 1, ZLVImageSource::kMaximumFrames))->frames().size(),
              ZLVImageSource::kMaximumFrames);
}

TEST(ResourcesTest, AGifsFramesAreTheScreensImageMagickCoalescesWithTheirDelaysAndDisposal) {
    TempFolder folder;
    const std::string a = kShippedImages + "/caret-up.png";
    const std::string b = kShippedImages + "/close-button.png";
    const std::string c = kShippedImages + "/current-level.png";
    // Frames smaller than the screen, placed at offsets, over each disposal method.
    const std::string file = folder.file("animation.gif");
    // The transparent canvas at the start is removed by the closing -delete 0, which leaves four
    // frames. The parentheses limit each -resize and -repage to the image inside them; without
    // them the earlier frames would be changed as well. -repage sets the 40 x 40 screen and the
    // frame's offset on it.
    convert("-size 40x40 xc:none -dispose None -delay 10 '" + a + "' -resize 20x20 -repage 40x40+3+5 " +
            "-dispose Background -delay 20 \\( '" + b + "' -resize 24x24 -repage 40x40+10+8 \\) " +
            "-dispose Previous -delay 0 \\( '" + c + "' -resize 16x16 -repage 40x40+20+20 \\) " +
            "-dispose None -delay 7 \\( '" + a + "' -resize 12x12 -repage 40x40+0+28 \\) " + "-delete 0 '" +
            file + "'");
    const auto source = ZLVImageSource::withData(readBytes(file));
    ASSERT_TRUE(source);
    EXPECT_EQ(source->pixelWidth(), 40u);
    // Coalescing turns each partial frame into the full screen as seen at that moment, disposal of
    // the frames before it included, which is what our frames must hold.
    const Bytes coalesced = output("convert '" + file + "' -coalesce -depth 8 rgba:-");
    const size_t frameBytes = 40 * 40 * 4;
    // Must hold before the loop, which cuts `coalesced` into pieces of 6400 bytes by the frame's
    // index.
    ASSERT_EQ(coalesced.size(), source->frames().size() * frameBytes);
    // Prints one line a frame, the delay and then the disposal, such as "10 None", in the order of
    // the frames; the loop reads one pair each time round.
    const Bytes identify = output("identify -format '%T %D\\n' '" + file + "'");
    std::istringstream lines(std::string(identify.begin(), identify.end()));
    for (size_t i = 0; i < source->frames().size(); ++i) {
        SCOPED_TRACE(i);
        const auto& frame = source->frames()[i];
        const std::span<const uint8_t> theirs(coalesced.data() + i * frameBytes, frameBytes);
        // Both sides go through `visible`, as the two readers may leave different colours under
        // transparent pixels.
        EXPECT_EQ(greatestDifference(visible(frame.image->pixels()), visible(theirs)), 0);
        // If identify prints too few lines, -1 remains and becomes 65535 below, which matches none
        // of the delays set here.
        int delay = -1;
        std::string disposal;
        lines >> delay >> disposal;
        // The delay must be present in our frame even where it is 0, as for the third one: an
        // empty optional would not be equal.
        EXPECT_EQ(frame.delayCentiseconds, std::optional<uint16_t>(static_cast<uint16_t>(delay)));
        const char* ours = frame.disposal == ZLVImageSource::Disposal::none         ? "None"
                           : frame.disposal == ZLVImageSource::Disposal::background ? "Background"
                           : frame.disposal == ZLVImageSource::Disposal::previous   ? "Previous"
                                                                                    : "Undefined";
        EXPECT_EQ(disposal, ours);
    }
}

TEST(ResourcesTest, AnImageByNameIsAFileOfItsFolderWithTheFirstKnownExtension) {
    TempFolder folder;
    const std::filesystem::path root = folder.path();
    // Two files share the name without extension, with different formats, so the format found
    // tells which extension was tried first.
    writeBytes(root / "close-button.png", bytesOf(pngHeader(48, 48)));
    writeBytes(root / "close-button.gif", onePixelGif(1, 1, 1));
    convert("-size 16x8 xc:white '" + (root / "caret-up.jpeg").string() + "'");
    writeBytes(root / "broken.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    std::filesystem::create_directory(root / "inner");
    // The image exists, so when "inner/hidden" gives nothing below, the reason is the separator in
    // the name and not a missing file.
    writeBytes(root / "inner" / "hidden.png", bytesOf(pngHeader(2, 2)));

    const auto close = ZLVImage::imageNamed("close-button", root.string());
    ASSERT_TRUE(close);
    EXPECT_EQ(close->format(), ZLVImage::Format::png) << "png before gif";
    EXPECT_EQ(close->name(), "close-button");
    EXPECT_EQ(close->description(), "close-button");
    EXPECT_EQ(ZLVImage::imageNamed("caret-up", root.string())->size(), (ZLVSize{16, 8}));
    // A name with its extension picks that file, past the PNG that the bare name finds.
    EXPECT_EQ(ZLVImage::imageNamed("close-button.gif", root.string())->format(), ZLVImage::Format::gif);
    EXPECT_EQ(ZLVImage::imageNamed("missing", root.string()), nullptr);
    for (const char* name : {"inner/hidden", "../close-button", "..", "."}) {
        EXPECT_EQ(ZLVImage::imageNamed(name, root.string()), nullptr) << name;
    }
    LogCapture log;
    // Here the file is found but does not decode: the result is null, as for a missing name, and
    // the log tells the reason.
    EXPECT_EQ(ZLVImage::imageNamed("broken", root.string()), nullptr);
    EXPECT_TRUE(log.contains("is no PNG, JPEG or GIF image"));
    // An image made from a size alone has no name, so its size describes it.
    EXPECT_EQ(ZLVImage(ZLVSize{3, 4}).description(), "3x4");
}

class SceneController : public ZLVViewController {
public:
    // In the initializer the outer `scene` is the member and the inner one the parameter, which
    // hides it.
    explicit SceneController(std::string scene) : scene(std::move(scene)) {}
    std::string scene;
};

TEST(ResourcesTest, ScenesComeFromTheFactoriesRegisteredUnderTheirStoryboardAndIdentifier) {
    // A storyboard exists only while scenes are registered under its name, so this must run before
    // the registration below.
    EXPECT_EQ(ZLVStoryboard::storyboardWithName("MapWidget"), nullptr);
    int made = 0;
    // The factory holds a reference to `made`, a local of this test, so it must be removed before
    // the test ends; removeScenes does that further down.
    ZLVStoryboard::registerScene("MapWidget", "ZLVSearchViewController", [&] {
        ++made;
        return std::make_shared<SceneController>("search");
    });
    const auto storyboard = ZLVStoryboard::storyboardWithName("MapWidget");
    ASSERT_TRUE(storyboard);
    EXPECT_EQ(storyboard->sceneIdentifiers(), (std::vector<std::string>{"ZLVSearchViewController"}));
    const auto first = storyboard->instantiateViewControllerWithIdentifier("ZLVSearchViewController");
    const auto second = storyboard->instantiateViewControllerWithIdentifier("ZLVSearchViewController");
    ASSERT_TRUE(first);
    EXPECT_NE(first, second) << "a new controller each time";
    // The static cast is valid because the factory above makes nothing but SceneControllers.
    EXPECT_EQ(std::static_pointer_cast<SceneController>(first)->scene, "search");
    // Registering and listing the scenes run no factory: the count comes from the two
    // instantiations alone.
    EXPECT_EQ(made, 2);

    LogCapture log;
    EXPECT_EQ(storyboard->instantiateViewControllerWithIdentifier("ZLVOther"), nullptr);
    EXPECT_TRUE(log.contains("Storyboard MapWidget has no scene ZLVOther"));
    ZLVStoryboard::removeScenes("MapWidget");
    EXPECT_EQ(ZLVStoryboard::storyboardWithName("MapWidget"), nullptr);
    // The storyboard object obtained earlier is still held, but it makes no controller once its
    // scenes have been removed.
    EXPECT_EQ(storyboard->instantiateViewControllerWithIdentifier("ZLVSearchViewController"), nullptr);
}

} // namespace
