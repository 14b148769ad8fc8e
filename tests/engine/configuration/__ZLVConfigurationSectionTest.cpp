/*
 * Exercises a configuration section through a small sample catalogue: items are registered, read,
 * set, loaded from JSON, merged, stored and compared. A log capture in the fixture records what
 * refusals write, so many tests check the returned value and the logged line together. The loading
 * rules are table-driven: one row holds a document, the values expected afterwards and the log
 * lines. Storage tests write a section to a string stream and read it into an empty one, so what
 * comes back must come from the bytes. An item carries a "set" state apart from its value, and
 * both merging and equality depend on it.
 */
#include "engine/configuration/__ZLVConfigurationSection.h"

#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVLogger.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

namespace {

// A small catalogue with one item of every type, a read-only item, a required text and an alias.
class SampleSection : public __ZLVConfigurationSection {
public:
    // The identifiers 0 to 5 appear as bare numbers in the tests below, and the defaults 3, 1.5
    // and "abc" are repeated in the load table, so a change to either has to be carried through
    // there.
    explicit SampleSection(bool isMutable, const std::string& identifier = "Sample")
        : __ZLVConfigurationSection(identifier, isMutable) {
        addInteger(0, "count", "How many (items)", kPublic, 3);
        addFloat(1, "periodInSeconds", "Period (in seconds)", kPublic, 1.5);
        addString(2, "name", "A name", kPublic, "abc", {"Private"});
        // Read-only holds against setters and merges that ask for the check; loading from JSON
        // still writes this item.
        addBoolean(3, "isEnabled", "Switch", kReadOnly, false);
        addStringList(4, "uuids", "Identifiers", kPublic);
        // Registered without a default, so it reads as an empty string until a document supplies a
        // value.
        addString(5, "url", "Required address", kReadOnly);
        // Has to follow the registration of item 3, because an alias for an identifier that does
        // not exist yet is refused.
        addItemAlias("enabled", 3);
    }
};

// Parses `text` and loads it into `section`; the document lives only for the call.
void load(__ZLVConfigurationSection& section, const std::string& text) {
    JsonDocument document(text);
    // ASSERT needs a function returning void and leaves just this helper, not the calling test.
    // After a parse error the test therefore carries on with a section that was not loaded.
    ASSERT_TRUE(document.ok()) << text;
    // True means that the root was an object. It is returned even when single members were
    // refused, which is why table rows with failing items can go through this helper.
    EXPECT_TRUE(section.loadFromJson(document.root()));
}

// Verbose lines are filtered by default; these tests look at every level.
class ConfigurationSectionTest : public ::testing::Test {
protected:
    void SetUp() override { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    // The level is set through static calls and so outlives the fixture; without this reset, later
    // tests in the same program would run at verbose level.
    void TearDown() override { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
    // Each test runs on a fixture object of its own, so lines logged by one test do not count in
    // the next.
    LogCapture log;
};

TEST_F(ConfigurationSectionTest, FreshSectionReadsItsDefaults) {
    const SampleSection section(false);
    EXPECT_EQ(section.getInteger(0), 3);
    EXPECT_DOUBLE_EQ(section.getFloat(1), 1.5);
    EXPECT_EQ(section.getString(2), "abc");
    EXPECT_FALSE(section.getBoolean(3));
    EXPECT_TRUE(section.getStringList(4).value().empty());
    EXPECT_EQ(section.getString(5), "");
    // Durations are derived from the float item and counted in microseconds: 1.5 seconds gives
    // 1'500'000.
    EXPECT_EQ(section.getDuration(1).count(), 1'500'000);
    // Reading defaults logs nothing, not even for the required text that has no value yet.
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigurationSectionTest, KeysAndAliasesMatchWithoutRegardToCaseButUntrimmed) {
    const SampleSection section(false);
    // The second argument chooses whether a failed lookup is logged; a miss returns -999999 either
    // way.
    EXPECT_EQ(section.getKey("isEnabled", true), 3);
    EXPECT_EQ(section.getKey("ISENABLED", true), 3);
    EXPECT_EQ(section.getKey("Enabled", true), 3);
    // The name is the key as registered, even though the same item was just found through its
    // alias.
    EXPECT_EQ(section.getName(3), "isEnabled");
    EXPECT_EQ(section.getInteger("COUNT"), 3);
    EXPECT_TRUE(log.lines().empty());

    EXPECT_EQ(section.getKey(" count", true), -999999);
    // The two blanks after "item" are intended: one belongs to the message, the other is the first
    // character of the key that was looked up.
    EXPECT_TRUE(log.contains("WARNING] Config item  count does not exist"));
    // Cleared so that the silent lookup below can be checked against an empty log.
    log.clear();
    EXPECT_EQ(section.getKey("nothing", false), -999999);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigurationSectionTest, KeysLongerThanTheStackBufferStillMatchWithoutRegardToCase) {
    // Lookups lower-case into a buffer on the stack; longer keys take the heap, with the same result.
    for (const size_t length :
         {__ZLVConfigurationSection::kStackKeyLength - 1, __ZLVConfigurationSection::kStackKeyLength,
          __ZLVConfigurationSection::kStackKeyLength + 1, size_t{300}}) {
        // The lengths lie one below, at and one above the buffer size, plus 300 well beyond it, so
        // a mistake by one at the boundary shows up. The trace names the failing length.
        SCOPED_TRACE(length);
        SampleSection section(true);
        // "long" supplies four characters, so the key is exactly `length` long. A length under 4
        // would wrap the unsigned subtraction.
        const std::string key = "long" + std::string(length - 4, 'K');
        ASSERT_TRUE(section.addFloat(10, key, "A long key", __ZLVConfigurationSection::kPublic, 2.5));
        std::string upper = key;
        for (char& c : upper) {
            // toupper is undefined for negative values other than EOF, and a plain char may be
            // negative, hence the step through unsigned char.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        EXPECT_EQ(section.getKey(upper, true), 10);
        EXPECT_EQ(section.getFloat(upper), 2.5);
        // One character more must miss: the whole key is compared, not just a leading part of it.
        EXPECT_EQ(section.getKey(upper + "x", false), __ZLVConfigurationSection::kNoItem);
    }
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigurationSectionTest, RegistrationRefusesRepeatedIdentifiersAndKeys) {
    SampleSection section(true);
    // Compared again after the refused registrations, to show that none of them left a trace such
    // as a half-added item or a changed key.
    const SampleSection before = section;
    // The identifier is taken although the key is new. This is logged as an error, whereas a
    // repeated key with a free identifier, as below, is logged as a warning.
    EXPECT_FALSE(section.addInteger(3, "other", "", __ZLVConfigurationSection::kPublic, 1));
    EXPECT_TRUE(log.contains("ERROR] Key 3 already exists, cannot add config item other"));
    EXPECT_FALSE(section.addFloat(9, "COUNT", "", __ZLVConfigurationSection::kPublic, 1.0));
    EXPECT_TRUE(log.contains("WARNING] Config item COUNT is already added, skipping"));
    // "ENABLED" is no item's own key but matches the alias of item 3, so aliases block new
    // registrations just as keys do.
    EXPECT_FALSE(section.addBoolean(9, "ENABLED", "", __ZLVConfigurationSection::kPublic, true));
    EXPECT_TRUE(section == before);

    EXPECT_FALSE(section.addItemAlias("ghost", 42));
    EXPECT_TRUE(log.contains("ERROR] Config item with key 42 does not exist"));
    // An alias may take a key over from another item.
    EXPECT_TRUE(section.addItemAlias("NAME", 0));
    // "name" used to lead to item 2. The alias replaces that entry, so the same lookup now gives
    // 0.
    EXPECT_EQ(section.getKey("name", false), 0);
}

TEST_F(ConfigurationSectionTest, TypedReadsOfMissingOrMistypedItemsGiveFallbacks) {
    const SampleSection section(false);
    // Item 1 exists but holds a float. A read of the wrong type converts nothing and returns the
    // same fallback as a missing item; just the log line tells the two cases apart.
    EXPECT_EQ(section.getInteger(1), -999999);
    EXPECT_TRUE(log.contains("WARNING] Config item periodInSeconds has a different type"));
    EXPECT_EQ(section.getInteger(47), -999999);
    EXPECT_TRUE(log.contains("ERROR] Config item with key 47 does not exist"));
    EXPECT_DOUBLE_EQ(section.getFloat(47), -999999.0);
    EXPECT_EQ(section.getString(47), "");
    EXPECT_FALSE(section.getBoolean(47));
    EXPECT_EQ(section.getStringList(47), __ZLVStringList());
    // A duration falls back to zero and not to -999999 seconds, although it is read from a float
    // item whose own fallback is -999999.0.
    EXPECT_EQ(section.getDuration(47).count(), 0);
    EXPECT_EQ(section.getName(47), "");

    log.clear();
    EXPECT_EQ(section.getInteger("missing"), -999999);
    EXPECT_DOUBLE_EQ(section.getFloat("missing"), -999999.0);
    EXPECT_EQ(section.getString("missing"), "");
    EXPECT_FALSE(section.getBoolean("missing"));
    EXPECT_EQ(section.getStringList("missing"), __ZLVStringList());
    // The count is exact: each of the five reads by key logs one line, so no getter may report the
    // same miss twice.
    EXPECT_EQ(log.count("WARNING] Config item missing does not exist"), 5u);
}

TEST_F(ConfigurationSectionTest, SettersByKeyHonourMutabilityAndReadOnlyFlags) {
    SampleSection section(true);
    // The third argument asks for the read-only check. With true the write is refused and the
    // value stays; with false, as in the next call through the alias, the same item accepts it.
    EXPECT_FALSE(section.setBoolean("isEnabled", true, true));
    EXPECT_TRUE(log.contains("WARNING] Config item isEnabled is read-only"));
    EXPECT_FALSE(section.getBoolean(3));
    EXPECT_TRUE(section.setBoolean("ENABLED", true, false));
    EXPECT_TRUE(section.getBoolean(3));

    EXPECT_TRUE(section.setInteger("count", -7, true));
    EXPECT_EQ(section.getInteger(0), -7);
    EXPECT_TRUE(section.setFloat("periodInSeconds", 2.25, true));
    // The duration follows the value just set: 2.25 seconds gives 2'250'000 microseconds.
    EXPECT_EQ(section.getDuration(1).count(), 2'250'000);
    EXPECT_TRUE(section.setString("name", "xyz", true));
    EXPECT_EQ(section.getString(2), "xyz");

    // A float setter does not convert for an integer item, not even for 1.0, which would fit
    // exactly.
    EXPECT_FALSE(section.setFloat("count", 1.0, true));
    EXPECT_TRUE(log.contains("WARNING] Config item count has a different type"));
    // Turning the read-only check off does not soften the other rules: an unknown key is still
    // refused and logged.
    EXPECT_FALSE(section.setInteger("nothing", 1, false));
    EXPECT_TRUE(log.contains("WARNING] Config item nothing does not exist"));

    // Mutability is tested apart from the read-only flag: all four calls pass false for the check
    // and are refused all the same.
    SampleSection immutable(false);
    for (bool done :
         {immutable.setInteger("count", 1, false), immutable.setFloat("periodInSeconds", 1.0, false),
          immutable.setString("name", "n", false), immutable.setBoolean("isEnabled", true, false)}) {
        EXPECT_FALSE(done);
    }
    EXPECT_EQ(log.count("WARNING] Configuration is immutable, won't set config item"), 4u);
    // Equality takes the "set" state into account, so this also shows that the refused setters
    // marked nothing as set.
    EXPECT_TRUE(immutable == SampleSection(false));
}

// ---- Loading from JSON: one row per rule ----------------------------------------------------------

struct LoadCase {
    const char* name;
    // A member may be repeated inside the document. A first "isEnabled": true moves the item off
    // its default, so that a later false, or a kept true, can be told from an untouched item.
    const char* json;
    // The effective values afterwards (items not named keep their defaults).
    int64_t count;
    double period;
    const char* text;
    bool enabled;
    // An empty list demands a silent load. A filled list demands that these pieces occur in the
    // log and says nothing about further lines.
    std::vector<const char*> expectedLines;
};

class ConfigurationSectionLoad : public ConfigurationSectionTest,
                                 public ::testing::WithParamInterface<LoadCase> {};

TEST_P(ConfigurationSectionLoad, AppliesEachMemberByItsType) {
    const LoadCase& c = GetParam();
    // Built immutable, so every row also shows that loading works without mutability.
    SampleSection section(false);
    load(section, c.json);
    EXPECT_EQ(section.getInteger(0), c.count);
    // NaN compares unequal to itself, so a row expecting it needs this branch; the comparison
    // below would fail even on the right result.
    if (std::isnan(c.period)) {
        EXPECT_TRUE(std::isnan(section.getFloat(1)));
    } else {
        EXPECT_DOUBLE_EQ(section.getFloat(1), c.period);
    }
    EXPECT_EQ(section.getString(2), c.text);
    EXPECT_EQ(section.getBoolean(3), c.enabled);
    for (const char* line : c.expectedLines) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    if (c.expectedLines.empty()) {
        // The text after << is evaluated just when the check fails, so front() is not called on an
        // empty list.
        EXPECT_TRUE(log.lines().empty()) << log.lines().front();
    }
}

// Fields in a row are positional: name, document, then the expected count, period, text and
// switch, then log pieces. For example {"count": 2.7} must read back as 2 and {"count": "42abc"}
// as 42, while null keeps 3 and logs. The lambda turns the row name into the test name, so names
// must be unique and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Table, ConfigurationSectionLoad,
    ::testing::Values(
        LoadCase{"IntegerFromFraction", R"({"count": 2.7})", 2, 1.5, "abc", false, {}},
        LoadCase{"IntegerFromNegativeFraction", R"({"count": -2.7})", -2, 1.5, "abc", false, {}},
        LoadCase{"IntegerFromTextWithLetters", R"({"count": "42abc"})", 42, 1.5, "abc", false, {}},
        LoadCase{"IntegerFromTextWithoutDigits", R"({"count": "abc"})", 0, 1.5, "abc", false, {}},
        LoadCase{"IntegerFromNullKeepsValue",
                 R"({"count": null})",
                 3,
                 1.5,
                 "abc",
                 false,
                 {"Cannot parse int from JsonValue", "WARNING] Failed to parse config item count"}},
        LoadCase{"IntegerFromBooleanKeepsValue",
                 R"({"count": true})",
                 3,
                 1.5,
                 "abc",
                 false,
                 {"WARNING] Failed to parse config item count"}},
        LoadCase{"FloatFromInteger", R"({"periodInSeconds": 3})", 3, 3.0, "abc", false, {}},
        LoadCase{"FloatFromText", R"({"periodInSeconds": "2.5 s"})", 3, 2.5, "abc", false, {}},
        LoadCase{"BooleanTrueInAnyCase", R"({"isEnabled": "tRuE"})", 3, 1.5, "abc", true, {}},
        LoadCase{"BooleanEnabledInAnyCase", R"({"isEnabled": "ENABLED"})", 3, 1.5, "abc", true, {}},
        LoadCase{"BooleanOtherTextIsFalse",
                 R"({"isEnabled": true, "isEnabled": "yes"})",
                 3,
                 1.5,
                 "abc",
                 false,
                 {}},
        LoadCase{"BooleanFromNonZeroNumber", R"({"isEnabled": 0.5})", 3, 1.5, "abc", true, {}},
        LoadCase{"BooleanFromZero", R"({"isEnabled": true, "isEnabled": 0})", 3, 1.5, "abc", false, {}},
        LoadCase{"BooleanFromNullKeepsValue",
                 R"({"isEnabled": true, "isEnabled": null})",
                 3,
                 1.5,
                 "abc",
                 true,
                 {"Cannot parse bool from JsonValue", "WARNING] Failed to parse config item isEnabled"}},
        LoadCase{"NumberForTextIsRefusedOthersApplied",
                 R"({"name": 5, "count": 9})",
                 9,
                 1.5,
                 "abc",
                 false,
                 {"WARNING] [Sample] Unexpected data type for config item name",
                  "WARNING] Failed to parse config item name"}},
        LoadCase{"TextItemTakesTextUnchanged", R"({"name": " Ünïcode "})", 3, 1.5, " Ünïcode ", false, {}},
        LoadCase{"UnknownKeyIsLoggedAtInfo",
                 R"({"colour": 1})",
                 3,
                 1.5,
                 "abc",
                 false,
                 {"info] [Sample] Ignoring non-existent config item colour"}},
        LoadCase{"KeyIsNotTrimmed",
                 R"({" count": 1})",
                 3,
                 1.5,
                 "abc",
                 false,
                 {"[Sample] Ignoring non-existent config item  count"}},
        LoadCase{"KeysAndAliasesInAnyCase", R"({"COUNT": 4, "eNaBlEd": true})", 4, 1.5, "abc", true, {}},
        LoadCase{"LastMemberForAnItemWins",
                 R"({"enabled": false, "count": 1, "isEnabled": true, "Count": 2})",
                 2,
                 1.5,
                 "abc",
                 true,
                 {}},
        LoadCase{"ReadOnlyItemsAreLoaded", R"({"isEnabled": 1})", 3, 1.5, "abc", true, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConfigurationSectionTest, LoadingIgnoresMutabilityAndMarksItemsSet) {
    SampleSection section(false);
    load(section, R"({"count": 3})");
    // The same value as the default, but now set: the two sections differ.
    EXPECT_EQ(section.getInteger(0), 3);
    EXPECT_FALSE(section == SampleSection(false));
}

TEST_F(ConfigurationSectionTest, UnknownKeysOfTheSdkSectionAreSilent) {
    // The identifier alone changes the logging: under "Sample" an unknown key gives an info line,
    // under "SDK" it gives none.
    SampleSection section(false, "SDK");
    load(section, R"({"somethingElse": 1, "count": 5})");
    EXPECT_EQ(section.getInteger(0), 5);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(ConfigurationSectionTest, StringListsFromArraysAndObjects) {
    SampleSection section(false);
    load(section, R"({"uuids": ["a", {"index": 0, "value": "b"}]})");
    // In an array the position is the key. The second element's own "index": 0 is ignored, so "b"
    // lands at 1 and does not replace "a" at 0.
    EXPECT_EQ(section.getStringList(4).value(), (std::map<int32_t, std::string>{{0, "a"}, {1, "b"}}));
    load(section, R"({"UUIDS": {"2": "x", "0": "y"}})");
    const __ZLVStringList list = section.getStringList("uuids");
    // In an object the member names are the keys, taken as numbers. The new list replaces the
    // earlier one as a whole: entry 1 from the first load is gone.
    EXPECT_EQ(list.value(), (std::map<int32_t, std::string>{{0, "y"}, {2, "x"}}));
    // A loaded list sits in the list's default value and not in its set value, so hasValue() and
    // isSet() stay false while value() still returns the entries.
    EXPECT_EQ(list.defaultValue(), list.value());
    EXPECT_FALSE(list.hasValue());
    EXPECT_FALSE(list.isSet());

    load(section, R"({"uuids": "x"})");
    EXPECT_TRUE(log.contains("String List is not a JSON array or object"));
    EXPECT_TRUE(log.contains("Failed to parse config item uuids"));
    // The failed load leaves the list of the previous load in place and does not clear it.
    EXPECT_EQ(section.getStringList(4).value(), (std::map<int32_t, std::string>{{0, "y"}, {2, "x"}}));
}

TEST_F(ConfigurationSectionTest, RequiredTextReadsEmptyUntilLoaded) {
    SampleSection section(false);
    EXPECT_EQ(section.getString(5), "");
    load(section, R"({"url": "https://example.org"})");
    EXPECT_EQ(section.getString(5), "https://example.org");
}

TEST_F(ConfigurationSectionTest, ValueThatIsNotAnObjectChangesNothing) {
    for (const char* text : {"[1, 2]", "\"count\"", "7", "true", "null"}) {
        SampleSection section(false);
        // Parsed here and not through load(), because that helper expects loadFromJson to succeed.
        JsonDocument document(text);
        ASSERT_TRUE(document.ok());
        EXPECT_FALSE(section.loadFromJson(document.root())) << text;
        // The comparison covers flags as well as values, so nothing may have been marked as set
        // before the refusal.
        EXPECT_TRUE(section == SampleSection(false)) << text;
    }
}

// Numbers that do not fit an integer item never reach a plain conversion; non-finite numbers are not
// configuration values at all.
TEST_F(ConfigurationSectionTest, NoNonFiniteOrOutOfRangeNumberReachesAnInteger) {
    struct Case {
        const char* json;
        int64_t count;
    };
    // Inside the 32-bit range the value is truncated toward zero; a text without digits reads as 0.
    for (const Case& c :
         {Case{R"({"count": 2147483647.9})", 2147483647}, Case{R"({"count": -2147483648.9})", -2147483648LL},
          Case{R"({"count": "nan"})", 0}, Case{R"({"count": "-inf"})", 0}}) {
        SampleSection section(false);
        load(section, c.json);
        // The range applies to the truncated value: 2147483647.9 becomes 2147483647 and is
        // accepted, while 2147483648 in the next table is refused.
        EXPECT_EQ(section.getInteger(0), c.count) << c.json;
    }
    // Beyond it the item is refused and keeps its default.
    for (const char* json :
         {R"({"count": 1e300})", R"({"count": -1e300})", R"({"count": 2147483648})",
          R"({"count": -2147483649})", R"({"count": 1e999})", R"({"count": "99999999999"})"}) {
        SampleSection section(false);
        load(section, json);
        // 1e999 is beyond a double and 99999999999 arrives as text; both must end in the same
        // refusal as the plain numbers just outside the range.
        EXPECT_EQ(section.getInteger(0), SampleSection(false).getInteger(0)) << json;
        EXPECT_TRUE(log.contains("Failed to parse config item count")) << json;
    }
    for (const char* json : {R"({"periodInSeconds": "nan"})", R"({"periodInSeconds": "-inf"})",
                             R"({"periodInSeconds": "1e999"})"}) {
        SampleSection section(false);
        load(section, json);
        // A float item has no default reading for such texts: where an integer item takes "nan" as
        // 0, this one keeps 1.5 and logs.
        EXPECT_DOUBLE_EQ(section.getFloat(1), 1.5) << json;
        EXPECT_EQ(section.getDuration(1).count(), 1'500'000) << json;
        EXPECT_TRUE(log.contains("[Sample] Config item periodInSeconds is not a finite number")) << json;
    }
}

// ---- Merge -----------------------------------------------------------------------------------------

TEST_F(ConfigurationSectionTest, MergeTakesOnlySetItemsAndMarksThemSet) {
    const auto base = std::make_shared<SampleSection>(false);
    auto layer = std::make_shared<SampleSection>(true);
    // The layer was built mutable for this call; the same setter on an immutable section would be
    // refused.
    ASSERT_TRUE(layer->setString("name", "layer", false));

    const auto merged = base->merge(layer, false);
    EXPECT_EQ(merged->getString(2), "layer");
    // The layer holds a count of 3 too, but as a default that was not set, so nothing is taken
    // from it for this item.
    EXPECT_EQ(merged->getInteger(0), 3);
    EXPECT_EQ(merged->getIdentifier(), "Sample");
    // The layer is mutable and the base is not; the result follows the base.
    EXPECT_FALSE(merged->isMutable());
    EXPECT_TRUE(*base == SampleSection(false));

    // The merged item is marked set, so it travels on through a merge into fresh defaults.
    const auto again = std::make_shared<SampleSection>(false)->merge(merged, false);
    EXPECT_EQ(again->getString(2), "layer");
    // Only that item differs from the defaults.
    auto expected = std::make_shared<SampleSection>(true);
    expected->setString("name", "layer", false);
    // The expected side goes through a merge as well, because equality includes mutability:
    // `expected` itself is mutable and would differ from the immutable result.
    EXPECT_TRUE(*again == *std::make_shared<SampleSection>(false)->merge(expected, false));
}

TEST_F(ConfigurationSectionTest, MergeWithReadOnlyCheckSkipsReadOnlyItems) {
    const auto base = std::make_shared<SampleSection>(false);
    auto layer = std::make_shared<SampleSection>(true);
    // The check is off here, since otherwise the layer itself would refuse the read-only item and
    // the merge would have nothing to skip.
    layer->setBoolean("isEnabled", true, false);
    layer->setInteger("count", 8, false);
    const auto checked = base->merge(layer, true);
    EXPECT_FALSE(checked->getBoolean(3));
    // Skipping one read-only item does not stop the merge; the writable item of the same layer
    // still arrives.
    EXPECT_EQ(checked->getInteger(0), 8);
    EXPECT_TRUE(log.contains("WARNING] Config item isEnabled is read-only"));
    EXPECT_TRUE(base->merge(layer, false)->getBoolean(3));
}

TEST_F(ConfigurationSectionTest, MergedStringListTakesTheEffectiveList) {
    const auto base = std::make_shared<SampleSection>(false);
    auto layer = std::make_shared<SampleSection>(false);
    // An immutable layer will do here, because the list comes in through loading and not through a
    // setter.
    load(*layer, R"({"uuids": ["u1", "u2"]})");
    const auto merged = base->merge(layer, false);
    // The loaded list reports isSet() as false, yet the merge carries it over: what counts is the
    // item's state, not the flag inside the list.
    EXPECT_EQ(merged->getStringList(4).value(), (std::map<int32_t, std::string>{{0, "u1"}, {1, "u2"}}));
}

// ---- Storage and equality -----------------------------------------------------------------------

std::string write(__ZLVConfigurationSection& section) {
    // The same method writes and reads, chosen by the operation argument, which is why this helper
    // takes a section that is not const.
    std::stringstream stream;
    EXPECT_TRUE(section.serialization(__ZLVSerializationOperation::Serialize, stream));
    return stream.str();
}

TEST_F(ConfigurationSectionTest, WriteAndReadBackIntoAnEmptySection) {
    SampleSection section(true);
    section.setInteger("count", 11, false);
    section.setBoolean("isEnabled", true, false);
    load(section, R"({"uuids": {"5": "five"}, "url": "u"})");
    section.addItemAlias("other", 0);

    std::stringstream stream(write(section));
    // Starts with an empty identifier, immutable and without items, so the identifier, mutability,
    // items and alias checked below can come from the stored bytes alone.
    __ZLVConfigurationSection restored("", false);
    ASSERT_TRUE(restored.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_TRUE(restored == section);
    EXPECT_EQ(restored.getIdentifier(), "Sample");
    EXPECT_TRUE(restored.isMutable());
    EXPECT_EQ(restored.getInteger("OTHER"), 11);

    // Set and has-value flags came back: the set items travel through a merge, the others do not.
    const auto merged = std::make_shared<SampleSection>(false)->merge(
        std::make_shared<__ZLVConfigurationSection>(restored), false);
    // The target had its own defaults, so 11 can arrive just because the stored item came back
    // marked as set.
    EXPECT_EQ(merged->getInteger(0), 11);
    EXPECT_TRUE(merged->getBoolean(3));
    EXPECT_EQ(merged->getString(5), "u");
    EXPECT_EQ(merged->getStringList(4).value(), (std::map<int32_t, std::string>{{5, "five"}}));
}

TEST_F(ConfigurationSectionTest, StoredDataDecidesWhichItemsExist) {
    __ZLVConfigurationSection small("Sample", false);
    small.addInteger(0, "count", "", __ZLVConfigurationSection::kPublic, 1);
    std::stringstream stream(write(small));
    __ZLVConfigurationSection restored("", false);
    ASSERT_TRUE(restored.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_EQ(restored.getInteger(0), 1);
    // Reading back does not fill in items from any catalogue: identifier 1 was not stored, so it
    // gives the fallback for a missing item.
    EXPECT_DOUBLE_EQ(restored.getFloat(1), -999999.0);
    EXPECT_TRUE(log.contains("ERROR] Config item with key 1 does not exist"));
}

TEST_F(ConfigurationSectionTest, AStoredItemWithoutItsNameReadsAsMissing) {
    // One integer item "n" (identifier 7) of a mutable section; its name entry is cut out of the
    // stored bytes, so the section read back knows the identifier but not its name.
    __ZLVConfigurationSection section("Sample", true);
    section.addInteger(7, "n", "", __ZLVConfigurationSection::kReadOnly, 1);
    std::string bytes = write(section);
    // These words have to match what the writer puts before a map and before a text. If the stored
    // layout changes, the search below finds nothing and the test stops there.
    const uint32_t mapWord = ZLV::serializationHash("ZLV") + 2000;
    const uint32_t textWord = ZLV::serializationHash("ZLV") + 3000;
    // Copies the number's bytes as they lie in memory. The argument's type sets the width, hence
    // the explicit uint64_t and int32_t at the calls.
    const auto le = [](auto number) {
        return std::string(reinterpret_cast<const char*>(&number), sizeof number);
    };
    // One map entry as stored: map word, entry count 1, identifier 7, text word, text length 1 and
    // the letter, which makes 4 + 8 + 4 + 4 + 8 + 1 = 29 bytes.
    const std::string names =
        le(mapWord) + le(uint64_t{1}) + le(int32_t{7}) + le(textWord) + le(uint64_t{1}) + "n";
    const size_t at = bytes.find(names);
    ASSERT_NE(at, std::string::npos);
    // The pattern must occur once, or the replacement could hit a different map and test something
    // else.
    ASSERT_EQ(bytes.find(names, at + 1), std::string::npos);
    // Leaves a well-formed map with no entries, 12 bytes in place of 29, so that reading succeeds
    // and just the name is absent.
    bytes.replace(at, names.size(), le(mapWord) + le(uint64_t{0}));

    std::stringstream stream(bytes);
    __ZLVConfigurationSection restored("", false);
    ASSERT_TRUE(restored.serialization(__ZLVSerializationOperation::Deserialize, stream));
    ASSERT_TRUE(restored.isMutable());
    log.clear();
    // Getters of another type and setters answer as for a missing item, without throwing.
    EXPECT_EQ(restored.getString(7), "");
    EXPECT_FALSE(restored.getBoolean(7));
    // "n" still leads to identifier 7, which is why the log speaks of key 7 and not of an unknown
    // item "n".
    EXPECT_FALSE(restored.setInteger("n", 2, true));
    EXPECT_FALSE(restored.setString("n", "x", false));
    EXPECT_EQ(log.count("ERROR] Config item with key 7 does not exist"), 4u);
    // A read of the right type needs no name and still gives the stored value.
    EXPECT_EQ(restored.getInteger(7), 1);
}

TEST_F(ConfigurationSectionTest, DamagedStorageFailsCleanly) {
    SampleSection section(true);
    const std::string bytes = write(section);

    __ZLVConfigurationSection fromEmpty("", false);
    std::stringstream empty;
    EXPECT_FALSE(fromEmpty.serialization(__ZLVSerializationOperation::Deserialize, empty));
    // An empty stream counts as failure but is not worth a log line, unlike the version mismatch
    // below.
    EXPECT_TRUE(log.lines().empty());

    std::string wrongVersion = bytes;
    // Changing one bit of the first byte is enough to make the version check fail.
    wrongVersion[0] ^= 1;
    std::stringstream wrong(wrongVersion);
    EXPECT_FALSE(fromEmpty.serialization(__ZLVSerializationOperation::Deserialize, wrong));
    EXPECT_TRUE(log.contains("Serialization version mismatch"));

    // Cut at every byte: each prefix fails without crashing.
    for (size_t length = 1; length < bytes.size(); ++length) {
        __ZLVConfigurationSection restored("", false);
        std::stringstream cut(bytes.substr(0, length));
        // Length 0 is covered above and the full length is left out, since that one must succeed.
        EXPECT_FALSE(restored.serialization(__ZLVSerializationOperation::Deserialize, cut)) << length;
    }
}

TEST_F(ConfigurationSectionTest, EqualityLooksAtEveryFlag) {
    SampleSection a(false);
    SampleSection b(false);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a == SampleSection(true));
    EXPECT_FALSE(a == SampleSection(false, "Other"));
    load(a, R"({"count": 3})"); // same value, but set
    EXPECT_FALSE(a == b);
    load(b, R"({"count": 3})");
    EXPECT_TRUE(a == b);
    // Values and flags are the same at this point; one extra alias alone makes the sections
    // unequal.
    b.addItemAlias("another", 0);
    EXPECT_FALSE(a == b);
}

} // namespace
