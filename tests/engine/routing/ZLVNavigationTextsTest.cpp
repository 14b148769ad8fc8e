// The navigation texts: every table translates every English text and keeps its placeholders.
#include "engine/routing/ZLVNavigationTexts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace {

// The placeholders of a text, in the order they appear.
std::multiset<std::string> navigationPlaceholders(const std::string& text) {
    std::multiset<std::string> found;
    for (size_t open = text.find('{'); open != std::string::npos; open = text.find('{', open + 1)) {
        const size_t close = text.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        found.insert(text.substr(open, close - open + 1));
    }
    return found;
}

TEST(NavigationTextsTest, EveryTableTranslatesEveryTextKeepingPlaceholders) {
    const ZLV::NavigationTexts& keys = ZLV::navigationTextKeys();
    std::set<std::string> distinctKeys;
    for (const char* key : keys) {
        ASSERT_NE(key, nullptr);
        distinctKeys.insert(key);
    }
    EXPECT_EQ(distinctKeys.size(), 37u);

    std::vector<std::string> codes;
    for (const ZLV::NavigationTextTable& table : ZLV::navigationTextTables()) {
        codes.push_back(table.languageCode);
        for (size_t i = 0; i < keys.size(); ++i) {
            // A table with a missing row would hold a null pointer here.
            ASSERT_NE(table.texts[i], nullptr) << table.languageCode << " " << keys[i];
            EXPECT_NE(std::string(table.texts[i]), "") << table.languageCode << " " << keys[i];
            EXPECT_EQ(navigationPlaceholders(table.texts[i]), navigationPlaceholders(keys[i]))
                << table.languageCode << ": " << table.texts[i];
            if (std::string(table.languageCode) == "en_GB") {
                EXPECT_STREQ(table.texts[i], keys[i]);
            }
        }
    }
    EXPECT_EQ(codes,
              (std::vector<std::string>{"es", "de", "el", "zh-Hant", "en_GB", "fr", "pt", "zh", "hi", "tr"}));
}

} // namespace
