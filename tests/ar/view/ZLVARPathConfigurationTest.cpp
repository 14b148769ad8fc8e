// The AR path configuration model read from property-list dictionaries: the words of the enumerations,
// the row counts of a layer, which layers and objects the file's rules keep, the absent values and the
// single-precision reals, and the redraw timer's floor.
#include "ar/view/ZLVARPathConfiguration.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ar/view/ARColorScheme.h"
#include "ar/view/ZLVARObjectConfiguration.h"
#include "ar/view/ZLVARObjectFileType.h"
#include "ar/view/ZLVARObjectType.h"
#include "ar/view/ZLVARPathLayerConfiguration.h"
#include "ar/view/ZLVARPathObjectAnimationType.h"
#include "ar/view/ZLVARPathObjectShapeType.h"
#include "ar/view/ZLVARPathStructureType.h"
#include "ar/view/ZLVARPathType.h"
#include "ar/view/ZLVARViewDebugPathMode.h"
#include "platform/propertylist/ZLVPropertyListReader.h"
#include "support/LogCapture.h"

namespace {

// The dictionary written as the file writes it (the inside of a <dict> element).
ZLVPropertyListValue::Dictionary dictionary(const std::string& entries) {
    // Wraps the entries in the smallest document the reader takes, so that each test writes only
    // the keys it is about.
    const auto value = ZLVPropertyListReader::read("<plist><dict>" + entries + "</dict></plist>");
    EXPECT_TRUE(value && value->asDictionary()) << entries;
    // A failed read has already been reported by the expectation above; the empty dictionary lets
    // the test run on to its own checks instead of dereferencing a null value.
    return value && value->asDictionary() ? *value->asDictionary() : ZLVPropertyListValue::Dictionary{};
}

// An object placing the node `node` of the scene "path-objects".
std::string fileObject(const std::string& node = "path-arrow", const std::string& scene = "path-objects") {
    // The object's animation is an empty dictionary, so a test that uses this helper also relies
    // on objects building without an animation type or duration.
    return "<dict><key>type</key><string>file</string><key>animation</key><dict/><key>file</key><dict>"
           "<key>type</key><string>scn</string><key>name</key><string>" +
           scene + "</string><key>nodeName</key><string>" + node + "</string></dict></dict>";
}

// A layer's dictionary entries: the required scalars, its grid and density, and `parts`.
std::string layer(const std::string& type, const std::string& parts, int width = 100, int xSpacing = 30,
                  const std::string& density = "<key>min</key><real>0.5</real><key>max</key><real>1</real>",
                  int zSpacing = 30) {
    // `density` is the inside of its element, and passing it empty leaves the whole key out, which
    // is how a test makes a layer that lacks it. `parts` goes in last and must be complete key and
    // value pairs. Width and spacings are in centimetres, the length in metres.
    return "<key>structureType</key><string>grid</string><key>height</key><real>0</real>"
           "<key>width</key><integer>" +
           std::to_string(width) + "</integer><key>length</key><real>8</real><key>type</key><string>" + type +
           "</string><key>grid</key><dict><key>xSpacing</key><integer>" + std::to_string(xSpacing) +
           "</integer><key>zSpacing</key><integer>" + std::to_string(zSpacing) + "</integer></dict>" +
           (density.empty() ? "" : "<key>density</key><dict>" + density + "</dict>") + parts;
}
// The smallest part that makes a "directional" layer build; tests that are about other keys pass
// it unchanged.
std::string directionalParts() {
    return "<key>directional</key><dict><key>object</key>" + fileObject() + "</dict>";
}

// Returns null when the layer does not build, so callers can test for a dropped layer as well as
// for its values.
std::shared_ptr<ZLVARPathLayerConfiguration> readLayer(const std::string& entries) {
    return ZLVARPathLayerConfiguration::fromDictionary(dictionary(entries));
}

// Lookup from a word gives an optional, empty for a word outside the table, and `rawValueOf` goes
// the other way. Both use the spelling in the property list, so changing a word here changes which
// files can be read.
TEST(ARPathConfigurationTest, WordsConvertExactlyBothWays) {
    EXPECT_EQ(enumFromRawValue<ZLVARViewDebugPathMode>("Path"), ZLVARViewDebugPathMode::path);
    EXPECT_EQ(enumFromRawValue<ZLVARViewDebugPathMode>("path"), std::nullopt);
    EXPECT_EQ(rawValueOf(ZLVARViewDebugPathMode::none), "None");
    EXPECT_EQ(enumFromRawValue<ZLVARPathObjectShapeType>("simpleCoin"), ZLVARPathObjectShapeType::simpleCoin);
    // Near misses of a valid word: other letter cases and a trailing space. The lookup neither
    // folds case nor trims.
    for (const char* word : {"simplecoin", "SimpleCoin", "SIMPLECOIN", "simpleCoin ", ""}) {
        SCOPED_TRACE(word);
        EXPECT_EQ(enumFromRawValue<ZLVARPathObjectShapeType>(word), std::nullopt);
    }
    // Every case of every enumeration comes back from its word, and no two cases share one.
    const auto roundTrips = [](const auto& table) {
        // If two cases shared a word, the lookup could return only one of them and the other would
        // fail its turn, so this loop also shows that the words are distinct. `decay_t` strips the
        // const that the table's entries carry, leaving the enumeration type for the lookup.
        for (const auto& [value, word] : table) {
            SCOPED_TRACE(std::string(word));
            EXPECT_EQ(enumFromRawValue<std::decay_t<decltype(value)>>(rawValueOf(value)), value);
        }
    };
    roundTrips(ZLVARRawValues<ZLVARPathType>::kTable);
    roundTrips(ZLVARRawValues<ZLVARPathStructureType>::kTable);
    roundTrips(ZLVARRawValues<ZLVARObjectType>::kTable);
    roundTrips(ZLVARRawValues<ZLVARObjectFileType>::kTable);
    roundTrips(ZLVARRawValues<ZLVARPathObjectShapeType>::kTable);
    roundTrips(ZLVARRawValues<ZLVARPathObjectAnimationType>::kTable);
    roundTrips(ZLVARRawValues<ZLVARViewDebugPathMode>::kTable);
    roundTrips(ZLVARRawValues<ARColorScheme>::kTable);
    // The loop above can only check entries that are in a table, so a forgotten case would pass it
    // unnoticed. The sizes pin the number of entries and have to change together with the
    // enumeration.
    EXPECT_EQ(ZLVARRawValues<ARColorScheme>::kTable.size(), 9u);
    EXPECT_EQ(ZLVARRawValues<ZLVARPathObjectShapeType>::kTable.size(), 7u);
}

TEST(ARPathConfigurationTest, RowCountsComeFromWholeCellsTimesTheDensityRoundedHalfAway) {
    const struct {
        int width;
        int xSpacing;
        const char* density;
        int least;
        int greatest;
    } cases[] = {
        {100, 30, "<key>min</key><real>0.5</real><key>max</key><real>1</real>", 2, 3},   // 1.5 -> 2
        {25, 30, "<key>min</key><real>0.5</real><key>max</key><real>1</real>", 0, 0},    // no whole cell
        {200, 40, "<key>min</key><real>0.3</real><key>max</key><real>0.5</real>", 2, 3}, // 1.5, 2.5 away
        {90, 30, "<key>min</key><integer>0</integer><key>max</key><true/>", 0, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " cm, spacing " << c.xSpacing << ", " << c.density);
        const auto built =
            readLayer(layer("directional", directionalParts(), c.width, c.xSpacing, c.density));
        // The count checks below dereference the layer, so a layer that did not build has to end
        // the test here.
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(built->leastObjectCount(), c.least);
        EXPECT_EQ(built->greatestObjectCount(), c.greatest);
    }
}

// Each case is a well-formed layer with one bad number, so the null result can be traced to that
// number. In the last one 300 / 30 gives 10 cells, hence a least count of 8 and a greatest of 2, a
// range that holds no value.
TEST(ARPathConfigurationTest, LayersWithoutUsableCountsAreSkippedWithAWarning) {
    const struct {
        const char* name;
        std::string entries;
    } cases[] = {
        {"xSpacing 0", layer("directional", directionalParts(), 100, 0)},
        {"zSpacing 0", layer("directional", directionalParts(), 100, 30,
                             "<key>min</key><real>0.5</real><key>max</key><real>1</real>", 0)},
        {"negative xSpacing", layer("directional", directionalParts(), 100, -30)},
        {"min above max", layer("directional", directionalParts(), 300, 30,
                                "<key>min</key><real>0.8</real><key>max</key><real>0.2</real>")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh capture for each case, so a warning from an earlier case cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_EQ(readLayer(c.entries), nullptr);
        EXPECT_TRUE(log.contains("Skipping AR path layer")) << "the skip is reported";
    }
}

TEST(ARPathConfigurationTest, LayersFollowTheFilesRules) {
    // The second of three layers lacks its density: the first and the third stay, in order.
    const auto three = ZLVARPathConfiguration::fromDictionary(dictionary(
        "<key>layers</key><array><dict>" + layer("directional", directionalParts(), 100) + "</dict><dict>" +
        layer("directional", directionalParts(), 200, 30, "") + "</dict><string>not a layer</string><dict>" +
        layer("directional", directionalParts(), 300) + "</dict></array>"));
    // The widths 100, 200 and 300 serve as labels that tell which layers survived. The string
    // among the dictionaries is passed over too, without ending the list.
    ASSERT_EQ(three->layers().size(), 2u);
    EXPECT_EQ(three->layers()[0]->width(), 100);
    EXPECT_EQ(three->layers()[1]->width(), 300);

    // Collectables without numberOfRepetitions: none builds, so the layer fails.
    const std::string coin = "<key>object</key>" + fileObject("path-coin");
    EXPECT_EQ(
        readLayer(layer("collectable", "<key>collectables</key><array><dict>" + coin + "</dict></array>")),
        nullptr);
    // One collectable without its count and one with it: the incomplete one is dropped alone and
    // the layer stays. The layer fails only when no collectable is left, as in the check before.
    const auto coins = readLayer(layer("collectable", "<key>collectables</key><array><dict>" + coin +
                                                          "</dict><dict><key>numberOfRepetitions</key>"
                                                          "<integer>3</integer>" +
                                                          coin + "</dict></array>"));
    ASSERT_NE(coins, nullptr);
    ASSERT_TRUE(coins->collectables().has_value());
    ASSERT_EQ(coins->collectables()->size(), 1u);
    EXPECT_EQ((*coins->collectables())[0]->numberOfRepetitions(), 3);
    EXPECT_EQ((*coins->collectables())[0]->object()->file()->nodeName(), "path-coin");

    // A scan layer keeps its background when its directional object has no type.
    const std::string background =
        "<key>background</key><dict><key>object</key>" + fileObject("path-hexagon") + "</dict>";
    // The directional part is present here but its object has an animation and no type, so the
    // object does not build. For a scan layer that costs only the directional part, whereas a
    // directional layer whose object fails is dropped whole.
    const auto scan = readLayer(layer(
        "scan",
        background +
            "<key>directional</key><dict><key>object</key><dict><key>animation</key><dict/></dict></dict>"));
    ASSERT_NE(scan, nullptr);
    EXPECT_EQ(scan->directional(), nullptr);
    ASSERT_NE(scan->background(), nullptr);
    EXPECT_EQ(scan->background()->object()->file()->nodeName(), "path-hexagon");
    // The same background with a complete directional part keeps both, which shows that the null
    // above came from the missing type and not from the layer being a scan layer.
    EXPECT_NE(readLayer(layer("scan", background + directionalParts()))->directional(), nullptr);
    EXPECT_EQ(readLayer(layer("background", directionalParts())), nullptr) << "a background layer needs one";
    EXPECT_EQ(readLayer(layer("carpet", background)), nullptr) << "an unknown layer type";
}

TEST(ARPathConfigurationTest, NamesThatCouldLeaveTheSceneFolderDropTheirObject) {
    // Each pair has one bad name and one good one, so both the scene and the node name have to be
    // checked on their own. The bad names cover a parent step with a slash, a slash alone, two
    // dots alone and two dots inside a word.
    for (const auto& [scene, node] : std::vector<std::pair<std::string, std::string>>{
             {"../secrets", "path-arrow"}, {"path-objects", "a/b"}, {"..", "path-arrow"}, {"ok", "x..y"}}) {
        SCOPED_TRACE(scene + " " + node);
        LogCapture log;
        // The object's own dictionary is the root of the text here, so it is read directly instead
        // of through the helper that adds the surrounding elements.
        const auto object = ZLVARObjectConfiguration::fromDictionary(
            *ZLVPropertyListReader::read(fileObject(node, scene))->asDictionary());
        EXPECT_EQ(object, nullptr);
        EXPECT_TRUE(log.contains("not a plain name"));
        EXPECT_EQ(readLayer(layer("directional", "<key>directional</key><dict><key>object</key>" +
                                                     fileObject(node, scene) + "</dict>")),
                  nullptr)
            << "the layer goes with its object";
    }
    // A child object that does not build leaves the parent without a child.
    const auto parent = ZLVARObjectConfiguration::fromDictionary(dictionary(
        "<key>type</key><string>none</string><key>animation</key><dict><key>type</key><string>scale</string>"
        "</dict><key>childObject</key>" +
        fileObject("x", "../y")));
    // A failed child is less severe than a failed object of a layer: the parent still builds, with
    // a null child. Its animation names a type but no duration, which gives the default of one
    // second.
    ASSERT_NE(parent, nullptr);
    EXPECT_EQ(parent->childObject(), nullptr);
    EXPECT_EQ(parent->animation()->type(), ZLVARPathObjectAnimationType::scale);
    EXPECT_DOUBLE_EQ(parent->animation()->duration(), 1.0);
}

TEST(ARPathConfigurationTest, MissingOrIllTypedKeysGiveTheAbsentValuesAndRealsAreSinglePrecision) {
    // None of the keys the model reads is present, so every value checked below is the one used
    // for an absent key.
    const auto defaults = ZLVARPathConfiguration::fromDictionary(dictionary("<key></key><string></string>"));
    EXPECT_EQ(defaults->name(), "Unknown");
    EXPECT_TRUE(defaults->layers().empty());
    EXPECT_EQ(defaults->accuracy(), ARPathAccuracy::bad);
    EXPECT_EQ(defaults->redrawTimeInterval(), 1.0);
    EXPECT_EQ(defaults->destinationDrawDistance(), 10.0);
    EXPECT_EQ(defaults->colorScheme(), ARColorScheme::white);
    EXPECT_EQ(defaults->pathMode(), ZLVARPathStructureType::grid);
    EXPECT_EQ(defaults->objectAnimation(), ZLVARPathObjectAnimationType::fade);
    EXPECT_FALSE(defaults->shouldCollect());
    EXPECT_EQ(defaults->settings().subSectionWidth, 100);
    EXPECT_EQ(defaults->settings().drawObjectTimeInterval, static_cast<double>(0.3)) << "a literal default";

    // Mixes wrong types, unknown words and out-of-range numbers in one dictionary. A key that
    // cannot be used falls back to its own default and leaves its neighbours as read.
    const auto read = ZLVARPathConfiguration::fromDictionary(dictionary(
        "<key>name</key><string>mine</string><key>redrawTimeInterval</key><real>2.7</real>"
        "<key>destinationDrawDistance</key><string>25</string><key>color</key><string>Green</string>"
        "<key>path mode</key><string>line</string><key>animation</key><string>sparkle</string>"
        "<key>draw subsection interval</key><real>0.3</real><key>objects min distance</key><real>-2.9</real>"
        "<key>sub section width</key><string>90</string><key>should collect</key><true/>"
        "<key>grid count</key><real>1e300</real>"));
    EXPECT_EQ(read->name(), "mine");
    EXPECT_EQ(read->redrawTimeInterval(), 2.0) << "read as an integer";
    EXPECT_EQ(read->destinationDrawDistance(), 10.0) << "a word where a number belongs";
    EXPECT_EQ(read->colorScheme(), ARColorScheme::white) << "words keep their letter case";
    EXPECT_EQ(read->pathMode(), ZLVARPathStructureType::line);
    // An unknown word is treated like an absent key, so "sparkle" gives the default animation and
    // not a failed configuration.
    EXPECT_EQ(read->objectAnimation(), ZLVARPathObjectAnimationType::fade);
    // The value of 0.3 after a trip through single precision and back to double. It differs from
    // the plain 0.3 of the default, and the comparison is exact, so reading the number in double
    // precision would fail here.
    EXPECT_EQ(read->settings().drawObjectTimeInterval, 0.30000001192092896);
    // Truncation makes -2.9 into -2; rounding down or to the nearest would both give -3.
    EXPECT_EQ(read->settings().sectionItemObjectsMinDistance, -2) << "toward zero";
    EXPECT_EQ(read->settings().subSectionWidth, 100);
    // Converting 1e300 straight to an integer is undefined behaviour in C++, so the value has to
    // be clamped before it is converted.
    EXPECT_EQ(read->settings().gridCount, 2147483647) << "held within the integer range";
    EXPECT_TRUE(read->shouldCollect());
}

// Two values are kept apart: the interval as read, which may be zero or negative, and the timer's
// interval, which is that value raised to at least 0.1 s. An interval of 0.5 is first read as the
// integer 0 and therefore ends at 0.1, not at 0.5.
TEST(ARPathConfigurationTest, TheRedrawTimerNeverRunsFasterThanATenthOfASecond) {
    const struct {
        const char* value;
        double interval;
        double timer;
    } cases[] = {{"<real>0.5</real>", 0.0, 0.1},
                 {"<integer>0</integer>", 0.0, 0.1},
                 {"<integer>-3</integer>", -3.0, 0.1},
                 {"<real>2.7</real>", 2.0, 2.0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        const auto configuration = ZLVARPathConfiguration::fromDictionary(
            dictionary(std::string("<key>redrawTimeInterval</key>") + c.value));
        EXPECT_EQ(configuration->redrawTimeInterval(), c.interval);
        LogCapture log;
        EXPECT_EQ(configuration->redrawTimerInterval(), c.timer);
        // The message is logged once when the floor changes the value and not at all when the
        // interval is used as it stands, as with 2.0.
        EXPECT_EQ(log.count("AR path redraw interval"), c.timer == c.interval ? 0u : 1u);
    }
}

} // namespace
