// The typed content accessors of the data storage that configurations and feature types use, on a
// real enciphered database in a temporary folder.
#include "engine/content/__ZLVDataStorage.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/configuration/__ZLVConfiguration.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/__ZLVFileHelper.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/model/__ZLVFeatureType.h"
#include "support/FeatureTypeFixtures.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// 30 characters and two control bytes make 32. The length is passed explicitly and must match the
// literal, since a larger number would read past its end.
const std::string kKey("content-accessor-key-32-bytes!\x01\x02", 32);
// Fills the site or building id where a configuration has none: the global scope uses it for both,
// a site scope for the building only.
constexpr int32_t kUnset = -999999;
// The one item the tests vary to tell configurations apart. The JSON in configurationWith spells
// out the same name, so both must change together.
constexpr const char* kItem = "dataCacheMaxAgeSeconds";

// Lowers the log threshold for one scope; the tests that expect the "nothing stored" messages
// create it first. The destructor returns to the default level, not to the level found before, so
// nested use would end the verbose logging early.
struct VerboseLogging {
    VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

// Builds a configuration from JSON that sets a single item; value 2 gives
// {"dataManagerConfiguration":{"dataCacheMaxAgeSeconds":2}}. The ids are handed to the constructor
// separately and are not part of the JSON.
std::shared_ptr<__ZLVConfiguration> configurationWith(int32_t value, int32_t siteId, int32_t buildingId) {
    JsonDocument document(R"({"dataManagerConfiguration":{"dataCacheMaxAgeSeconds":)" +
                          std::to_string(value) + "}}");
    return std::make_shared<__ZLVConfiguration>(document.root(), siteId, buildingId);
}

int64_t itemOf(const std::shared_ptr<__ZLVConfiguration>& configuration) {
    return configuration->getDataManagerConfiguration()->getInteger(std::string(kItem));
}

// A null pointer counts as not default, so a check with isDefault also proves that an object came
// back.
bool isDefault(const std::shared_ptr<__ZLVConfiguration>& configuration) {
    return configuration && *configuration == __ZLVConfiguration(false);
}

class DataStorageContentTest : public ::testing::Test {
protected:
    void SetUp() override { open(); }

    // Also called after storage.reset() to open the same file again with the same key, which makes
    // the following reads come from disk.
    void open() {
        storage = std::make_unique<__ZLVDataStorage>();
        storage->init(path, kKey);
        ASSERT_TRUE(storage->isInitialized());
    }

    // An empty condition counts the whole table; otherwise the text is handed to select as the
    // filter, such as "buildingId=7".
    size_t rowCount(const std::string& table, const std::string& condition = "") {
        return storage->select(table, "*", condition).size();
    }

    TempFolder folder;
    // Initialised from folder, so folder has to be declared first. Storage comes last and is
    // therefore destroyed before the folder.
    const std::string path = folder.file("zelvor-data-storage-test.sqlite3");
    std::unique_ptr<__ZLVDataStorage> storage;
};

TEST_F(DataStorageContentTest, ConfigurationScopesRoundTripThroughTheEncipheredFile) {
    storage->setGlobalConfiguration(configurationWith(2, kUnset, kUnset));
    storage->setSiteConfiguration(10, configurationWith(3, 10, kUnset));
    storage->setBuildingConfiguration(10, 100, configurationWith(4, 10, 100));
    storage.reset();
    // An unenciphered SQLite file starts with these 16 bytes. The closing zero byte belongs to
    // them, hence the explicit length.
    EXPECT_NE(__ZLVFileHelper::getContents(path, 16), std::string("SQLite format 3\0", 16));
    open();

    // Scopes do not fall back on each other: building 101 of site 10 gets the defaults although
    // site 10 has a configuration, and building 100 is not found under site 11.
    const struct {
        int32_t siteId;
        int32_t buildingId;
        int64_t expected; // -1: nothing stored, catalogue defaults
    } cases[] = {
        {kUnset, kUnset, 2}, {10, kUnset, 3}, {10, 100, 4}, {11, kUnset, -1}, {10, 101, -1}, {11, 100, -1},
    };
    for (const auto& c : cases) {
        VerboseLogging verbose;
        LogCapture log;
        const auto read = storage->getBuildingConfiguration(c.siteId, c.buildingId);
        ASSERT_TRUE(read);
        if (c.expected < 0) {
            EXPECT_TRUE(isDefault(read)) << c.siteId << "/" << c.buildingId;
            EXPECT_TRUE(log.contains("No configuration found for siteId=" + std::to_string(c.siteId) +
                                     " building=" + std::to_string(c.buildingId)));
        } else {
            // Global and site configurations are read here through the building accessor with
            // kUnset ids, so the three scopes share one table and one lookup.
            EXPECT_TRUE(*read ==
                        *configurationWith(static_cast<int32_t>(c.expected), c.siteId, c.buildingId));
        }
    }
    EXPECT_EQ(itemOf(storage->getGlobalConfiguration()), 2);
    EXPECT_EQ(itemOf(storage->getSiteConfiguration(10)), 3);
    // 900 is the default of the item, returned because nothing is stored for site 11.
    EXPECT_EQ(itemOf(storage->getSiteConfiguration(11)), 900);

    // Storing a scope again replaces its row: the value changes from 3 to 5 and the table keeps
    // three rows.
    storage->setSiteConfiguration(10, configurationWith(5, 10, kUnset));
    EXPECT_EQ(itemOf(storage->getSiteConfiguration(10)), 5);
    EXPECT_EQ(rowCount("configuration"), 3u);
    storage->clearConfiguration();
    EXPECT_EQ(rowCount("configuration"), 0u);
}

TEST_F(DataStorageContentTest, UnreadableConfigurationIsDroppedWithTheVersions) {
    // Three control bytes and seven letters stand where a serialised configuration belongs, so the
    // row is found but can't be read.
    storage->insert("configuration",
                    {{"buildingId", 7}, {"data", std::string("\x01\x02\x03garbage", 10)}, {"siteId", 3}},
                    true);
    // Two readable neighbours show how far the removal reaches: the same building id under another
    // site is deleted too, another building of the same site stays.
    storage->setBuildingConfiguration(4, 7, configurationWith(4, 4, 7));
    storage->setBuildingConfiguration(3, 8, configurationWith(8, 3, 8));
    storage->insert("versions", {{"data", std::string("v")}, {"siteId", 3}}, true);

    LogCapture log;
    const auto read = storage->getBuildingConfiguration(3, 7);
    EXPECT_TRUE(isDefault(read));
    EXPECT_TRUE(log.contains("Deserialization failed for buildingId= 7"));
    EXPECT_TRUE(log.contains("Clearing stored versions"));
    EXPECT_EQ(rowCount("configuration", "buildingId=7"), 0u); // every site's row of the building
    EXPECT_EQ(rowCount("configuration", "buildingId=8"), 1u);
    EXPECT_EQ(rowCount("versions"), 0u);
}

TEST_F(DataStorageContentTest, ConfigurationCutShortOrStoredEmptyReadsAsDefaults) {
    std::stringstream stream;
    // Serialises the way the storage does and keeps the first half, so reading starts well and
    // runs out of bytes midway, unlike the garbage row above.
    ZLV::serialize(stream, configurationWith(4, 3, 7));
    const std::string bytes = stream.str();
    storage->insert("configuration",
                    {{"buildingId", 7}, {"data", bytes.substr(0, bytes.size() / 2)}, {"siteId", 3}}, true);
    {
        LogCapture log;
        EXPECT_TRUE(isDefault(storage->getBuildingConfiguration(3, 7)));
        EXPECT_TRUE(log.contains("Deserialization failed for buildingId= 7"));
    }
    // A null configuration is stored as a row of its own, and reading it back gives the defaults
    // instead of a null pointer.
    storage->setBuildingConfiguration(3, 7, nullptr);
    EXPECT_EQ(rowCount("configuration", "buildingId=7"), 1u);
    EXPECT_TRUE(isDefault(storage->getBuildingConfiguration(3, 7)));
}

TEST(DataStorageContentClosedTest, ClosedStorageGivesEmptyResultsAndWritesNothing) {
    // init() is not called, so each accessor must return early: the getters with defaults or an
    // empty list, the setters without effect. Two getters and two setters log the message once
    // each, which makes the four counted below.
    __ZLVDataStorage storage;
    const auto featureTypes = fixtureFeatureTypes();
    LogCapture log;
    EXPECT_TRUE(isDefault(storage.getGlobalConfiguration()));
    storage.setGlobalConfiguration(configurationWith(2, kUnset, kUnset));
    EXPECT_TRUE(storage.getFeatureTypes().empty());
    storage.setFeatureTypes(featureTypes);
    EXPECT_EQ(log.count("Storage is not initialized, skipping storage operation"), 4u);
}

TEST_F(DataStorageContentTest, FeatureTypesRoundTripInStoredOrder) {
    {
        VerboseLogging verbose;
        LogCapture log;
        EXPECT_TRUE(storage->getFeatureTypes().empty());
        EXPECT_TRUE(log.contains("FeatureTypes are empty"));
    }
    const auto featureTypes = fixtureFeatureTypes();
    storage->setFeatureTypes(featureTypes);
    // Closing and reopening makes sure that the list is read from the file. Order matters as well,
    // since entries are compared index by index.
    storage.reset();
    open();

    const auto read = storage->getFeatureTypes();
    ASSERT_EQ(read.size(), featureTypes.size());
    for (size_t i = 0; i < read.size(); ++i) {
        ASSERT_TRUE(read[i]) << i;
        EXPECT_TRUE(*read[i] == *featureTypes[i]) << i;
    }
}

TEST_F(DataStorageContentTest, DamagedFeatureTypesKeepWhatWasReadAndAreDropped) {
    const auto featureTypes = fixtureFeatureTypes();
    std::stringstream whole;
    ZLV::serialize(whole, featureTypes);
    std::stringstream firstTwo;
    // The size of the first two entries serialised as a list marks where the third begins in the
    // whole list; 20 bytes more end inside it. This needs at least three fixtures and a list
    // header of equal size in both streams.
    ZLV::serialize(firstTwo, std::vector<std::shared_ptr<__ZLVFeatureType>>(featureTypes.begin(),
                                                                            featureTypes.begin() + 2));
    // The whole list, cut inside its third entry.
    const std::string cut = whole.str().substr(0, firstTwo.str().size() + 20);
    // Written straight under the key that getFeatureTypes reads, because setFeatureTypes would
    // store a complete list.
    storage->setKeyValueStore("FeatureTypes", cut);
    storage->insert("versions", {{"data", std::string("v")}, {"siteId", kUnset}}, true);

    LogCapture log;
    const auto read = storage->getFeatureTypes();
    // The two entries read before the break are still returned, whereas a damaged configuration is
    // replaced by defaults.
    ASSERT_EQ(read.size(), 2u);
    EXPECT_TRUE(*read[0] == *featureTypes[0]);
    EXPECT_TRUE(*read[1] == *featureTypes[1]);
    EXPECT_TRUE(log.contains("Deserialization failed for FeatureTypes"));
    // The damaged value is removed along with the stored versions, so a later read finds no
    // feature types instead of failing on the same bytes again.
    EXPECT_TRUE(storage->getKeyValueStore("FeatureTypes").empty());
    EXPECT_EQ(rowCount("versions"), 0u);
}

} // namespace
