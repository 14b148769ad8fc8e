// The AR path configuration manager over files in a view-assets folder of the test's own (which root,
// which current configuration), its notifications, and the shipped file: it reads without a warning,
// every layer it writes builds, and every scene node it names exists.
#include "ar/view/ZLVARPathConfigurationManager.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "ar/view/ZLVARObjectConfiguration.h"
#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "ar/view/ZLVARPathType.h"
#include "ar/view/ZLVARSceneManager.h"
#include "ar/view/ZLVARViewPathSectionItem.h"
#include "platform/notifications/ZLVNotificationCenter.h"
#include "platform/propertylist/ZLVPropertyListReader.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

const std::string kShippedAssets = std::string(ZELVOR_SOURCE_DIR) + "/resources";

// A configuration named `name` with one directional layer `width` centimetres wide.
std::string configuration(const std::string& name, int width = 100) {
    // The width is what tells two configurations of the same name apart in the tests. The layer's
    // object is of type "none", so it names no scene or node.
    return "<dict><key>name</key><string>" + name +
           "</string><key>layers</key><array><dict><key>structureType</key><string>line</string>"
           "<key>height</key><real>0</real><key>width</key><integer>" +
           std::to_string(width) +
           "</integer><key>length</key><real>10</real><key>type</key><string>directional</string>"
           "<key>grid</key><dict><key>xSpacing</key><integer>30</integer></dict><key>density</key><dict>"
           "<key>min</key><real>1</real><key>max</key><real>1</real></dict><key>directional</key><dict>"
           "<key>object</key><dict><key>type</key><string>none</string><key>animation</key><dict/></dict>"
           "</dict></dict></array></dict>";
}

class ARPathConfigurationManagerTest : public ::testing::Test {
protected:
    // The bundle path is shared by the whole process, so it is reset in the destructor, which runs
    // even when an assertion ends a test early. Its body runs before the temporary folder is
    // destroyed, so the path never points to a deleted folder.
    ~ARPathConfigurationManagerTest() override { ZLVViewAssets::setBundlePath(std::nullopt); }

    // The view assets are the test's folder, whose configuration file holds `root` (none: no file).
    void assets(const std::optional<std::string>& root) {
        const std::filesystem::path folder = std::filesystem::path(assetsFolder.path()) / "ar-assets";
        // Does nothing when the folder is already there, so a test can call this once for each of
        // its cases.
        std::filesystem::create_directories(folder);
        // Without a root nothing is written, but a file from an earlier call is not deleted
        // either. A case that needs the file to be absent must therefore come before any that
        // writes one.
        if (root) {
            // The stream is a temporary: it replaces the old contents and is closed at the end of
            // the statement, so the file is complete before a manager reads it.
            std::ofstream(folder / "ARPathConfigurations.plist")
                << "<?xml version=\"1.0\"?>\n<plist>" << *root << "</plist>\n";
        }
        ZLVViewAssets::setBundlePath(assetsFolder.path());
    }

    TempFolder assetsFolder;
};

TEST_F(ARPathConfigurationManagerTest, TheCurrentConfigurationIsThePreferredOneElseTheFirstElseUnknown) {
    // The case without a file has to stay first, as all cases share one folder. Of two preferred
    // configurations the earlier wins, so the width read is 20 and not 30. Without a preferred one
    // the first that could be built is taken: the string entry is dropped, leaving 2
    // configurations and a width of 40. A width of 0 stands for the "Unknown" configuration, which
    // has no layers.
    const struct {
        const char* name;
        std::optional<std::string> root;
        size_t count;
        std::string current;
        int currentWidth;
    } cases[] = {
        {"no file", std::nullopt, 0, "Unknown", 0},
        {"a dictionary root", configuration("hexagons-arrows-coins"), 0, "Unknown", 0},
        {"two preferred",
         "<array>" + configuration("other", 10) + configuration("hexagons-arrows-coins", 20) +
             configuration("hexagons-arrows-coins", 30) + "</array>",
         3, "hexagons-arrows-coins", 20},
        {"none preferred",
         "<array><string>skipped</string>" + configuration("first", 40) + configuration("second", 50) +
             "</array>",
         2, "first", 40},
        {"an empty array", "<array/>", 0, "Unknown", 0},
        {"a malformed file", "<array><dict>", 0, "Unknown", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        assets(c.root);
        // A new manager for each case, made once the file is in place, so nothing is carried over
        // from the case before.
        const ZLVARPathConfigurationManager manager;
        EXPECT_EQ(manager.configurations().size(), c.count);
        ASSERT_NE(manager.currentConfiguration(), nullptr);
        EXPECT_EQ(manager.currentConfiguration()->name(), c.current);
        if (c.currentWidth == 0) {
            EXPECT_TRUE(manager.currentConfiguration()->layers().empty());
        } else {
            // Must stop here if there is no layer, because the next line reads the first one.
            ASSERT_EQ(manager.currentConfiguration()->layers().size(), 1u);
            EXPECT_EQ(manager.currentConfiguration()->layers()[0]->width(), c.currentWidth);
            EXPECT_NE(std::find(manager.configurations().begin(), manager.configurations().end(),
                                manager.currentConfiguration()),
                      manager.configurations().end())
                << "the current one is one of the list, not a copy";
        }
        EXPECT_EQ(manager.debugPathMode(), ZLVARViewDebugPathMode::none);
        EXPECT_FALSE(manager.isAutoPathOn());
    }
}

TEST_F(ARPathConfigurationManagerTest, OnlyRealChangesArePosted) {
    // Two configurations alike in all but identity. The first becomes current, and choosing the
    // second shows that objects are compared, not names.
    assets("<array>" + configuration("hexagons-arrows-coins") + configuration("hexagons-arrows-coins") +
           "</array>");
    ZLVARPathConfigurationManager manager;
    auto& centre = ZLVNotificationCenter::defaultCenter();
    int configurationPosts = 0;
    int modePosts = 0;
    // The names are written out here instead of taken from the manager's constants, so changing
    // the text of a constant fails this test.
    centre.addObserver(this, "ARPathConfigurationChanged", nullptr,
                       [&](const auto&) { ++configurationPosts; });
    centre.addObserver(this, "ARPathDebugModeChanged", nullptr, [&](const auto&) { ++modePosts; });

    manager.setCurrentConfiguration(manager.currentConfiguration());
    EXPECT_EQ(configurationPosts, 0) << "the object already current";
    const auto sameName = manager.configurations()[1];
    // Guards the step below: if both entries were one object, setting it would rightly post
    // nothing.
    ASSERT_NE(sameName, manager.currentConfiguration());
    manager.setCurrentConfiguration(sameName);
    EXPECT_EQ(configurationPosts, 1) << "another object of the same name";
    EXPECT_EQ(manager.currentConfiguration(), sameName);

    // None is already the starting mode, so this must stay silent. Of the next two calls only the
    // first changes the mode, which makes one post in all.
    manager.setDebugPathMode(ZLVARViewDebugPathMode::none);
    EXPECT_EQ(modePosts, 0);
    manager.setDebugPathMode(ZLVARViewDebugPathMode::path);
    manager.setDebugPathMode(ZLVARViewDebugPathMode::path);
    EXPECT_EQ(modePosts, 1);
    EXPECT_EQ(manager.debugPathMode(), ZLVARViewDebugPathMode::path);
    manager.setIsAutoPathOn(true);
    EXPECT_TRUE(manager.isAutoPathOn());
    // The callbacks hold references to the local counters, so they must be gone before the test
    // returns.
    centre.removeObserver(this);
}

TEST_F(ARPathConfigurationManagerTest, TheSharedManagerIsOne) {
    // The addresses are compared, so two equal managers would not pass.
    EXPECT_EQ(&ZLVARPathConfigurationManager::shared(), &ZLVARPathConfigurationManager::shared());
}

// The shipped file, read as the library reads it: no warning, every configuration and layer of the
// file built (counted in the file itself), the preferred configuration current, and every scene node
// its objects name found in the shipped scenes. The source tree's resources/ is what installs as the
// view assets.
TEST(ARPathConfigurationShippedTest, TheShippedFileReadsWholeAndItsObjectsExist) {
    ZLVViewAssets::setBundlePath(kShippedAssets);
    // Capturing starts before the manager is made, so that warnings from reading the file are
    // caught. The first line is fetched for the message only when the check fails, so an empty log
    // is never asked for its front.
    LogCapture log;
    const ZLVARPathConfigurationManager manager;
    EXPECT_TRUE(log.lines().empty()) << log.lines().front();

    // The file is read a second time without the manager, as an independent count. The manager
    // drops entries it cannot build, as the string in the "none preferred" case above, so equal
    // sizes show that nothing was dropped.
    const auto file =
        ZLVPropertyListReader::readFile(kShippedAssets + "/ar-assets/ARPathConfigurations.plist");
    ASSERT_TRUE(file && file->asArray());
    ASSERT_EQ(manager.configurations().size(), file->asArray()->size());
    for (size_t i = 0; i < file->asArray()->size(); ++i) {
        const auto* layers = (*file->asArray())[i].find("layers");
        // A configuration without a layer array ends the test, as there would be nothing to count
        // against.
        ASSERT_TRUE(layers && layers->asArray());
        EXPECT_EQ(manager.configurations()[i]->layers().size(), layers->asArray()->size())
            << manager.configurations()[i]->name();
    }
    EXPECT_EQ(manager.currentConfiguration()->name(), "hexagons-arrows-coins");
    // A set, so several layers of one type count once and four means four different types.
    std::set<ZLVARPathType> types;
    for (const auto& layer : manager.currentConfiguration()->layers()) {
        types.insert(layer->type());
    }
    EXPECT_EQ(types.size(), 4u) << "a scan, background, directional and collectable layer";

    ZLVARSceneManager scenes;
    // Objects of another type than file name no node and are passed over. The assertion and the
    // return leave only this lambda, so one bad object does not keep the rest from being checked.
    const auto expectNode = [&](const std::shared_ptr<ZLVARObjectConfiguration>& object) {
        ASSERT_NE(object, nullptr);
        if (object->type() != ZLVARObjectType::file) {
            return;
        }
        const auto& file = *object->file();
        // The node name goes first and the scene name second. A null result means the pair cannot
        // be loaded, and the message names both.
        EXPECT_NE(scenes.cloneNode(file.nodeName(), file.name(), rawValueOf(file.type())), nullptr)
            << file.name() << " " << file.nodeName();
    };
    for (const auto& configuration : manager.configurations()) {
        for (const auto& layer : configuration->layers()) {
            if (layer->directional()) {
                expectNode(layer->directional()->object());
            }
            if (layer->background()) {
                expectNode(layer->background()->object());
            }
            // A layer may have no collectables at all; the empty list then makes the loop run zero
            // times. value_or returns a list of its own, which lives until the loop ends.
            for (const auto& collectable : layer->collectables().value_or(
                     std::vector<std::shared_ptr<ZLVARPathCollectableConfiguration>>{})) {
                expectNode(collectable->object());
            }
            if (layer->type() == ZLVARPathType::collectable) {
                // A coin row shows its coin only in its fourth place: a narrower layer never shows one.
                ZLVARViewPathSectionItem row(0.0, layer, 1.0F);
                // The places have to be laid out before they are read and searched for one that
                // can show an object.
                row.makeGridPositions();
                const auto& places = row.pathPositions();
                const auto coinPlace = std::find_if(places.begin(), places.end(),
                                                    [](const auto& place) { return place.canDisplayObject; });
                // Fatal, because the end of the list must not be dereferenced below.
                ASSERT_NE(coinPlace, places.end()) << configuration->name() << ": no place for a coin";
                // The middle of the path is x = 0, and the small tolerance allows for float
                // rounding in the place's position.
                EXPECT_NEAR(coinPlace->sectionItemPosition.x, 0.0F, 1e-6)
                    << configuration->name() << ": the coin off the path's middle";
            }
        }
    }
    // This test has no fixture to reset the process-wide path, so it does so itself for the tests
    // that follow.
    ZLVViewAssets::setBundlePath(std::nullopt);
}

} // namespace
