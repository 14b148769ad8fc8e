/*
 * Checks a registry that maps numeric type codes to classes, both for making objects and for
 * comparing them. The fixture registers the shared test records before each test, and LogCapture
 * shows which calls complain and which stay silent. Refusals come back as a null pointer or false
 * together with a log line, so most tests check the result and the log as a pair. The last test
 * runs lookups on several threads while new codes are being added.
 */
#include "engine/core/ZLVSerializedTypeRegistry.h"

#include "support/LogCapture.h"
#include "support/SerializationTestRecords.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace {

using namespace test_records;

class SerializedTypeRegistryTest : public ::testing::Test {
protected:
    void SetUp() override { registerTestRecords(); }
};

TEST_F(SerializedTypeRegistryTest, FactoryMakesTheRegisteredClass) {
    LogCapture capture;
    // Code None yields null without a log line, unlike the refused codes in the next test.
    EXPECT_EQ(ZLV::deserializationFactory<Shape>(__ZLVSerializedType::None), nullptr);
    EXPECT_TRUE(capture.lines().empty());

    auto shape = ZLV::deserializationFactory<Shape>(kCircleCode);
    ASSERT_NE(dynamic_cast<Circle*>(shape.get()), nullptr);
    EXPECT_EQ(shape->_name, "");
    auto untyped = ZLV::deserializationFactory(kSquareCode);
    ASSERT_NE(untyped, nullptr);
    // The untyped result carries no class, and static_cast checks nothing at run time, so the cast
    // must name exactly the class registered under kSquareCode.
    EXPECT_EQ(static_cast<Square*>(untyped.get())->_side, 0);
    EXPECT_TRUE(capture.lines().empty());
}

TEST_F(SerializedTypeRegistryTest, FactoryRefusals) {
    LogCapture capture;
    struct Case {
        __ZLVSerializedType code;
        std::string log;
    };
    // Unregistered numbers and kShapeCode share one message, while a code registered for an
    // unrelated class gets its own.
    const Case cases[] = {
        {static_cast<__ZLVSerializedType>(3), "[\u203C\uFE0FERROR] Invalid type for deserialization 3"},
        {static_cast<__ZLVSerializedType>(72), "Invalid type for deserialization 72"},
        {static_cast<__ZLVSerializedType>(100000), "Invalid type for deserialization 100000"},
        {kShapeCode, "Invalid type for deserialization 125"},
        {kOtherCode, "Type 122 does not name the expected class"},
    };
    for (const auto& c : cases) {
        // Without clearing, a line logged for an earlier case could satisfy a later one.
        capture.clear();
        EXPECT_EQ(ZLV::deserializationFactory<Shape>(c.code), nullptr);
        EXPECT_TRUE(capture.contains(c.log)) << c.log;
    }
}

TEST_F(SerializedTypeRegistryTest, Equality) {
    LogCapture capture;
    Circle a, b, c;
    // a and b hold equal values at different addresses, which separates comparison by value from
    // comparison by address.
    a._radius = b._radius = 1;
    c._radius = 2;
    EXPECT_TRUE(
        ZLV::serializedTypeIsEqual(kCircleCode, static_cast<const void*>(&a), static_cast<const void*>(&b)));
    EXPECT_FALSE(
        ZLV::serializedTypeIsEqual(kCircleCode, static_cast<const void*>(&a), static_cast<const void*>(&c)));
    // Code None compares addresses.
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(__ZLVSerializedType::None, static_cast<const void*>(&a),
                                           static_cast<const void*>(&a)));
    EXPECT_FALSE(ZLV::serializedTypeIsEqual(__ZLVSerializedType::None, static_cast<const void*>(&a),
                                            static_cast<const void*>(&b)));
    EXPECT_TRUE(capture.lines().empty());

    // Through base pointers, adjusted to the registered class; an object of another class is unequal.
    Square square;
    const Shape* shapeA = &a;
    const Shape* shapeB = &b;
    const Shape* shapeSquare = &square;
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(kCircleCode, shapeA, shapeB));
    EXPECT_FALSE(ZLV::serializedTypeIsEqual(kCircleCode, shapeA, shapeSquare));
    EXPECT_FALSE(ZLV::serializedTypeIsEqual(kCircleCode, shapeA, static_cast<const Shape*>(nullptr)));
    EXPECT_TRUE(capture.lines().empty());

    // Even an object compared with itself is unequal under an unknown code.
    EXPECT_FALSE(ZLV::serializedTypeIsEqual(static_cast<__ZLVSerializedType>(99),
                                            static_cast<const void*>(&a), static_cast<const void*>(&a)));
    EXPECT_TRUE(capture.contains("[\u203C\uFE0FERROR] Invalid type for is equal compare 99"));
}

TEST_F(SerializedTypeRegistryTest, RegistrationIsOncePerCode) {
    LogCapture capture;
    // The extra parentheses keep the macro from splitting its argument at the template comma.
    // Repeating the same class for a code succeeds silently.
    EXPECT_TRUE((ZLV::registerSerializedType<Circle, Shape>(kCircleCode)));
    EXPECT_TRUE(capture.lines().empty());
    EXPECT_FALSE(ZLV::registerSerializedType<Other>(kCircleCode));
    EXPECT_TRUE(capture.contains("Serialized type 120 is already registered for another class"));
    EXPECT_FALSE(ZLV::registerSerializedType<Other>(static_cast<__ZLVSerializedType>(-1)));
    // The refused attempts must leave the first registration in place.
    EXPECT_NE(dynamic_cast<Circle*>(ZLV::deserializationFactory<Shape>(kCircleCode).get()), nullptr);
}

// Lookups take no lock: readers on several threads while other codes are registered.
TEST_F(SerializedTypeRegistryTest, ConcurrentReadersAndRegistrations) {
    std::atomic<int> made{0};
    std::vector<std::thread> readers;
    for (int t = 0; t < 3; ++t) {
        readers.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) {
                if (ZLV::deserializationFactory<Shape>(kSquareCode) != nullptr) {
                    ++made;
                }
            }
        });
    }
    for (int code = 130; code < 140; ++code) {
        EXPECT_TRUE(ZLV::registerSerializedType<Plain>(static_cast<__ZLVSerializedType>(code)));
    }
    // Joining comes before made is read, and before the locals the threads hold by reference go
    // away.
    for (auto& reader : readers) {
        reader.join();
    }
    // One failed lookup among the 6000 would lower the count.
    EXPECT_EQ(made.load(), 3 * 2000);
    EXPECT_NE(ZLV::deserializationFactory<Plain>(static_cast<__ZLVSerializedType>(139)), nullptr);
}

} // namespace
