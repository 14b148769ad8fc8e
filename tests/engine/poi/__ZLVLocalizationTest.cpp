// Selecting a language for the navigation texts and translating through it.
#include "engine/poi/__ZLVLocalization.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/routing/__ZLVGraphNode.h"

namespace {

// The selection is process-wide: every test leaves English selected.
struct EnglishAfterwards {
    ~EnglishAfterwards() { __ZLVLocalization::setLanguage(""); }
};

TEST(LocalizationTest, LanguageCodesSelectTables) {
    EnglishAfterwards reset;
    const struct {
        const char* code;
        const char* turnLeft; // "Turn Left" under the selected table
    } cases[] = {
        {"es", "Gire a la izquierda"},
        {"zh_TW_#Hant", "左轉"}, // zh_TW-Hant, then zh-Hant
        {"zh-Hant_TW", "左轉"},
        {"zh_CN_#Hans", "左转"}, // no zh-Hans table: the plain language
        {"zh_TW", "左转"},
        {"zh-Hans", "左转"},
        {"pt_BR", "Vire à esquerda"},
        {"en_GB", "Turn Left"},
        {"en_US", "Turn Left"},
        {"en", "Turn Left"},
        {"it", "Turn Left"},
        {"", "Turn Left"},
        {"tr", "Sola dön"},
    };
    for (const auto& c : cases) {
        __ZLVLocalization::setLanguage(c.code);
        EXPECT_EQ(__ZLVLocalization::localize("Turn Left"), c.turnLeft) << c.code;
    }

    // A code without a table drops the earlier selection.
    __ZLVLocalization::setLanguage("es");
    __ZLVLocalization::setLanguage("en_US");
    EXPECT_EQ(__ZLVLocalization::localize("Turn Left"), "Turn Left");
}

TEST(LocalizationTest, TablesAndLookups) {
    EnglishAfterwards reset;
    EXPECT_EQ(__ZLVLocalization::localizationMaps.size(), 10u);
    for (const auto& [code, map] : __ZLVLocalization::localizationMaps) {
        EXPECT_EQ(map.size(), 37u) << code;
    }
    EXPECT_TRUE(__ZLVLocalization::findLocalizationMap("en").empty());
    EXPECT_TRUE(__ZLVLocalization::findLocalizationMap("zh-hant").empty()); // codes match exactly
    EXPECT_EQ(__ZLVLocalization::findLocalizationMap("de").at("Elevator"), "Aufzug");

    EXPECT_EQ(__ZLVLocalization::localize("Turn Left"), "Turn Left"); // nothing selected yet
    __ZLVLocalization::setLanguage("tr");
    EXPECT_EQ(__ZLVLocalization::localize("Take {Transition} up to {Level}"),
              "{Transition} ile {Level} katına çık");
    EXPECT_EQ(__ZLVLocalization::localize("turn left"), "turn left"); // keys match exactly
    EXPECT_EQ(__ZLVLocalization::localize("Train"), "Train");         // not a key

    __ZLVLocalization::setLanguage("zh");
    EXPECT_EQ(__ZLVLocalization::localize("Take {Transition} down to {Level}"),
              __ZLVLocalization::localize("Take {Transition} up to {Level}"));
}

TEST(LocalizationTest, PortalDisplayNamesTranslate) {
    EnglishAfterwards reset;
    const std::string name = __ZLVGraphNode::getUserFriendlyPortalString("service-lift-node");
    EXPECT_EQ(name, "Elevator");
    EXPECT_EQ(__ZLVLocalization::localize(name), "Elevator");
    __ZLVLocalization::setLanguage("es");
    EXPECT_EQ(__ZLVLocalization::localize(name), "Ascensor");
    EXPECT_EQ(__ZLVLocalization::localize(__ZLVGraphNode::getUserFriendlyPortalString("skewed-lift")),
              "Ascensor");
    EXPECT_EQ(__ZLVLocalization::localize("Shuttle"), "Shuttle");
}

} // namespace
