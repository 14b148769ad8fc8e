#include "engine/model/__ZLVFeatureTypeCoordinator.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVSerialDispatchQueue.h"
#include "engine/model/__ZLVFeatureType.h"
#include "engine/model/__ZLVSite.h"
#include "support/FeatureTypeFixtures.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using FeatureTypes = std::vector<std::shared_ptr<__ZLVFeatureType>>;

const std::string kKey("feature-type-coordinator-key-32b!", 32);

std::shared_ptr<__ZLVFeatureType> featureType(const std::string& json) {
    JsonDocument document(json);
    return std::make_shared<__ZLVFeatureType>(document.root());
}

std::shared_ptr<__ZLVFeatureType> typed(const std::string& code, const std::string& featureTypeClass,
                                        const std::string& title = "") {
    return featureType(R"({"code":")" + code + R"(","title":")" + title + R"(","properties":{"class":")" +
                       featureTypeClass + "\"}}");
}

struct VerboseLogging {
    VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

class CountingListener : public __ZLVFeatureTypeCoordinatorListener {
public:
    void onFeatureTypesChanged() override { ++calls; }
    std::atomic<int> calls{0};
};

class FeatureTypeCoordinatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        storage->init(folder.file("zelvor-data-storage.sqlite3"), kKey);
        ASSERT_TRUE(storage->isInitialized());
        coordinator->addListener(listener, listenerQueue);
    }

    // A content step as the data manager announces it, then the listener's notifications delivered.
    int announce(__ZLVDataType dataType, bool successful) {
        coordinator->onDataManagerEndProcessingDataForSite(std::make_shared<__ZLVSite>(-999999, "", ""),
                                                           dataType, true, successful, {});
        listenerQueue->dispatchSync([] {});
        return listener->calls.exchange(0);
    }

    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    std::shared_ptr<__ZLVFeatureTypeCoordinator> coordinator = std::make_shared<__ZLVFeatureTypeCoordinator>(
        std::make_shared<__ZLVDataManager>(nullptr, storage, std::weak_ptr<__ZLVConfigurationManager>(), "",
                                           ""),
        storage);
    std::shared_ptr<CountingListener> listener = std::make_shared<CountingListener>();
    std::shared_ptr<__ZLVSerialDispatchQueue> listenerQueue =
        std::make_shared<__ZLVSerialDispatchQueue>("Listener");
};

TEST_F(FeatureTypeCoordinatorTest, StoredTypesAreFoundByCodeAndTheLaterOfACodeWins) {
    const FeatureTypes stored = fixtureFeatureTypes();
    storage->setFeatureTypes(stored);

    const auto shop = coordinator->getFeatureType("shop");
    ASSERT_TRUE(shop);
    EXPECT_TRUE(*shop == *stored[7]); // "Shop (renamed)", stored after the first "shop"
    EXPECT_TRUE(*coordinator->getFeatureType("kiosk") == *stored[3]);
    EXPECT_FALSE(coordinator->getFeatureType("Shop"));
    EXPECT_FALSE(coordinator->getFeatureType("")); // the stored type without a code
    EXPECT_FALSE(coordinator->getFeatureType("escalator"));
}

TEST_F(FeatureTypeCoordinatorTest, StorageIsReadOnlyWhileNothingIsKnown) {
    {
        VerboseLogging verbose;
        LogCapture log;
        EXPECT_FALSE(coordinator->getFeatureType("shop"));
        EXPECT_FALSE(coordinator->isTypeCodeOfClass("shop", 1));
        EXPECT_EQ(log.count("FeatureTypes are empty"), 2u);
    }
    storage->setFeatureTypes({typed("shop", "poi")});
    EXPECT_TRUE(coordinator->getFeatureType("shop"));
    // Once something is known, lookups answer from memory: a change in storage goes unseen.
    storage->setFeatureTypes({typed("shop", "kiosk"), typed("atm", "poi")});
    EXPECT_TRUE(coordinator->isTypeCodeOfClass("shop", 1));
    EXPECT_FALSE(coordinator->getFeatureType("atm"));
}

TEST_F(FeatureTypeCoordinatorTest, TypeCodeIsOfExactlyItsOwnClass) {
    storage->setFeatureTypes(fixtureFeatureTypes());
    const struct {
        const char* code;
        int32_t ownClass; // 0: no type of that code
    } cases[] = {{"shop", 1},      {"entrance", 5}, {"kiosk", 6}, {"restricted", 2}, {"decoration", -999999},
                 {"escalator", 0}, {"", 0}};
    const int32_t classes[] = {-999999, 0, 1, 2, 3, 4, 5, 6, 7, 8};
    for (const auto& c : cases) {
        for (const int32_t featureTypeClass : classes) {
            const bool expected = c.ownClass != 0 && c.ownClass == featureTypeClass;
            EXPECT_EQ(coordinator->isTypeCodeOfClass(c.code, featureTypeClass), expected)
                << c.code << " of class " << featureTypeClass;
        }
    }
}

TEST_F(FeatureTypeCoordinatorTest, ContentStepsAdvertiseAddedAndChangedTypesOnly) {
    storage->setFeatureTypes({typed("shop", "poi"), typed("atm", "poi")});
    // Not read before: the first step reads what is already stored and finds nothing new.
    EXPECT_EQ(announce(__ZLVDataType::FeatureType, true), 0);
    ASSERT_TRUE(coordinator->getFeatureType("atm"));

    const struct {
        const char* step;
        FeatureTypes stored;
        __ZLVDataType dataType;
        bool successful;
        int advertised;
    } steps[] = {
        {"the same types again",
         {typed("shop", "poi"), typed("atm", "poi")},
         __ZLVDataType::FeatureType,
         true,
         0},
        {"a new type code",
         {typed("shop", "poi"), typed("atm", "poi"), typed("wc", "poi")},
         __ZLVDataType::FeatureType,
         true,
         1},
        {"a changed type",
         {typed("shop", "poi", "Shop"), typed("atm", "poi"), typed("wc", "poi")},
         __ZLVDataType::FeatureType,
         true,
         1},
        {"a removed type only",
         {typed("shop", "poi", "Shop"), typed("wc", "poi")},
         __ZLVDataType::FeatureType,
         true,
         0},
        {"a failed step", {typed("shop", "kiosk")}, __ZLVDataType::FeatureType, false, 0},
        {"another content type", {typed("shop", "kiosk")}, __ZLVDataType::Configuration, true, 0},
    };
    for (const auto& step : steps) {
        storage->setFeatureTypes(step.stored);
        EXPECT_EQ(announce(step.dataType, step.successful), step.advertised) << step.step;
    }
    EXPECT_TRUE(coordinator->getFeatureType("atm"));          // removed from the content, still known
    EXPECT_TRUE(coordinator->isTypeCodeOfClass("shop", 1));   // the failed and foreign steps read nothing
    EXPECT_EQ(announce(__ZLVDataType::FeatureType, true), 1); // until the next good step
    EXPECT_TRUE(coordinator->isTypeCodeOfClass("shop", 6));
}

// Lookups on several threads while content steps reread the map (run under ThreadSanitizer).
TEST_F(FeatureTypeCoordinatorTest, LookupsAndContentStepsMayRunConcurrently) {
    storage->setFeatureTypes(fixtureFeatureTypes());
    std::atomic<bool> done{false};
    std::vector<std::thread> readers;
    for (int i = 0; i < 3; ++i) {
        readers.emplace_back([&] {
            while (!done) {
                EXPECT_TRUE(coordinator->isTypeCodeOfClass("kiosk", 6));
                EXPECT_FALSE(coordinator->getFeatureType("missing"));
            }
        });
    }
    for (int i = 0; i < 20; ++i) {
        coordinator->onDataManagerEndProcessingDataForSite(nullptr, __ZLVDataType::FeatureType, false, true,
                                                           {});
    }
    done = true;
    for (auto& reader : readers) {
        reader.join();
    }
}

} // namespace
