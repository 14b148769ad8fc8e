// Editing a style: layers keep their drawing order through inserts above and below, identifiers stay
// unique, a layer or source belongs to one style at a time, and every change is told.
#include "platform/map/ZLVMapStyle.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/map/ZLVMapShapeSource.h"
#include "platform/ui/resources/ZLVImage.h"
#include "support/LogCapture.h"

namespace {

std::vector<std::string> mapLayerOrder(const ZLVMapStyle& style) {
    std::vector<std::string> order;
    for (const auto& layer : style.layers()) {
        order.push_back(layer->identifier());
    }
    return order;
}

std::shared_ptr<ZLVMapStyleLayer> mapSymbolLayer(const std::string& identifier) {
    return std::make_shared<ZLVMapStyleLayer>(identifier, ZLVMapStyleLayer::Kind::symbol,
                                              "source_annotations_zlv");
}

TEST(MapStyleTest, LayersKeepTheirOrderAndIdentifiers) {
    LogCapture log;
    auto style = ZLVMapStyle::create("edited");
    int changes = 0;
    style->setChangeHandler([&] { ++changes; });
    const auto bottom = mapSymbolLayer("bottom");
    const auto symbols = mapSymbolLayer("symbol_annotations_zlv");
    ASSERT_TRUE(style->addLayer(bottom));
    ASSERT_TRUE(style->addLayer(symbols));
    ASSERT_TRUE(style->insertLayerAbove(mapSymbolLayer("layer_shops_zlv"), symbols));
    ASSERT_TRUE(style->insertLayerAbove(mapSymbolLayer("layer_cafes_zlv"), symbols));
    ASSERT_TRUE(style->insertLayerBelow(mapSymbolLayer("under"), symbols));
    EXPECT_EQ(mapLayerOrder(*style), (std::vector<std::string>{"bottom", "under", "symbol_annotations_zlv",
                                                               "layer_cafes_zlv", "layer_shops_zlv"}));

    EXPECT_FALSE(style->addLayer(mapSymbolLayer("bottom")));                         // a repeated identifier
    EXPECT_FALSE(style->insertLayerAbove(mapSymbolLayer("x"), mapSymbolLayer("y"))); // a sibling elsewhere
    EXPECT_FALSE(ZLVMapStyle::create("other")->addLayer(bottom));                    // in a style already
    EXPECT_TRUE(log.contains("Map style edited already has a layer bottom"));

    EXPECT_TRUE(style->removeLayer(bottom));
    EXPECT_FALSE(style->removeLayer(bottom));
    EXPECT_TRUE(ZLVMapStyle::create("other")->addLayer(bottom)); // free again
    EXPECT_FALSE(style->layerWithIdentifier("bottom"));

    // Changes of the layers themselves are told too; a removed layer's are not.
    const int before = changes;
    symbols->setPredicate(ZLVMapPredicate::equalTo("customLayerId", "layer_shops_zlv"));
    symbols->setProperty("textColor", ZLVMapExpression::constant("#FF0000"));
    bottom->setVisible(false);
    EXPECT_EQ(changes, before + 2);
    EXPECT_EQ(style->revision(), static_cast<uint64_t>(changes));

    const auto source = std::make_shared<ZLVMapShapeSource>("source_annotations_zlv");
    ASSERT_TRUE(style->addSource(source));
    EXPECT_FALSE(style->addSource(std::make_shared<ZLVMapShapeSource>("source_annotations_zlv")));
    source->setShape(ZLVMapFeature::point({1, 2}));
    EXPECT_EQ(changes, before + 4);
    EXPECT_EQ(style->sourceWithIdentifier("source_annotations_zlv"), source);
    EXPECT_TRUE(style->removeSource(source));
    EXPECT_FALSE(style->sourceWithIdentifier("source_annotations_zlv"));

    // Images by name.
    const auto icon = std::make_shared<ZLVImage>(ZLVSize{24, 24}, 2.0, "shops-image-name");
    EXPECT_FALSE(style->imageForName("shops-image-name"));
    style->setImage("shops-image-name", icon);
    EXPECT_EQ(style->imageForName("shops-image-name"), icon);
    style->removeImageForName("shops-image-name");
    EXPECT_FALSE(style->imageForName("shops-image-name"));
}

} // namespace
