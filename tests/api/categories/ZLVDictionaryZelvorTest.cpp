// Reading maps of values: absent, null and empty-text values read as nothing.
#include "api/categories/ZLVDictionaryZelvor.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

TEST(ZLVDictionaryZelvorTest, EmptyTextsNullsAndMissingKeysReadAsNothing) {
    // Three different forms of nothing: a value holding an empty text, a value holding null, and a
    // key whose pointer is itself null. The number zero is a real value and must not be taken for
    // one of them.
    const __ZLVValue::MapType map = {
        {"empty", std::make_shared<__ZLVValue>(std::string())},
        {"null", std::make_shared<__ZLVValue>()},
        {"unset", nullptr},
        {"zero", std::make_shared<__ZLVValue>(int64_t{0})},
        {"text", std::make_shared<__ZLVValue>(std::string("x"))},
    };
    for (const char* key : {"empty", "null", "unset", "missing"}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ZLVDictionaryZelvor::zlv_objectOrNilForKey(map, key), nullptr);
    }
    // Compares pointers, so the lookup must hand back the stored object itself, not an equal copy.
    EXPECT_EQ(ZLVDictionaryZelvor::zlv_objectOrNilForKey(map, "zero"), map.at("zero"));
    EXPECT_EQ(ZLVDictionaryZelvor::zlv_objectOrNilForKey(map, "text"), map.at("text"));
}

TEST(ZLVDictionaryZelvorTest, KeysSortWithoutRegardToCase) {
    __ZLVValue::MapType map;
    for (const char* key : {"beta", "Alpha", "alpha", "Gamma", "_x", "10"}) {
        map.emplace(key, std::make_shared<__ZLVValue>());
    }
    // "_x" comes before the letters, as it does when they are compared in lower case: '_' is 0x5F
    // and 'a' is 0x61, whereas 'A' is 0x41. "Alpha" and "alpha" differ only in case, yet both stay
    // in the list.
    EXPECT_EQ(ZLVDictionaryZelvor::zlv_allKeysSorted(map),
              (std::vector<std::string>{"10", "_x", "Alpha", "alpha", "beta", "Gamma"}));
}

} // namespace
