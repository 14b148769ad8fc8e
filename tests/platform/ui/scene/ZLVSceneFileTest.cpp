// Scene and particle files: the shipped AR scene holds every node the screens take from it, in the shape
// they expect; files that do not describe a scene give nothing and a warning.
#include "platform/ui/scene/ZLVScene.h"

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "platform/ui/scene/ZLVSceneBox.h"
#include "platform/ui/scene/ZLVSceneShape.h"
#include "platform/ui/scene/ZLVSceneSphere.h"
#include "platform/ui/scene/ZLVSceneText.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// The macro must expand to a string literal, since it is joined to the next literal at compile
// time. The closing slash is needed because file names are appended directly.
const std::string kAssets = ZELVOR_SOURCE_DIR "/resources/art.scnassets/";

TEST(SceneFileTest, TheARSceneHoldsTheNodesTheScreensTake) {
    const auto scene = ZLVScene::readFile(kAssets + "zelvor-ar-ui.scn");
    ASSERT_NE(scene, nullptr);
    const auto& root = scene->getRootNode();
    const auto globe = root->childNodeWithName("helper-darken-tint", true);
    ASSERT_NE(globe, nullptr);
    // The cast gives null both for a node without geometry and for geometry of another kind, so
    // this one check covers both.
    EXPECT_NE(dynamic_cast<ZLVSceneSphere*>(globe->getGeometry().get()), nullptr);

    // The sign's parts are its direct children; its two texts and its box carry the geometry it sizes.
    const auto sign = root->childNodeWithName("sign-dynamic", true);
    ASSERT_NE(sign, nullptr);
    for (const std::string name :
         {"sign-dynamic-notification-text-1", "sign-dynamic-notification-text-2", "sign-particles-up",
          "sign-particles-down", "sign-particles-destination", "sign-arrow-down", "sign-arrow-up",
          "sign-pole", "sign-symbol-holder", "sign-symbols-escalator", "sign-symbols-lift",
          "sign-symbols-stairs", "sign-symbol-ramp", "sign-indicator", "sign-text-box"}) {
        // The search is shallow, so a part moved one level deeper in the file fails here. The
        // check does not stop the test, so one run reports every missing name.
        EXPECT_NE(sign->childNodeWithName(name, false), nullptr) << name;
    }
    EXPECT_NE(dynamic_cast<ZLVSceneText*>(
                  sign->childNodeWithName("sign-dynamic-notification-text-1", false)->getGeometry().get()),
              nullptr);
    EXPECT_NE(
        dynamic_cast<ZLVSceneBox*>(sign->childNodeWithName("sign-text-box", false)->getGeometry().get()),
        nullptr);
    EXPECT_NE(
        dynamic_cast<ZLVSceneShape*>(sign->childNodeWithName("sign-arrow-up", false)->getGeometry().get()),
        nullptr);

    // The score table: exactly one direct child shows text.
    const auto table = root->childNodeWithName("helper-score-table-rotated", true);
    ASSERT_NE(table, nullptr);
    int texts = 0;
    for (const auto& child : table->getChildNodes()) {
        // A child without geometry casts from null to null and adds 0, so plain grouping nodes do
        // not disturb the count.
        texts += dynamic_cast<ZLVSceneText*>(child->getGeometry().get()) != nullptr ? 1 : 0;
    }
    EXPECT_EQ(texts, 1);
}

TEST(SceneFileTest, TheCoinBurstIsAParticleRecord) {
    const auto burst = ZLVSceneParticleSystem::readFile(kAssets + "explode.scnp");
    // The result is an optional; the test has to stop here when it is empty, because the lines
    // below read through it.
    ASSERT_TRUE(burst.has_value());
    EXPECT_FALSE(burst->loops);
    EXPECT_EQ(burst->birthRate, 400.0);
    // Colour components run from 0 to 1, so a green of 215 out of 255 is about 0.843.
    EXPECT_EQ(burst->particleColor, (ZLVColor{1.0, 215.0 / 255.0, 0.0, 1.0}));
    EXPECT_EQ(burst->emitterShape, nullptr);
}

TEST(SceneFileTest, AFileThatIsNoSceneGivesNothingAndAWarning) {
    TempFolder folder;
    std::string deep = "{\"name\": \"leaf\"}";
    // Each round wraps the text in one more parent. With a limit of 2 there would be three parents
    // around the leaf, four levels in all. Taking the limit from the class keeps the case too deep
    // when the limit changes.
    for (int i = 0; i < ZLVScene::kMaximumFileDepth + 1; ++i) {
        deep = "{\"children\": [" + deep + "]}";
    }
    // Each text breaks one rule, and the fault is a fragment that the warning must contain. The
    // position with 1e39 is valid JSON and fits a double, but a float ends near 3.4e38, so it must
    // be refused as not finite rather than stored as infinity.
    const struct {
        const char* name;
        std::string text;
        const char* fault;
    } cases[] = {
        {"not JSON", "{nodes", "not a JSON object"},
        {"no node list", "{\"nodes\": {}}", "not a JSON object"},
        {"node not an object", "{\"nodes\": [3]}", "not an object"},
        {"position of two numbers", "{\"nodes\": [{\"position\": [1, 2]}]}", "three numbers"},
        {"position beyond a float", "{\"nodes\": [{\"position\": [1, 2, 1e39]}]}", "three finite numbers"},
        {"negative size", "{\"nodes\": [{\"geometry\": {\"type\": \"box\", \"width\": -1}}]}",
         "non-negative"},
        {"unknown geometry", "{\"nodes\": [{\"geometry\": {\"type\": \"torus\"}}]}", "unknown geometry"},
        {"bad colour", "{\"nodes\": [{\"geometry\": {\"type\": \"sphere\", \"color\": \"red\"}}]}",
         "hexadecimal"},
        {"opacity above one", "{\"nodes\": [{\"opacity\": 1.5}]}", "above 1"},
        {"nested too deep", "{\"nodes\": [" + deep + "]}", "too deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder.file("scene.scn");
        // The stream is a temporary, closed at the end of this statement, so the text is on disk
        // before the scene is read. Opening it truncates the file, which lets all cases share one
        // path.
        std::ofstream(path) << c.text;
        // A new capture for each case keeps the counts below from adding up over the loop.
        LogCapture log;
        EXPECT_EQ(ZLVScene::readFile(path), nullptr);
        EXPECT_EQ(log.count("Scene file"), 1u);
        // A count of one, not at least one, also catches a fault reported again at each level on
        // the way out of nested nodes.
        EXPECT_EQ(log.count(c.fault), 1u);
    }
    // This capture spans all three reads below: the two missing files share one message, hence the
    // count of 2, and the negative birth rate gives the other.
    LogCapture log;
    EXPECT_EQ(ZLVScene::readFile(folder.file("missing.scn")), nullptr);
    EXPECT_EQ(ZLVSceneParticleSystem::readFile(folder.file("missing.scnp")), std::nullopt);
    std::ofstream(folder.file("bad.scnp")) << "{\"birthRate\": -1}";
    EXPECT_EQ(ZLVSceneParticleSystem::readFile(folder.file("bad.scnp")), std::nullopt);
    EXPECT_EQ(log.count("cannot be opened"), 2u);
    EXPECT_EQ(log.count("is not a particle system"), 1u);
}

} // namespace
