// Built into a program of its own that links the engine library and nothing else: no test support and
// no record class is named here, so only what the library itself pulls in can answer the lookups.
#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/core/__ZLVSerializedType.h"

#include <gtest/gtest.h>

namespace {

// Every code whose class exists, and whether the factory makes an object of it. Codes whose classes
// are not written yet join the table with them.
struct CodeCase {
    int code;
    bool made;
};

constexpr CodeCase kCodeCases[] = {
    {2, true},  {4, true},   {5, true},   {6, true},   {12, true}, {14, true},  {17, true},  {18, true},
    {20, true}, {22, false}, {33, false}, {34, true},  {35, true}, {36, true},  {37, true},  {38, true},
    {39, true}, {40, false}, {41, true},  {42, true},  {43, true}, {44, true},  {45, true},  {46, true},
    {47, true}, {48, true},  {49, true},  {53, true},  {54, true}, {56, true},  {57, false}, {58, true},
    {59, true}, {60, true},  {61, true},  {62, false}, {63, true}, {64, false}, {65, false}, {66, true},
    {67, true}, {68, true},  {69, true},  {70, true},  {71, true},
};

TEST(SerializedTypeListTest, EveryCodeResolvesInAProgramThatLinksOnlyTheLibrary) {
    for (const auto& [number, made] : kCodeCases) {
        SCOPED_TRACE(number);
        const auto code = static_cast<__ZLVSerializedType>(number);
        // A known code compares two absent records as equal; an unknown one answers false.
        EXPECT_TRUE(ZLV::serializedTypeIsEqual(code, static_cast<const void*>(nullptr),
                                               static_cast<const void*>(nullptr)));
        EXPECT_EQ(ZLV::deserializationFactory(code) != nullptr, made);
    }
}

TEST(SerializedTypeListTest, CodesWithoutAClassStayUnknown) {
    for (const int number : {1, 3, 7, 13, 50, 55, 72, 255}) {
        SCOPED_TRACE(number);
        const auto code = static_cast<__ZLVSerializedType>(number);
        EXPECT_FALSE(ZLV::serializedTypeIsEqual(code, static_cast<const void*>(nullptr),
                                                static_cast<const void*>(nullptr)));
        EXPECT_EQ(ZLV::deserializationFactory(code), nullptr);
    }
}

} // namespace
