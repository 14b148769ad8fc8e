// The text lookup: which language folder serves a preferred language, what a missing key or folder
// gives, codes that must never become folder names, the library not started, and the shipped Base table.
#include "ui/kit/ZLVStrings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "api/TestModeMainLoop.h"
#include "api/Zelvor.h"
#include "platform/application/ZLVApplicationInfo.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"
#include "ui/kit/ZLVViewAssets.h"

namespace {

// A view-assets folder holding the language folders named, each with a table of "Cancel" (and, in
// Base, "OK") in that language, written as "<folder>:Cancel".
class StringTablesTest : public TestModeMainLoop {
protected:
    // The assets path is static state shared by the whole process, so each test points it at its
    // own temporary folder. A test that adds no language starts with an empty one.
    void SetUp() override {
        TestModeMainLoop::SetUp();
        ZLVViewAssets::setBundlePath(folder.path());
    }
    // The path is cleared while `folder` still exists, because members are destroyed only after
    // TearDown. No later test is left looking into a removed folder.
    void TearDown() override {
        ZLVViewAssets::setBundlePath(std::nullopt);
        TestModeMainLoop::TearDown();
    }

    // The temporary stream closes at the end of its statement, so the table is completely on disk
    // before any lookup reads it.
    void addLanguage(const std::string& name, nlohmann::json table) {
        const std::string path = folder.file(name + ".lproj");
        std::filesystem::create_directories(path);
        std::ofstream(path + "/" + ZLVStrings::kTableFile) << table.dump();
    }
    void addLanguages(const std::vector<std::string>& names) {
        for (const auto& name : names) {
            nlohmann::json table = {{"Cancel", name + ":Cancel"}};
            // Only Base gets "OK". Asking for it in another language therefore shows whether the
            // lookup stays in that language's folder or moves on to Base.
            if (name == "Base") {
                table["OK"] = "Base:OK";
            }
            addLanguage(name, table);
        }
    }

    TempFolder folder;
};

TEST_F(StringTablesTest, TheFirstExistingFolderServesTheLanguage) {
    struct Case {
        const char* name;
        std::vector<std::string> folders;
        std::optional<std::string> language;
        // The expected text names the folder that answered: "fr:Cancel" came from fr.lproj,
        // "Base:Cancel" from Base.lproj, and a bare "Cancel" means that no table was used and the
        // key came back.
        std::string cancel;
    };
    const Case cases[] = {
        {"no language is English", {"Base", "fr"}, std::nullopt, "Base:Cancel"},
        {"en opens Base", {"Base", "fr"}, "en", "Base:Cancel"},
        {"fr_CA with only fr", {"Base", "fr"}, "fr_CA", "fr:Cancel"},
        {"fr_CA with fr_CA", {"Base", "fr", "fr_CA"}, "fr_CA", "fr_CA:Cancel"},
        {"pt-BR with only pt", {"Base", "pt"}, "pt-BR", "pt:Cancel"},
        {"en_GB without en_GB", {"Base", "fr"}, "en_GB", "Base:Cancel"},
        {"a language without a folder", {"Base", "fr"}, "de", "Base:Cancel"},
        // A code never names a folder outside the view assets: it counts as English.
        {"a code that climbs out", {"Base", "fr"}, "../x", "Base:Cancel"},
        {"a code with a slash", {"Base", "fr"}, "fr/../fr", "Base:Cancel"},
        {"an empty code", {"Base", "fr"}, "", "Base:Cancel"},
        {"a code of 36 letters", {"Base", "fr"}, std::string(36, 'a'), "Base:Cancel"},
        // No English folder under its own code: "en" always means Base.
        {"an en folder is not English", {"Base", "en"}, "en", "Base:Cancel"},
        {"no language folder at all", {}, "fr", "Cancel"},
        {"no Base, a language without a folder", {"fr"}, "de", "Cancel"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row needs a clean start. An fr folder left by an earlier row would answer
        // "fr:Cancel" in the row that has no folders at all, where the bare key is expected. The
        // root goes too, so it is made again at the same path, which stays the one set in SetUp.
        std::filesystem::remove_all(folder.path());
        std::filesystem::create_directories(folder.path());
        addLanguages(c.folders);
        EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("Cancel", c.language), c.cancel);
    }
}

TEST_F(StringTablesTest, AKeyMissingFromTheFolderInUseIsTheKeyItself) {
    addLanguages({"Base", "fr"});
    // French exists, so Base is not tried even though it has the key.
    EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("OK", "fr"), "OK");
    // The same key does have a text in Base, so the result above comes from the choice of folder
    // and not from a key that no table holds.
    EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("OK", "en"), "Base:OK");
    EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("Never translated", "en"), "Never translated");
}

TEST_F(StringTablesTest, ADamagedTableGivesTheKey) {
    const std::string frenchFolder = folder.file("fr.lproj");
    std::filesystem::create_directories(frenchFolder);
    // In turn: text that does not parse, valid JSON that is not an object, an object whose value
    // is not a string, and an empty file. They are 9, 10, 13 and 0 characters long, so each
    // differs in size from the one before and is seen as a changed file even if the modification
    // time stays the same.
    const std::string tables[] = {"{not json", "[\"Cancel\"]", "{\"Cancel\": 3}", ""};
    for (const auto& table : tables) {
        SCOPED_TRACE(table);
        std::ofstream(frenchFolder + "/" + ZLVStrings::kTableFile) << table;
        EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("Cancel", "fr"), "Cancel");
    }
    // The folder now exists without a table, which must give the key just as a damaged table does.
    std::filesystem::remove(frenchFolder + "/" + ZLVStrings::kTableFile);
    EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("Cancel", "fr"), "Cancel");
}

// A table once read is kept until its file changes: size, modification time or the file itself (one
// put in its place); the folders are still looked up on every call.
TEST_F(StringTablesTest, ATableIsReadAgainOnlyWhenItsFileChanged) {
    addLanguages({"Base", "fr"});
    const std::string table = folder.file("fr.lproj") + "/" + ZLVStrings::kTableFile;
    EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("Cancel", "fr"), "fr:Cancel");
    // The counter is compared with a value taken here, not with a fixed number, so reads made by
    // earlier tests in the same process do not matter.
    const uint64_t first = ZLVStrings::tableReads();
    for (int call = 0; call < 3; ++call) {
        EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("Cancel", "fr"), "fr:Cancel");
        // A key the table lacks must also be answered from the kept table; a miss is no reason to
        // read the file again.
        EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("OK", "fr"), "OK");
    }
    EXPECT_EQ(ZLVStrings::tableReads(), first) << "an unchanged table is not read again";

    // Truncating and writing in place keeps the same file, so only its size and modification time
    // can tell the change.
    const auto write = [](const std::string& path, const std::string& text) {
        std::ofstream(path, std::ios::binary | std::ios::trunc) << nlohmann::json{{"Cancel", text}}.dump();
    };
    const auto sameTime = [&](const std::string& path) {
        // The change must be seen by what changed alone, not by a clock that moved on.
        std::filesystem::last_write_time(path, std::filesystem::last_write_time(table));
    };
    struct Case {
        const char* name;
        std::function<void()> change;
        std::string cancel;
    };
    // The rows build on each other and their order matters. "fr:Annuler" is one character longer
    // than "fr:Cancel", so the first row changes the size; "fr:Abandon" and "fr:Quitter" are as
    // long as "fr:Annuler", so the later rows leave the size alone and change only the time or the
    // file.
    const Case cases[] = {
        {"written with another size", [&] { write(table, "fr:Annuler"); }, "fr:Annuler"},
        {"same size, another modification time",
         [&] {
             // The old time plus 5 seconds is set explicitly, so the difference does not depend on
             // how finely the file system records times or how fast the test runs.
             const auto before = std::filesystem::last_write_time(table);
             write(table, "fr:Abandon");
             std::filesystem::last_write_time(table, before + std::chrono::seconds(5));
         },
         "fr:Abandon"},
        {"another file of the same size and time put in its place",
         [&] {
             const std::string next = table + ".next";
             write(next, "fr:Quitter");
             // This has to come before the rename: it copies the time of `table`, which must still
             // be the old file at this point.
             sameTime(next);
             std::filesystem::rename(next, table);
         },
         "fr:Quitter"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const uint64_t before = ZLVStrings::tableReads();
        c.change();
        // The first lookup must notice the change and read the file once; the second must use what
        // was just read. Together they raise the counter by exactly one.
        EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("Cancel", "fr"), c.cancel);
        EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("Cancel", "fr"), c.cancel);
        EXPECT_EQ(ZLVStrings::tableReads(), before + 1);
    }

    // The folder gone, the language falls back to Base at once.
    std::filesystem::remove_all(folder.file("fr.lproj"));
    // The French table was read moments ago, yet it must not outlive its folder.
    EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("Cancel", "fr"), "Base:Cancel");
}

TEST_F(StringTablesTest, WithoutViewAssetsEveryTextIsItsKey) {
    ZLVViewAssets::setBundlePath(folder.file("missing"));
    EXPECT_EQ(ZLVStrings::stringForKeyInLanguage("Cancel", "fr"), "Cancel");
    EXPECT_EQ(ZLVStrings::languageBundle("fr"), std::nullopt);
}

TEST_F(StringTablesTest, TheLibraryNotStartedReadsBaseWithoutAWarning) {
    addLanguages({"Base", "fr"});
    // The lookup without a language argument is tested here only for a library that is Off, so a
    // library left running by another test has to stop this one.
    ASSERT_EQ(Zelvor::shared()->state(), ZelvorStateOff);
    LogCapture log;
    EXPECT_EQ(ZLVStrings::stringForKey("Cancel"), "Base:Cancel");
    EXPECT_EQ(ZLVStrings::stringForKey("OK"), "Base:OK");
    // A log line with this text would mean the lookup had asked for the user's language through a
    // manager that is not available before the start.
    EXPECT_FALSE(log.contains("Cannot access User Manager"));
}

TEST(ZLVViewAssetsTest, TheFolderSetComesFirstThenTheOneBesideTheProgram) {
    TempFolder application;
    const std::string beside = application.file(ZLVViewAssets::kBundleName);
    std::filesystem::create_directories(beside + "/Base.lproj");
    // The application info is a process-wide object, so its path is remembered here and put back
    // at the end.
    const std::string formerBundlePath = ZLVApplicationInfo::shared().bundlePath();
    ZLVApplicationInfo::shared().setBundlePath(application.path());
    ZLVViewAssets::setBundlePath(std::nullopt);
    EXPECT_EQ(ZLVViewAssets::bundlePath(), beside);
    EXPECT_EQ(ZLVStrings::languageBundle("en"), beside + "/Base.lproj");

    TempFolder chosen;
    ZLVViewAssets::setBundlePath(chosen.path());
    EXPECT_EQ(ZLVViewAssets::bundlePath(), chosen.path());
    // A folder set that does not exist is not passed over for another.
    ZLVViewAssets::setBundlePath(chosen.file("missing"));
    // The folder beside the program still exists and its path is still set, so an empty result
    // shows that the search ended at the chosen path.
    EXPECT_EQ(ZLVViewAssets::bundlePath(), std::nullopt);

    ZLVViewAssets::setBundlePath(std::nullopt);
    ZLVApplicationInfo::shared().setBundlePath(formerBundlePath);
}

TEST(ShippedStringTableTest, BaseHoldsTheScreensKeysAsTheirOwnEnglishTexts) {
    ZLVViewAssets::setBundlePath(std::string(ZELVOR_SOURCE_DIR) + "/resources");
    const auto base = ZLVStrings::languageBundle("en");
    ASSERT_TRUE(base);
    std::ifstream file(*base + "/" + ZLVStrings::kTableFile);
    // With exceptions turned off, broken JSON yields a discarded value, which the is_object check
    // below reports as an ordinary test failure.
    const auto table = nlohmann::json::parse(file, nullptr, false);
    ASSERT_TRUE(table.is_object());
    for (const auto& [key, text] : table.items()) {
        EXPECT_EQ(text, key);
    }
    // The loop above would also pass on an empty table, so these keys are required by name and
    // looked up through the public call as well.
    for (const char* key : {"OK", "Try again", "Open Settings", "Loading", "Cancel", "%@ away"}) {
        EXPECT_TRUE(table.contains(key)) << key;
        EXPECT_EQ(ZLVStrings::stringForKeyInLanguage(key, "en"), key);
    }
    ZLVViewAssets::setBundlePath(std::nullopt);
}

} // namespace
