// The AR path layout of one layer: how a route is cut into sections (first node's place, the layer's
// length, the next portal change), where the rows of a section fall, the places across a row, the
// staggered world grid and its keys, how a row fills the grid (kept, skipped, placeholders, a fixed
// random source) and the debug shapes of each mode.
#include "ar/view/ZLVARViewPathLayer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "ARPathLayerFixtures.h"
#include "ARViewPathFixtures.h"
#include "ar/view/ZLVARObject.h"
#include "ar/view/ZLVARPathConfigurationManager.h"
#include "ar/view/ZLVARViewGrid.h"
#include "ar/view/ZLVARViewPathSection.h"
#include "ar/view/ZLVARViewPathSectionItem.h"
#include "engine/core/__ZLVRandom.h"
#include "platform/ui/graphics/ZLVColor.h"
#include "platform/ui/scene/ZLVSceneBox.h"

namespace {

using namespace arfixtures;
using ARPathLayoutTest = ARPathSceneTest;

// EXPECT is used because gtest's ASSERT macros return nothing and so cannot stand in a function
// with a return value. A null configuration is therefore reported but still passed on to the
// layer. The node is created here for this one layer, and the random source has a fixed seed, so a
// run can be repeated.
ZLVARViewPathLayer layerOf(const LayerSpec& spec) {
    const auto configuration = makeLayer(spec);
    EXPECT_NE(configuration, nullptr);
    return ZLVARViewPathLayer(configuration, std::make_shared<ZLVSceneNode>(),
                              std::make_shared<__ZLVRandom>(7));
}

// A straight route along minus z from the origin with a node every `step` metres up to `length`.
PlainPath straightRoute(float length, float step) {
    ZLVARViewPath::NodeList nodes;
    // Steps are added up in float, so the sum may end a hair above `length`. The 0.1 mm allowance
    // keeps the last node in that case. For 12 and 2 the nodes lie at 0, 2, 4 and so on to 12,
    // seven in all.
    for (float at = 0.0F; at <= length + 1e-4F; at += step) {
        nodes.push_back(walkway(0.0F, -at));
    }
    return PlainPath(nodes);
}

// Gives the path length at which each section begins, in route order. The tests compare these
// floats exactly, which works because their routes have legs of whole metres.
std::vector<float> sectionStarts(const std::vector<std::shared_ptr<ZLVARViewPathSection>>& sections) {
    std::vector<float> starts;
    for (const auto& section : sections) {
        starts.push_back(section->pathLengthPosition());
    }
    return starts;
}

// A section needs two nodes at different places. No nodes, a single node and three nodes on one
// spot all have no length, and each must give an empty list rather than a section of length zero,
// which would have no heading.
TEST_F(ARPathLayoutTest, RoutesWithoutLengthGiveNoSections) {
    const auto layer = layerOf({});
    EXPECT_TRUE(layer.makeSections(PlainPath({}), 0.0F).empty());
    EXPECT_TRUE(layer.makeSections(PlainPath({walkway(1, 2)}), 0.0F).empty());
    EXPECT_TRUE(layer.makeSections(PlainPath({walkway(1, 2), walkway(1, 2), walkway(1, 2)}), 0.0F).empty());
    // Nodes at the first node's place are skipped; the next section starts from the last of them.
    const auto sections = layer.makeSections(PlainPath({walkway(1, 2), walkway(1, 2), walkway(1, -1)}), 0.0F);
    ASSERT_EQ(sections.size(), 1u);
    EXPECT_EQ(sections[0]->startPosition(), (ZLVSceneVector3{1, 0, 2}));
    EXPECT_EQ(sections[0]->endPosition(), (ZLVSceneVector3{1, 0, -1}));
}

TEST_F(ARPathLayoutTest, SectionsStopAtTheNodeThatReachesTheLayersLength) {
    const auto layer = layerOf({.length = 5.0});
    // A section is never cut short at the layer's length. With nodes at 0, 2, 4 and 6 m and a
    // length of 5 m, 4 m is still short of the length, so the section from 4 to 6 m is made whole
    // and is the last.
    const auto everyTwo = layer.makeSections(straightRoute(12, 2), 0.0F);
    EXPECT_EQ(sectionStarts(everyTwo), (std::vector<float>{0, 2, 4})) << "the last section ends at 6 m";
    EXPECT_EQ(everyTwo.back()->endPosition().z, -6.0F);
    // With a node at exactly 5 m the length counts as reached there: five sections of 1 m, and no
    // sixth one starting at 5 m.
    const auto everyOne = layer.makeSections(straightRoute(12, 1), 0.0F);
    EXPECT_EQ(everyOne.size(), 5u);
    EXPECT_EQ(everyOne.back()->endPosition().z, -5.0F);
}

TEST_F(ARPathLayoutTest, ARouteIsLaidOutOnlyUpToTheStartPortalOfItsNextPortalChange) {
    const auto layer = layerOf({});
    // Both portals of the pair stand at z -4 and differ only in level. The leg from there to z -8
    // lies beyond the change, so it must not appear, which leaves the sections 0 to -2 and -2 to
    // -4.
    const PlainPath path(
        {walkway(0, 0), walkway(0, -2), portal(0, -4, 0), portal(0, -4, 1), walkway(0, -8, 1)});
    ASSERT_NE(path.nextPortalChange(), nullptr);
    const auto sections = layer.makeSections(path, 0.0F);
    ASSERT_EQ(sections.size(), 2u);
    EXPECT_EQ(sections.back()->endPosition(), (ZLVSceneVector3{0, 0, -4}));
}

TEST_F(ARPathLayoutTest, SectionsLieAtTheLayersHeightPlusTheOffsetAndFaceAlongTheRoute) {
    const auto layer = layerOf({.height = 0.5});
    // The legs are 3, 3, 4 and 4 m long, which gives the starts 0, 3, 6 and 10. They head along
    // minus z, plus x, plus z and minus x, so an error in turning a section shows up on at least
    // one of them.
    const PlainPath path({walkway(0, 0), walkway(0, -3), walkway(3, -3), walkway(3, 1), walkway(-1, 1)});
    const auto sections = layer.makeSections(path, 0.25F);
    ASSERT_EQ(sections.size(), 4u);
    EXPECT_EQ(sectionStarts(sections), (std::vector<float>{0, 3, 6, 10}));
    for (const auto& section : sections) {
        // 0.5 m layer height plus 0.25 m offset. Both are exact in binary, so the sum can be
        // compared without a tolerance.
        EXPECT_EQ(section->startPosition().y, 0.75F);
        ASSERT_FALSE(section->sectionItems().empty());
        // The first row lies on the section, half a metre after its start (rows every 0.5 m).
        const auto& start = section->startPosition();
        const auto& end = section->endPosition();
        // Dividing by the section's length gives a vector one metre long, so that multiplying by
        // 0.5 below means half a metre along this leg.
        const ZLVSceneVector3 direction = (end - start) * (1.0F / section->length());
        const ZLVSceneVector3 expected = start + direction * 0.5F;
        // World coordinates are compared, so the section's own place and heading count as well as
        // the row's distance along it.
        const ZLVSceneVector3 row = section->sectionItems().front()->getWorldPosition();
        EXPECT_NEAR(row.x, expected.x, 1e-5);
        EXPECT_NEAR(row.y, expected.y, 1e-5);
        EXPECT_NEAR(row.z, expected.z, 1e-5);
    }
}

TEST_F(ARPathLayoutTest, RowsFallOnMultiplesOfTheRowSpacingAlongTheRoute) {
    const auto directional = makeLayer({.zSpacing = 50});
    const struct {
        float start;
        float firstOffset;
        float firstPathLength;
    } cases[] = {{1.23F, 0.27F, 1.50F}, {1.50F, 0.5F, 2.0F}, {0.0F, 0.5F, 0.5F}};
    for (const auto& each : cases) {
        SCOPED_TRACE(each.start);
        // The section runs from the origin along minus z, so a row's distance into it can be read
        // off as its negated z.
        const ZLVARViewPathSection section(directional, {0, 0, 0}, {0, 0, -3}, each.start);
        ASSERT_FALSE(section.sectionItems().empty());
        const auto& first = section.sectionItems().front();
        EXPECT_NEAR(first->getPosition().z, -each.firstOffset, 1e-6);
        EXPECT_NEAR(first->pathLengthPosition(), each.firstPathLength, 1e-6);
        if (section.sectionItems().size() > 1) {
            EXPECT_NEAR(section.sectionItems()[1]->pathLengthPosition(), each.firstPathLength + 0.5F, 1e-5);
        }
    }

    // 0.2 m with a first offset of 0.3 m: nothing; a background carpet 100 cm wide covers 0.7 m.
    EXPECT_TRUE(ZLVARViewPathSection(directional, {0, 0, 0}, {0, 0, -0.2F}, 0.2F).sectionItems().empty());
    const auto background = makeLayer({.type = "background", .width = 100, .node = "path-hexagon"});
    // The next multiple after 0.2 m is again 0.5 m, 0.3 m into the section. That is past the
    // section's own 0.2 m but within the 0.7 m covered, so the row is made and lies beyond the
    // section's end. A second one at 0.8 m would no longer fit.
    const ZLVARViewPathSection carpet(background, {0, 0, 0}, {0, 0, -0.2F}, 0.2F);
    ASSERT_EQ(carpet.sectionItems().size(), 1u);
    EXPECT_NEAR(carpet.sectionItems().front()->getPosition().z, -0.3F, 1e-6);

    // A line layer's sections have no rows; rows stop at the layer's length.
    EXPECT_TRUE(ZLVARViewPathSection(makeLayer({.structure = "line"}), {0, 0, 0}, {0, 0, -3}, 0)
                    .sectionItems()
                    .empty());
    // Rows follow the same rule as sections: the one that reaches the length is still made. 1.0 m
    // is short of 1.2 m, so a row at 1.5 m follows, and that one ends the layout although the
    // section goes on to 3 m.
    const ZLVARViewPathSection shortLayer(makeLayer({.length = 1.2}), {0, 0, 0}, {0, 0, -3}, 0);
    ASSERT_EQ(shortLayer.sectionItems().size(), 3u) << "rows at 0.5, 1.0 and 1.5 m";
    EXPECT_NEAR(shortLayer.sectionItems().back()->pathLengthPosition(), 1.5F, 1e-6);
}

TEST_F(ARPathLayoutTest, PlacesAcrossARowAreCentredAndACollectableRowShowsOnlyItsFourthColumn) {
    // 150 cm in columns of 50 cm makes three places, spread evenly about the row's middle: -0.5, 0
    // and 0.5 m. Making the places doesn't yet assign them a cell, so `indexX` is still unset.
    ZLVARViewPathSectionItem row(0.0, makeLayer({.width = 150, .xSpacing = 50}), 1.0F);
    row.makeGridPositions();
    ASSERT_EQ(row.pathPositions().size(), 3u);
    const float expected[] = {-0.5F, 0.0F, 0.5F};
    for (size_t index = 0; index < 3; ++index) {
        EXPECT_EQ(row.pathPositions()[index].sectionItemPosition, (ZLVSceneVector3{expected[index], 0, 0}));
        EXPECT_TRUE(row.pathPositions()[index].canDisplayObject);
        EXPECT_FALSE(row.pathPositions()[index].indexX.has_value());
    }
    // 210 cm in columns of 30 cm makes seven places, and index 3 is the middle one. The other six
    // are still made but may not show an object.
    ZLVARViewPathSectionItem coins(0.0, makeLayer({.type = "collectable", .width = 210, .xSpacing = 30}),
                                   1.0F);
    coins.makeGridPositions();
    ASSERT_EQ(coins.pathPositions().size(), 7u);
    for (size_t index = 0; index < 7; ++index) {
        EXPECT_EQ(coins.pathPositions()[index].canDisplayObject, index == 3) << index;
    }
    EXPECT_NEAR(coins.pathPositions()[3].sectionItemPosition.x, 0.0F, 1e-6);
    // Only whole columns count: 40 cm holds no column of 50 cm, so the row has no places at all.
    ZLVARViewPathSectionItem narrow(0.0, makeLayer({.width = 40, .xSpacing = 50}), 1.0F);
    narrow.makeGridPositions();
    EXPECT_TRUE(narrow.pathPositions().empty());
}

TEST(ARViewGridTest, CellsAreStaggeredAndANearBorderCountsAsTheBorder) {
    const auto layer = makeLayer({.xSpacing = 50, .zSpacing = 50});
    const ZLVARViewGrid grid(layer->grid());
    const struct {
        float x;
        float z;
        int32_t column;
        int32_t row;
    } cases[] = {
        {0.0F, 0.0F, 0, 0},     {0.49F, 0.49F, 0, 0}, {0.5F, 0.1F, 1, 0},      {-1.0002F, 0.1F, -2, 0},
        {-1.001F, 0.1F, -3, 0}, {-0.5F, 0.1F, -1, 0}, {-0.25F, 0.1F, -1, 0},   {0.75F, -0.2F, 1, 0},
        {0.25F, -0.2F, 0, -1},  {0.75F, 0.3F, 1, 1},  {-0.25F, -0.3F, -1, -1}, {0.25F, -0.5F, 0, -1},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << each.x << ", " << each.z);
        const auto cell = grid.cellIndex(each.x, each.z);
        ASSERT_TRUE(cell.has_value());
        EXPECT_EQ(cell->first, each.column);
        EXPECT_EQ(cell->second, each.row);
        // The cell's centre falls in the same cell.
        const auto centre = grid.cellCentre(each.column, each.row, 0.0F);
        // This must hold in odd and negative columns too, because filled objects are put at cell
        // centres. If the two methods disagreed on the shift, an object would stand in a
        // neighbouring cell.
        EXPECT_EQ(grid.cellIndex(centre.x, centre.z), cell);
    }
    EXPECT_EQ(grid.cellCentre(0, 0, 2.0F), (ZLVSceneVector3{0.25F, 2.0F, 0.25F}));
    EXPECT_EQ(grid.cellCentre(1, 0, 0.0F), (ZLVSceneVector3{0.75F, 0.0F, 0.0F})) << "shifted a quarter metre";
    // In C++ -1 % 2 is -1, not 1, so a test for odd columns that compares the remainder with 1
    // would miss the negative ones and leave them unshifted.
    EXPECT_EQ(grid.cellCentre(-1, 0, 0.0F).z, 0.0F) << "column -1 is odd";
    // 3.0e9 m divided by the cell size is far beyond the int32_t range of a cell index, and NaN
    // has no index at all. Both must give no value, because converting them to an integer is
    // undefined behaviour.
    EXPECT_FALSE(grid.cellIndex(3.0e9F, 0.0F).has_value());
    EXPECT_FALSE(grid.cellIndex(0.0F, std::nanf("")).has_value());
}

TEST(ARViewGridTest, CellsAreKeyedByColumnAndRowApart) {
    const auto layer = makeLayer({});
    ZLVARViewGrid grid(layer->grid());
    const auto first = ZLVARObject::makeEmpty();
    const auto second = ZLVARObject::makeEmpty();
    // Written one after the other, 12 and 3 give the same digits as 1 and 23. The two cells must
    // stay separate, and looking up (123, 0) must find neither of them. An absent cell is reported
    // as null.
    grid.grid()[{12, 3}] = first;
    grid.grid()[{1, 23}] = second;
    EXPECT_EQ(grid.object(12, 3), first);
    EXPECT_EQ(grid.object(1, 23), second);
    EXPECT_EQ(grid.object(123, 0), nullptr);
    EXPECT_EQ(ZLVARViewGrid(layer->grid()).object(0, 0), nullptr);
}

class ARRowFillTest : public ARPathLayoutTest {
protected:
    // A row of `spec`'s layer standing at `place`, heading along minus z, with its places made.
    std::shared_ptr<ZLVARViewPathSectionItem> row(const LayerSpec& spec, const ZLVSceneVector3& place) {
        // 0.25 is the row's angle, which the tests expect to find again on the objects it places.
        // The places must be made before `fillGrid` is called, since they are what it works
        // through, and it leaves the list empty.
        auto item = std::make_shared<ZLVARViewPathSectionItem>(0.25, makeLayer(spec), 1.0F);
        item->setPosition(place);
        item->makeGridPositions();
        return item;
    }
    // Counts the cells with a real object. Placeholders also occupy a cell but are empty and don't
    // count. Every entry is dereferenced, so a cell in the grid must never hold null.
    static size_t objectsIn(const ZLVARViewGrid& grid) {
        size_t count = 0;
        for (const auto& [cell, object] : grid.grid()) {
            count += object->isEmpty() ? 0 : 1;
        }
        return count;
    }

    // gtest builds a new fixture for each test, so the numbers start afresh from this seed and
    // don't depend on which tests ran before.
    __ZLVRandom random{11};
};

TEST_F(ARRowFillTest, ARowFillsItsCellsWithTheWantedObjectsAndPlaceholders) {
    // Three cells, density 0.34 to 0.34: one object wanted.
    const LayerSpec spec{.densityMin = 0.34, .densityMax = 0.34};
    // 0.34 of three cells is 1.02, which comes to one object. With equal bounds the count is
    // fixed, and chance only decides which cell gets it.
    const auto layer = makeLayer(spec);
    ZLVARViewGrid grid(layer->grid());
    const auto item = row(spec, {0.0F, 0.0F, -1.2F});
    item->fillGrid(grid, nullptr, false, random);
    EXPECT_TRUE(item->pathPositions().empty()) << "emptied once filled";
    // The two cells without an object get a placeholder, so they are taken as well and a later row
    // cannot fill them.
    ASSERT_EQ(grid.grid().size(), 3u);
    EXPECT_EQ(objectsIn(grid), 1u);
    for (const auto& [cell, object] : grid.grid()) {
        // The row stands at z -1.2, but objects and placeholders alike are moved to the centre of
        // the cell their place falls in.
        EXPECT_EQ(object->getPosition(), grid.cellCentre(cell.first, cell.second, 0.0F)) << "at the centre";
        if (!object->isEmpty()) {
            EXPECT_EQ(object->angle(), 0.25);
            EXPECT_EQ(object->configuration()->file()->nodeName(), "path-arrow");
        }
    }

    // Without new objects a row only marks its cells taken.
    ZLVARViewGrid empty(layer->grid());
    row(spec, {0.0F, 0.0F, -1.2F})->fillGrid(empty, nullptr, true, random);
    EXPECT_EQ(empty.grid().size(), 3u);
    EXPECT_EQ(objectsIn(empty), 0u);

    // A coin row: one coin, in the middle column, with the body the collecting game detects.
    const LayerSpec coins{.type = "collectable", .width = 210, .xSpacing = 30, .node = "path-coin"};
    ZLVARViewGrid coinGrid(makeLayer(coins)->grid());
    // The middle place is at x 0 only up to rounding. Because a point next to a border counts as
    // on it, even a tiny negative x falls in column 0 and not in column -1.
    row(coins, {0.0F, 0.0F, -1.2F})->fillGrid(coinGrid, nullptr, false, random);
    ASSERT_EQ(objectsIn(coinGrid), 1u);
    for (const auto& [cell, object] : coinGrid.grid()) {
        if (!object->isEmpty()) {
            EXPECT_EQ(cell.first, 0);
            ASSERT_TRUE(object->getPhysicsBody().has_value());
            EXPECT_EQ(object->getPhysicsBody()->type, ZLVScenePhysicsBody::Type::staticBody);
            EXPECT_EQ(object->getPhysicsBody()->categoryBitMask, 2u);
            EXPECT_EQ(object->getPhysicsBody()->contactTestBitMask, 1u);
        }
    }
}

TEST_F(ARRowFillTest, AKeptCellKeepsItsObjectAndPlaceAndCountsForItsRow) {
    const LayerSpec spec{.densityMin = 0.34, .densityMax = 0.34};
    const auto layer = makeLayer(spec);
    ZLVARViewGrid previous(layer->grid());
    // The object stands off its cell's centre and at angle 0, so the checks below can tell keeping
    // the place from re-centring it, and see that it was turned to the row's 0.25.
    const auto standing = ZLVARObject::make(layer->directional()->object(), {0.26F, 0.0F, -1.1F}, 0.0);
    const auto middle = *previous.cellIndex(0.0F, -1.2F);
    previous.grid()[middle] = standing;
    const auto leftOver = ZLVARObject::makeEmpty();
    // Cell (40, 40) is far from the row. No place falls in it, so its entry must stay behind in
    // the previous grid.
    previous.grid()[{40, 40}] = leftOver;

    ZLVARViewGrid grid(layer->grid());
    // The row wants one object and finds one standing on its middle cell, so it adds none and
    // gives the other two cells placeholders. Each entry it takes over is moved, not copied: what
    // remains in `previous` afterwards is what the row did not claim.
    row(spec, {0.0F, 0.0F, -1.2F})->fillGrid(grid, &previous, false, random);
    EXPECT_EQ(grid.object(middle.first, middle.second), standing);
    EXPECT_EQ(standing->getPosition(), (ZLVSceneVector3{0.26F, 0.0F, -1.1F})) << "it keeps its place";
    EXPECT_EQ(standing->angle(), 0.25) << "turned to the row's heading";
    EXPECT_EQ(objectsIn(grid), 1u) << "the kept object is the row's one object";
    EXPECT_EQ(grid.grid().size(), 3u);
    ASSERT_EQ(previous.grid().size(), 1u) << "taken over cells leave the previous grid";
    EXPECT_EQ(previous.grid().begin()->second, leftOver);

    // A row without new objects still takes over what stands on its cells.
    ZLVARViewGrid again(layer->grid());
    // Both grids now cover the same three cells, so placeholders move over along with the object
    // and the older grid ends up empty.
    row(spec, {0.0F, 0.0F, -1.2F})->fillGrid(again, &grid, true, random);
    EXPECT_EQ(again.object(middle.first, middle.second), standing);
    EXPECT_EQ(again.grid().size(), 3u);
    EXPECT_TRUE(grid.grid().empty());
}

TEST_F(ARRowFillTest, APlaceFallingInATakenCellIsSkipped) {
    const LayerSpec spec{.width = 100, .xSpacing = 50, .zSpacing = 100};
    const auto layer = makeLayer(spec);
    ZLVARViewGrid grid(layer->grid());
    const auto earlier = ZLVARObject::makeEmpty();
    // The row's two places are at x -0.25 and 0.25. The left one falls in this occupied cell and
    // is skipped, and the right one gets a new cell, which makes two entries.
    const auto taken = *grid.cellIndex(-0.25F, -0.5F);
    grid.grid()[taken] = earlier;
    row(spec, {0.0F, 0.0F, -0.5F})->fillGrid(grid, nullptr, false, random);
    EXPECT_EQ(grid.object(taken.first, taken.second), earlier) << "an earlier row's cell stays as it was";
    EXPECT_EQ(grid.grid().size(), 2u);

    // A row turned along the grid's rows puts both its places in one cell: one object stands there.
    ZLVARViewGrid turned(layer->grid());
    const auto along = row(spec, {0.25F, 0.0F, -0.5F});
    // A quarter turn about y swings the two places from x to z: both are at x 0.25, with z -0.25
    // and -0.75. Cells here are 1 m deep, so both lie in column 0, row -1, and the second finds
    // the cell taken by the first.
    along->setEulerAngles({0.0F, std::numbers::pi_v<float> / 2, 0.0F});
    along->fillGrid(turned, nullptr, false, random);
    ASSERT_EQ(turned.grid().size(), 1u);
    EXPECT_FALSE(turned.grid().begin()->second->isEmpty());
}

TEST_F(ARRowFillTest, CellsTwelveThreeAndOneTwentyThreeHoldDifferentObjects) {
    // One place per row (50 cm wide, 50 cm columns and rows): at x 0.75 m, z 11.5 m it is cell (1, 23).
    const LayerSpec spec{.width = 50, .xSpacing = 50, .zSpacing = 50};
    const auto layer = makeLayer(spec);
    ZLVARViewGrid previous(layer->grid());
    // x 6.25 / 0.5 is 12.5 and z 1.75 / 0.5 is 3.5, so this is the centre of cell (12, 3).
    const auto elsewhere = ZLVARObject::make(layer->directional()->object(), {6.25F, 0.0F, 1.75F}, 0.0);
    previous.grid()[{12, 3}] = elsewhere;
    ZLVARViewGrid grid(layer->grid());
    const auto item = row(spec, {0.75F, 0.0F, 11.5F});
    ASSERT_EQ(grid.cellIndex(0.75F, 11.5F), (ZLVARViewGrid::CellKey{1, 23}));
    item->fillGrid(grid, &previous, false, random);
    const auto placed = grid.object(1, 23);
    ASSERT_NE(placed, nullptr);
    EXPECT_NE(placed, elsewhere) << "the object of cell (12, 3) is not taken over";
    EXPECT_EQ(previous.object(12, 3), elsewhere);
    // x 0.75 is in column 1, which is odd, so the row index comes from (11.5 + 0.25) / 0.5 = 23.5.
    // The row therefore already stands on the centre of cell (1, 23), and the new object is not
    // shifted.
    EXPECT_EQ(placed->getPosition(), (ZLVSceneVector3{0.75F, 0.0F, 11.5F}));
}

TEST_F(ARRowFillTest, AFixedRandomSourceFixesTheRow) {
    const LayerSpec spec{.width = 300, .xSpacing = 30, .densityMin = 0.2, .densityMax = 0.8};
    // Each call makes its own random source and grid, so the result depends on the seed alone. The
    // source is shared by the six rows, each of ten places, and a change in how many numbers one
    // row draws also alters the rows after it.
    const auto fill = [&](uint32_t seed) {
        __ZLVRandom source(seed);
        ZLVARViewGrid grid(makeLayer(spec)->grid());
        std::vector<std::pair<ZLVARViewGrid::CellKey, bool>> cells;
        for (int index = 0; index < 6; ++index) {
            row(spec, {0.0F, 0.0F, -0.5F * static_cast<float>(index + 1)})
                ->fillGrid(grid, nullptr, false, source);
        }
        for (const auto& [cell, object] : grid.grid()) {
            cells.emplace_back(cell, object->isEmpty());
        }
        return cells;
    };
    EXPECT_EQ(fill(3), fill(3));
    EXPECT_NE(fill(3), fill(4));
}

class ARPathDebugShapeTest : public ARPathLayoutTest {
protected:
    void TearDown() override {
        // The mode belongs to a manager shared by the whole process. Left set, it would put debug
        // shapes into the scenes of later tests.
        ZLVARPathConfigurationManager::shared().setDebugPathMode(ZLVARViewDebugPathMode::none);
        ARPathLayoutTest::TearDown();
    }
    // The boxes among `node`'s children, as (colour, opacity).
    static std::vector<std::pair<ZLVColor, float>> boxes(const ZLVSceneNode& node) {
        std::vector<std::pair<ZLVColor, float>> found;
        for (const auto& child : node.getChildNodes()) {
            // Looks at direct children only. A child without geometry, or with geometry other than
            // a box, fails the cast and is passed over, so the objects and helper nodes don't
            // disturb the count.
            if (std::dynamic_pointer_cast<ZLVSceneBox>(child->getGeometry())) {
                found.emplace_back(child->getGeometry()->firstMaterial().diffuse, child->getOpacity());
            }
        }
        return found;
    }

    __ZLVRandom random{5};
};

TEST_F(ARPathDebugShapeTest, EachModeDrawsItsShapesForItsLayerType) {
    using Mode = ZLVARViewDebugPathMode;
    const auto green = std::pair{ZLVColor::greenColor(), 0.8F};
    const auto orange = std::pair{ZLVColor::orangeColor(), 0.5F};
    const auto yellow = std::pair{ZLVColor::yellowColor(), 0.5F};
    const auto red = std::pair{ZLVColor::redColor(), 0.5F};
    using Boxes = std::vector<std::pair<ZLVColor, float>>;
    // In mode `path` only a directional section is drawn. Mode `all` adds the rows: a red box for
    // each of the three cells of a directional row, but a single yellow one for a background row,
    // whose section is orange.
    const struct {
        Mode mode;
        const char* type;
        Boxes section;
        Boxes firstRow; // after filling
    } cases[] = {
        {Mode::none, "directional", {}, {}},
        {Mode::none, "background", {}, {}},
        {Mode::path, "directional", {green}, {}},
        {Mode::path, "background", {}, {}},
        {Mode::all, "directional", {green}, {red, red, red}},
        {Mode::all, "background", {orange}, {yellow}},
    };
    for (const auto& each : cases) {
        SCOPED_TRACE(testing::Message() << rawValueOf(each.mode) << " " << each.type);
        // The mode has to be set before the section is made, because the section already has its
        // shapes when its constructor returns.
        ZLVARPathConfigurationManager::shared().setDebugPathMode(each.mode);
        const auto layer = makeLayer({.type = each.type});
        const ZLVARViewPathSection section(layer, {0, 0, 0}, {0, 0, -3}, 0.0F);
        EXPECT_EQ(boxes(*section.node()), each.section);
        ASSERT_FALSE(section.sectionItems().empty());
        const auto& first = section.sectionItems().front();
        ZLVARViewGrid grid(layer->grid());
        first->fillGrid(grid, nullptr, false, random);
        EXPECT_EQ(boxes(*first), each.firstRow);
        // The line node goes with the green box only; the orange box of a background section is
        // not one. The test for an empty list must come first, since `front()` on an empty vector
        // is undefined.
        EXPECT_EQ(section.lineNode() != nullptr, !each.section.empty() && each.section.front() == green);
    }
    ZLVARPathConfigurationManager::shared().setDebugPathMode(Mode::path);
    const ZLVARViewPathSection section(makeLayer({}), {0, 0, 0}, {0, 0, -3}, 0.0F);
    ASSERT_NE(section.lineNode(), nullptr);
    // A box is centred on its node, so for a 3 m section from the origin the node stands halfway,
    // at z -1.5, and the box reaches from 0 to -3.
    EXPECT_EQ(section.lineNode()->getPosition(), (ZLVSceneVector3{0, 0, -1.5F}));
    const auto box = std::dynamic_pointer_cast<ZLVSceneBox>(section.lineNode()->getGeometry());
    ASSERT_NE(box, nullptr);
    EXPECT_FLOAT_EQ(static_cast<float>(box->length), 3.0F);
    EXPECT_DOUBLE_EQ(box->width, 0.1);
}

} // namespace
