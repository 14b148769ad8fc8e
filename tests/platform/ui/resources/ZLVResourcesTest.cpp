// Fonts, images and scenes by name: the registry registers the resources' three fonts (and only
// those), once each, and records every request in order; images are told by their signatures and
// sized from their headers, built here byte by byte as the PNG, GIF and JPEG formats lay them out, and
// damaged or false headers give no image; names are file names in their folder; scenes come from the
// factories registered under their storyboard's name and identifier.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/controllers/ZLVViewController.h"
#include "platform/ui/resources/ZLVFont.h"
#include "platform/ui/resources/ZLVFontRegistry.h"
#include "platform/ui/resources/ZLVImage.h"
#include "platform/ui/resources/ZLVStoryboard.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes pngHeader(uint32_t width, uint32_t height) {
    Bytes bytes = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    for (const uint32_t value : {width, height}) {
        for (int shift = 24; shift >= 0; shift -= 8) {
            bytes.push_back(static_cast<uint8_t>(value >> shift));
        }
    }
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0}); // depth, colour type, methods, CRC
    return bytes;
}

Bytes gifHeader(uint16_t width, uint16_t height) {
    return {'G',
            'I',
            'F',
            '8',
            '9',
            'a',
            static_cast<uint8_t>(width),
            static_cast<uint8_t>(width >> 8),
            static_cast<uint8_t>(height),
            static_cast<uint8_t>(height >> 8),
            0xF7,
            0,
            0};
}

// Start of image, a JFIF APP0 segment, then a baseline start of frame of three components.
Bytes jpegHeader(uint16_t width, uint16_t height) {
    Bytes bytes = {0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0};
    bytes.insert(bytes.end(), {0xFF, 0xC0, 0, 17, 8, static_cast<uint8_t>(height >> 8),
                               static_cast<uint8_t>(height), static_cast<uint8_t>(width >> 8),
                               static_cast<uint8_t>(width), 3, 1, 0x22, 0, 2, 0x11, 1, 3, 0x11, 1});
    return bytes;
}

void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
    std::ofstream file(path, std::ios::binary);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

TEST(ResourcesTest, TheRegistryRegistersTheResourcesFontsOnceEachAndRecordsEveryRequest) {
    ZLVFontRegistry registry;
    EXPECT_EQ(registry.availableFonts(),
              (std::vector<std::string>{"Quicksand-Regular", "Quicksand-Bold", "Quicksand-Medium"}));
    for (const char* name : {"Quicksand-Bold", "Quicksand-Regular", "Quicksand-Medium", "Quicksand-Bold"}) {
        EXPECT_TRUE(registry.registerFontNamed(name)) << name;
    }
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
    EXPECT_EQ(ZLVFont::fontWithName("System-Bold", 20), ZLVFont::boldSystemFontOfSize(20));
    EXPECT_EQ(ZLVFont::systemFontOfSize(14, ZLVFont::Weight::semibold).name, "System-Semibold");
    EXPECT_EQ(ZLVFont::fontWithName("Quicksand-Medium", 16)->fontWithSize(11).description(),
              "Quicksand-Medium 11");
    ZLVFontRegistry::shared().reset();
}

TEST(ResourcesTest, ImagesAreToldByTheirSignaturesAndSizedFromTheirHeaders) {
    struct Case {
        const char* name;
        Bytes bytes;
        ZLVImage::Format format;
        ZLVSize pixels;
    };
    const std::vector<Case> cases = {
        {"png", pngHeader(48, 27), ZLVImage::Format::png, {48, 27}},
        {"gif", gifHeader(115, 300), ZLVImage::Format::gif, {115, 300}},
        {"jpeg after a metadata segment", jpegHeader(640, 480), ZLVImage::Format::jpeg, {640, 480}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto image = ZLVImage::imageWithData(c.bytes);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->format(), c.format);
        EXPECT_EQ(image->pixelSize(), c.pixels);
    }
    const auto retina = ZLVImage::imageWithData(pngHeader(72, 36), 3);
    EXPECT_EQ(retina->size(), (ZLVSize{24, 12})) << "points are pixels over the scale";

    Bytes cut = jpegHeader(640, 480);
    cut.resize(cut.size() - 12);
    Bytes overlong = jpegHeader(640, 480);
    overlong[4] = 0xFF; // an APP0 length past the end
    Bytes noFrame = {0xFF, 0xD8, 0xFF, 0xD9};
    Bytes wrongChunk = pngHeader(1, 1);
    const Bytes square = pngHeader(4, 4);
    const Bytes cutPng(square.begin(), square.begin() + 20);
    wrongChunk[12] = 'X';
    const std::vector<std::pair<const char*, Bytes>> refused = {
        {"empty", {}},
        {"text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd', '!'}},
        {"png cut in its header", cutPng},
        {"png without IHDR first", wrongChunk},
        {"png of no width", pngHeader(0, 10)},
        {"png wider than the format allows", pngHeader(0x80000000u, 10)},
        {"gif87 cut short", {'G', 'I', 'F', '8', '7', 'a', 1}},
        {"jpeg cut in its frame header", cut},
        {"jpeg segment longer than the data", overlong},
        {"jpeg ending before a frame", noFrame},
    };
    for (const auto& [name, bytes] : refused) {
        SCOPED_TRACE(name);
        EXPECT_EQ(ZLVImage::imageWithData(bytes), nullptr);
    }

    const auto frames = ZLVImage::animatedImageWithImages(
        {ZLVImage::imageWithData(gifHeader(10, 10)), nullptr, ZLVImage::imageWithData(gifHeader(10, 10))},
        0.4);
    ASSERT_TRUE(frames);
    EXPECT_TRUE(frames->isAnimated());
    EXPECT_EQ(frames->images().size(), 2u);
    EXPECT_EQ(frames->duration(), 0.4);
    EXPECT_EQ(ZLVImage::animatedImageWithImages({}, 1), nullptr);
}

TEST(ResourcesTest, AnImageByNameIsAFileOfItsFolderWithTheFirstKnownExtension) {
    TempFolder folder;
    const std::filesystem::path root = folder.path();
    writeBytes(root / "close-button.png", pngHeader(48, 48));
    writeBytes(root / "close-button.gif", gifHeader(1, 1));
    writeBytes(root / "caret-up.jpeg", jpegHeader(16, 8));
    writeBytes(root / "broken.png", {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'});
    std::filesystem::create_directory(root / "inner");
    writeBytes(root / "inner" / "hidden.png", pngHeader(2, 2));

    const auto close = ZLVImage::imageNamed("close-button", root.string());
    ASSERT_TRUE(close);
    EXPECT_EQ(close->format(), ZLVImage::Format::png) << "png before gif";
    EXPECT_EQ(close->name(), "close-button");
    EXPECT_EQ(close->description(), "close-button");
    EXPECT_EQ(ZLVImage::imageNamed("caret-up", root.string())->size(), (ZLVSize{16, 8}));
    EXPECT_EQ(ZLVImage::imageNamed("close-button.gif", root.string())->format(), ZLVImage::Format::gif);
    EXPECT_EQ(ZLVImage::imageNamed("missing", root.string()), nullptr);
    for (const char* name : {"inner/hidden", "../close-button", "..", "."}) {
        EXPECT_EQ(ZLVImage::imageNamed(name, root.string()), nullptr) << name;
    }
    LogCapture log;
    EXPECT_EQ(ZLVImage::imageNamed("broken", root.string()), nullptr);
    EXPECT_TRUE(log.contains("is no PNG, JPEG or GIF image"));
    EXPECT_EQ(ZLVImage(ZLVSize{3, 4}).description(), "3x4");
}

class SceneController : public ZLVViewController {
public:
    explicit SceneController(std::string scene) : scene(std::move(scene)) {}
    std::string scene;
};

TEST(ResourcesTest, ScenesComeFromTheFactoriesRegisteredUnderTheirStoryboardAndIdentifier) {
    EXPECT_EQ(ZLVStoryboard::storyboardWithName("MapWidget"), nullptr);
    int made = 0;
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
    EXPECT_EQ(std::static_pointer_cast<SceneController>(first)->scene, "search");
    EXPECT_EQ(made, 2);

    LogCapture log;
    EXPECT_EQ(storyboard->instantiateViewControllerWithIdentifier("ZLVOther"), nullptr);
    EXPECT_TRUE(log.contains("Storyboard MapWidget has no scene ZLVOther"));
    ZLVStoryboard::removeScenes("MapWidget");
    EXPECT_EQ(ZLVStoryboard::storyboardWithName("MapWidget"), nullptr);
    EXPECT_EQ(storyboard->instantiateViewControllerWithIdentifier("ZLVSearchViewController"), nullptr);
}

} // namespace
