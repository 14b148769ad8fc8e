// The insertion-ordered map: order kept through updates and removals, warnings for bad indexes.
#include "api/ZLVSortedDictionary.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/LogCapture.h"

namespace {

using Dictionary = ZLVSortedDictionary<int>;
using Keys = std::vector<std::string>;

TEST(ZLVSortedDictionaryTest, KeysKeepTheirFirstInsertionOrderThroughUpdatesAndRemovals) {
    Dictionary map;
    map.setObject(1, "A");
    map.setObject(2, "B");
    map.setObject(3, "A");
    EXPECT_EQ(map.allKeys(), (Keys{"A", "B"}));
    EXPECT_EQ(map.allValues(), (std::vector<int>{3, 2}));
    EXPECT_EQ(map.count(), 2u);
    EXPECT_EQ(map.objectForKey("A"), 3);
    EXPECT_EQ(map.objectForKey("C"), std::nullopt);

    map.removeObjectForKey("A");
    EXPECT_EQ(map.allKeys(), (Keys{"B"}));
    EXPECT_EQ(map.objectForKey("A"), std::nullopt);
    // Re-inserted, a removed key goes to the end.
    map.setObject(4, "A");
    EXPECT_EQ(map.allKeys(), (Keys{"B", "A"}));
    map.removeObjectForKey("missing");
    EXPECT_EQ(map.count(), 2u);

    map.removeObjectAtIndex(0);
    EXPECT_EQ(map.allKeys(), (Keys{"A"}));
    EXPECT_EQ(map.objectForKey("B"), std::nullopt);
    EXPECT_EQ(map.objectAtIndex(0), 4);
}

TEST(ZLVSortedDictionaryTest, RemovingAKeyDropsEveryOccurrenceTheSettersLeft) {
    Dictionary map;
    map.setDictionary({{"A", 1}, {"B", 2}});
    map.setKeys({"A", "B", "A"});
    map.removeObjectForKey("A");
    EXPECT_EQ(map.keys(), (Keys{"B"}));
    EXPECT_EQ(map.dictionary().size(), 1u);
}

TEST(ZLVSortedDictionaryTest, IndexesBeyondTheKeysWarnAndChangeNothing) {
    Dictionary map;
    map.setObject(1, "A");
    map.setObject(2, "B");
    LogCapture log;
    EXPECT_EQ(map.objectAtIndex(2), std::nullopt);
    map.removeObjectAtIndex(7);
    EXPECT_EQ(map.allKeys(), (Keys{"A", "B"}));
    EXPECT_EQ(log.count("Index (2) out of bounds (2)"), 1u);
    EXPECT_EQ(log.count("Index (7) out of bounds (2)"), 1u);
    EXPECT_EQ(log.count("WARNING"), 2u);
}

TEST(ZLVSortedDictionaryTest, CopiesAMapAndSortsWithTheGivenComparison) {
    Dictionary map({{"b", 2}, {"C", 3}, {"a", 1}});
    EXPECT_EQ(map.count(), 3u);
    map.sortUsingSelector([](const std::string& x, const std::string& y) { return x < y; });
    EXPECT_EQ(map.allKeys(), (Keys{"C", "a", "b"}));
    EXPECT_EQ(map.allValues(), (std::vector<int>{3, 1, 2}));
    map.sortUsingSelector([](const std::string& x, const std::string& y) { return x > y; });
    EXPECT_EQ(map.objectAtIndex(0), 2);
}

} // namespace
