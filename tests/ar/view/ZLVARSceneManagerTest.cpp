// The AR scene manager over a view-assets folder of the test's own and over the shipped one: scenes are
// read once and kept by name, missing ones are looked for again, nodes are found at any depth and
// handed out as independent clones, and names that could leave the scene folder are refused.
#include "ar/view/ZLVARSceneManager.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "platform/ui/scene/ZLVScene.h"
#include "platform/ui/scene/ZLVSceneNode.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

// The node "deep" sits two levels under "outer", so only a search below the top level finds it.
// Its three coordinates differ, so a check on x (1) or z (3) can't pass on the wrong axis.
// "beside" has no children and serves as a plain holder.
constexpr const char* kNestedScene = R"({"nodes": [
  {"name": "outer", "children": [
    {"name": "middle", "position": [0, 1, 0], "children": [
      {"name": "deep", "position": [1, 2, 3], "geometry": {"type": "sphere", "radius": 0.5}}]}]},
  {"name": "beside"}]})";

// Each test gets its own folder and its own manager, so no cached scene passes from one test to
// the next. The bundle path is static state shared by the whole process, which is why the
// destructor resets it.
class ARSceneManagerTest : public ::testing::Test {
protected:
    ARSceneManagerTest() {
        std::filesystem::create_directories(scenes());
        ZLVViewAssets::setBundlePath(folder.path());
    }
    // A destructor's body runs before the members are destroyed, so the path stops pointing at the
    // temporary folder while that folder object still exists.
    ~ARSceneManagerTest() override { ZLVViewAssets::setBundlePath(std::nullopt); }

    std::string scenes() const { return folder.file(ZLVARSceneManager::kScenesFolder); }
    void write(const std::string& file, const std::string& text) const {
        // The unnamed stream is closed at the end of this statement, so the text is on disk before
        // the manager reads it. Opening an existing file this way replaces its contents.
        std::ofstream(scenes() + "/" + file) << text;
    }

    TempFolder folder;
    ZLVARSceneManager manager;
};

TEST_F(ARSceneManagerTest, AMissingSceneGivesNothingAndIsLookedForAgain) {
    EXPECT_EQ(manager.cloneNode("deep", "later", "scn"), nullptr);
    EXPECT_EQ(manager.loadScene("later", "scn"), nullptr);
    // Valid JSON, but "nodes" is a number instead of a list: the file is found and still yields no
    // scene.
    write("broken.scn", "{\"nodes\": 3}");
    EXPECT_EQ(manager.loadScene("broken", "scn"), nullptr);

    write("later.scn", kNestedScene);
    write("broken.scn", kNestedScene);
    EXPECT_NE(manager.cloneNode("deep", "later", "scn"), nullptr);
    EXPECT_NE(manager.loadScene("broken", "scn"), nullptr) << "a scene that did not read is not kept";
}

TEST_F(ARSceneManagerTest, AScenesNameAnswersFromTheCacheWhateverTheType) {
    write("ui.scn", kNestedScene);
    const auto scene = manager.loadScene("ui", "scn");
    ASSERT_NE(scene, nullptr);
    // With the file gone, only the cache can answer. No "dae" file was ever written, so the next
    // check also shows that the type plays no part in the lookup.
    std::filesystem::remove(scenes() + "/ui.scn");
    EXPECT_EQ(manager.loadScene("ui", "dae"), scene);
    EXPECT_EQ(manager.loadScene("ui", "scn"), scene);
}

TEST_F(ARSceneManagerTest, ClonesOfADeepNodeAreIndependentOfEachOtherAndOfTheScene) {
    write("ui.scn", kNestedScene);
    const auto first = manager.cloneNode("deep", "ui", "scn");
    const auto second = manager.cloneNode("deep", "ui", "scn");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->getName(), "deep");
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_EQ(first->getPosition().z, 3.0F);

    // Only the first clone moves; the second clone and the cached node must both still have x at 1
    // below.
    first->setPosition({9, 9, 9});
    const auto holder = manager.cloneNode("beside", "ui", "scn");
    ASSERT_NE(holder, nullptr);
    // Attaching and detaching a clone rewrites its parent link. The cached "deep" must still hang
    // under "middle" afterwards.
    holder->addChildNode(second);
    second->removeFromParentNode();
    EXPECT_EQ(second->getPosition().x, 1.0F);
    const auto cached = manager.loadScene("ui", "scn")->getRootNode()->childNodeWithName("deep", true);
    ASSERT_NE(cached, nullptr);
    EXPECT_EQ(cached->getPosition().x, 1.0F);
    ASSERT_NE(cached->getParent(), nullptr);
    EXPECT_EQ(cached->getParent()->getName(), "middle");
    EXPECT_EQ(manager.cloneNode("absent", "ui", "scn"), nullptr);
}

TEST_F(ARSceneManagerTest, NamesThatCouldLeaveTheSceneFolderAreRefusedWithAWarning) {
    write("ui.scn", kNestedScene);
    // A readable scene outside the scene folder, along with ui.scn inside it, gives the refused
    // names something real to aim at.
    std::ofstream(folder.file("outside.scn")) << kNestedScene;
    LogCapture log;
    const struct {
        const char* name;
        const char* type;
    } refused[] = {{"../outside", "scn"},           {"..", "scn"}, {"sub/ui", "scn"},
                   {"ui", "scn/../../outside.scn"}, {"", "scn"},   {"ui", ""}};
    for (const auto& each : refused) {
        SCOPED_TRACE(std::string(each.name) + " " + each.type);
        // Clearing per case keeps an earlier refusal's warning from satisfying this one.
        log.clear();
        EXPECT_EQ(manager.loadScene(each.name, each.type), nullptr);
        EXPECT_TRUE(log.contains("Refusing scene")) << "a warning names the refusal";
    }
}

TEST(ARSceneManagerShippedTest, TheLibrarysNodesComeFromTheShippedScene) {
    // The source tree's resources/ is what installs as the view assets.
    ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    auto& shared = ZLVARSceneManager::shared();
    EXPECT_EQ(&shared, &ZLVARSceneManager::shared());
    for (const char* name : {"helper-darken-tint", "sign-dynamic", "helper-score-table-rotated",
                             "sign-dynamic-notification-text-1"}) {
        SCOPED_TRACE(name);
        const auto node = shared.cloneNode(name, "zelvor-ar-ui", "scn");
        ASSERT_NE(node, nullptr);
        EXPECT_EQ(node->getName(), name);
    }
    ZLVViewAssets::setBundlePath(std::nullopt);
}

} // namespace
