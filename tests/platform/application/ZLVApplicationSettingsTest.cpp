// The application's settings: declared capabilities and folders with their defaults, and the user
// defaults, whose values answer only for their own kind.
#include "platform/application/ZLVApplicationInfo.h"
#include "platform/application/ZLVUserDefaults.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

TEST(ApplicationInfoTest, FoldersDefaultToTheProgramsFolderAndTheHomeDocumentsAndEverythingIsSettable) {
    ZLVApplicationInfo info;
    EXPECT_EQ(info.bundlePath(), std::filesystem::canonical("/proc/self/exe").parent_path().string());
    const char* home = std::getenv("HOME");
    // A null HOME is turned into an empty string first, because building a std::string from a null
    // pointer is undefined. Without HOME the expected path is therefore "/Documents".
    EXPECT_EQ(info.documentsPath(), std::string(home ? home : "") + "/Documents");
    EXPECT_TRUE(info.backgroundModes().empty());
    EXPECT_EQ(info.bluetoothAlwaysUsageDescription(), "");

    info.setBackgroundModes({"location", "bluetooth-central"});
    info.setBluetoothAlwaysUsageDescription("Finds your way indoors");
    info.setBundlePath("/opt/app");
    info.setDocumentsPath("/srv/documents");
    EXPECT_EQ(info.backgroundModes(), (std::vector<std::string>{"location", "bluetooth-central"}));
    EXPECT_EQ(info.bluetoothAlwaysUsageDescription(), "Finds your way indoors");
    EXPECT_EQ(info.bundlePath(), "/opt/app");
    EXPECT_EQ(info.documentsPath(), "/srv/documents");
}

TEST(ApplicationInfoTest, LaunchArgumentsDefaultToTheProcessesOwnWithTheProgramFirst) {
    ZLVApplicationInfo info;
    const auto arguments = info.launchArguments();
    // Fatal on purpose: front() on an empty vector below would be undefined.
    ASSERT_FALSE(arguments.empty());
    // File names are compared instead of whole paths, since the first argument may be relative,
    // such as "./tests", while the canonical path is absolute.
    EXPECT_EQ(std::filesystem::path(arguments.front()).filename(),
              std::filesystem::canonical("/proc/self/exe").filename());
    info.setLaunchArguments({"zelvor_demo", "--ui-testing"});
    EXPECT_EQ(info.launchArguments(), (std::vector<std::string>{"zelvor_demo", "--ui-testing"}));
}

// A bool lookup gives false both for a missing key and for a value of another kind, so contains()
// is needed to tell the two apart. A string lookup gives std::nullopt instead.
TEST(UserDefaultsTest, AValueAnswersOnlyForItsOwnKind) {
    ZLVUserDefaults defaults;
    EXPECT_FALSE(defaults.boolForKey("metrics"));
    EXPECT_FALSE(defaults.contains("metrics"));

    defaults.setBool("metrics", true);
    defaults.setString("name", "mall");
    EXPECT_TRUE(defaults.boolForKey("metrics"));
    EXPECT_EQ(defaults.stringForKey("name"), "mall");
    EXPECT_EQ(defaults.stringForKey("metrics"), std::nullopt);
    EXPECT_FALSE(defaults.boolForKey("name"));

    defaults.setString("metrics", "yes"); // replaced by another kind
    EXPECT_FALSE(defaults.boolForKey("metrics"));
    defaults.removeObjectForKey("name");
    EXPECT_FALSE(defaults.contains("name"));
    // Setting "metrics", setting "name", replacing "metrics" and removing "name" make four. The
    // lookups in between do not count.
    EXPECT_EQ(defaults.writes(), 4u);
    // Comparing addresses shows that standard() hands out one shared object, apart from the local
    // one used above.
    EXPECT_EQ(&ZLVUserDefaults::standard(), &ZLVUserDefaults::standard());
}

} // namespace
