// The feature type coordinator facade over a real engine coordinator and a real cache database holding
// the feature types of tests/fixtures/content/featureTypes.json.
#include "api/managers/ZLVFeatureTypeCoordinator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "api/model/ZLVFeatureType.h"
#include "engine/configuration/__ZLVConfigurationManager.h"
#include "engine/content/__ZLVDataManager.h"
#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/ZLVUnset.h"
#include "engine/model/__ZLVFeatureType.h"
#include "engine/model/__ZLVFeatureTypeCoordinator.h"
#include "support/FeatureTypeFixtures.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// The count must equal the length of the text: 32 characters here. Shortening the text alone would
// pull its terminator into the key or read past it.
const std::string kFeatureTypeFacadeKey("feature-type-facade-key-32-bytes", 32);

class ZLVFeatureTypeCoordinatorTest : public ::testing::Test {
protected:
    // The engine and facade already exist when this runs, because members are built before SetUp,
    // so the records are stored after the engine is constructed. A failed assertion here keeps the
    // test body from running.
    void SetUp() override {
        storage->init(folder.file("zelvor-data-storage-feature-types.sqlite3"), kFeatureTypeFacadeKey);
        ASSERT_TRUE(storage->isInitialized());
        ASSERT_TRUE(storage->setFeatureTypes(fixtureFeatureTypes()));
    }

    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage = std::make_shared<__ZLVDataStorage>();
    // The data manager gets a null first argument, an expired configuration manager and empty
    // strings, which leaves the storage as the one live source behind both constructor arguments.
    std::shared_ptr<__ZLVFeatureTypeCoordinator> engine = std::make_shared<__ZLVFeatureTypeCoordinator>(
        std::make_shared<__ZLVDataManager>(nullptr, storage, std::weak_ptr<__ZLVConfigurationManager>(), "",
                                           ""),
        storage);
    std::shared_ptr<ZLVFeatureTypeCoordinator> facade =
        ZLVFeatureTypeCoordinator::initWithFeatureTypeCoordinator(engine);
};

// Comparing shared pointers compares addresses: two lookups of "shop" give different facade
// objects, yet both hold the very record the engine itself returns for that code.
TEST_F(ZLVFeatureTypeCoordinatorTest, ATypeCodeIsFoundExactlyAndEachAnswerIsANewModelOverTheEnginesRecord) {
    ASSERT_TRUE(facade);
    EXPECT_EQ(facade->cppFeatureTypeCoordinator(), engine);
    LogCapture log;
    const auto first = facade->featureTypeForTypeCode("shop");
    const auto second = facade->featureTypeForTypeCode("shop");
    ASSERT_TRUE(first && second);
    EXPECT_NE(first, second);
    EXPECT_EQ(first->cppFeatureType(), second->cppFeatureType());
    EXPECT_EQ(first->cppFeatureType(), engine->getFeatureType("shop"));
    EXPECT_EQ(first->getClass(), 1);
    const auto entrance = facade->featureTypeForTypeCode("entrance");
    ASSERT_TRUE(entrance);
    EXPECT_EQ(entrance->getClass(), 5);
    ASSERT_TRUE(facade->featureTypeForTypeCode("decoration"));
    EXPECT_EQ(facade->featureTypeForTypeCode("decoration")->getClass(), ZLV::kUnset);
    // Near misses of stored codes: upper case and a leading space both fail, so the lookup neither
    // folds case nor trims.
    for (const std::string code : {"", "SHOP", "escalator", " shop"}) {
        EXPECT_EQ(facade->featureTypeForTypeCode(code), nullptr) << code;
    }
    // The capture has been open since before the first lookup, so neither a hit nor a miss may
    // log.
    EXPECT_TRUE(log.lines().empty());
}

// Eight codes against thirteen class numbers make 104 checks, and five of them expect true, one
// for each code with a class of its own.
TEST_F(ZLVFeatureTypeCoordinatorTest, ATypeCodeIsOfItsOwnClassOnlyAndNoClassOutsideTheNineMatches) {
    const struct {
        const char* code;
        int32_t ownClass; // ZLV::kUnset: no class of 0 to 8, or no type of that code
    } cases[] = {{"shop", 1},
                 {"entrance", 5},
                 {"ibeacon", 4},
                 {"kiosk", 6},
                 {"restricted", 2},
                 {"decoration", ZLV::kUnset},
                 {"escalator", ZLV::kUnset},
                 {"", ZLV::kUnset}};
    // "decoration" has a class the content does not name: no number, in range or out, matches it.
    const int32_t classes[] = {ZLV::kUnset, -1, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 1000};
    for (const auto& c : cases) {
        for (const int32_t typeClass : classes) {
            // The first condition matters when both sides are unset: "decoration" asked with
            // ZLV::kUnset would otherwise expect true by plain equality.
            EXPECT_EQ(facade->isTypeCode(c.code, typeClass),
                      c.ownClass != ZLV::kUnset && typeClass == c.ownClass)
                << c.code << " of class " << typeClass;
        }
    }
}

// The conversion is static and needs no storage, hence no fixture. 0 and 8 are the ends of the
// accepted range; -1 and 9 lie just outside and become unset.
TEST(ZLVFeatureTypeCoordinatorClassTest, OnlyTheNineClassNumbersPassThrough) {
    const struct {
        int32_t native;
        int32_t engine;
    } cases[] = {{0, 0}, {1, 1}, {8, 8}, {9, ZLV::kUnset}, {-1, ZLV::kUnset}, {ZLV::kUnset, ZLV::kUnset}};
    for (const auto& c : cases) {
        EXPECT_EQ(ZLVFeatureTypeCoordinator::cppClassFromNativeClass(c.native), c.engine) << c.native;
    }
    EXPECT_EQ(ZLVFeatureTypeCoordinator::initWithFeatureTypeCoordinator(nullptr), nullptr);
}

} // namespace
