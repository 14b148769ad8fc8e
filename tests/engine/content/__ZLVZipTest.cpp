// The offline content archive reader on archives written in the test with libzip, signed with an MD5
// independent of the engine's, and on the bundled sample archive (signed by the packing tool).
#include "engine/content/__ZLVZip.h"

#include "ZipFixtures.h"
#include "engine/core/__ZLVLogger.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>
#include <zip.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace {

namespace fs = std::filesystem;
using ZipFixtures::Entries;

const std::string kSampleSite = std::string(ZELVOR_SOURCE_DIR) + "/resources/sample-site";

// Every regular file below `folder`, by its path relative to it.
std::map<std::string, std::string> filesBelow(const std::string& folder) {
    std::map<std::string, std::string> files;
    // Iterating over a missing folder would throw. Returning an empty map lets a test compare a
    // destination that was never created.
    if (!fs::exists(folder)) {
        return files;
    }
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        // Folders are left out, so a test that cares about an empty folder has to look for it
        // directly.
        if (entry.is_regular_file()) {
            files[fs::relative(entry.path(), folder).string()] = ZipFixtures::readFile(entry.path().string());
        }
    }
    return files;
}

// Lowers the log level for one scope. The destructor restores it even when a failed ASSERT leaves
// the test early, so later tests do not inherit it.
struct VerboseLogging {
    VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

// Three of these entries are covered by the signature, those ending in .json. readme.txt is not,
// and nested/signature.txt looks like a signature but lies in a subfolder, so it must be treated
// as ordinary content.
const Entries kContent = {
    {"versions.json", R"({"sites":[]})"},
    {"123/pois.json", R"({"type":"FeatureCollection","features":[]})"},
    {"pois.json", "[]"},
    {"readme.txt", "not signed"},
    {"nested/signature.txt", "0123456789abcdef0123456789abcdef"},
};

// GoogleTest builds a new fixture object for every test, so each one has its own TempFolder. The
// archive's file name matters because it goes into the signature. The destination is only named
// here, not created, which lets tests prove that a refused archive leaves no folder behind.
class ZipTest : public ::testing::Test {
protected:
    std::string archive(const std::string& name = "ZelvorContent.zip") const { return folder.file(name); }
    std::string destination() const { return folder.file("offline"); }

    TempFolder folder;
};

TEST_F(ZipTest, SampleArchiveIsVerifiedAndUnpackedAsThePackingToolWroteIt) {
    const std::string signature = ZipFixtures::readFile(kSampleSite + "/content/signature.txt");
    // An MD5 digest in hexadecimal has 32 characters, so this also rules out a line end in the
    // file. ASSERT stops the test before an empty or cut signature is compared.
    ASSERT_EQ(signature.size(), 32u);
    EXPECT_EQ(__ZLVZip::getZipSignature(kSampleSite + "/ZelvorContent.zip"), signature);
    EXPECT_EQ(__ZLVZip::extractZipArchive(kSampleSite + "/ZelvorContent.zip", destination(), true), "");
    EXPECT_EQ(filesBelow(destination()), filesBelow(kSampleSite + "/content"));
}

TEST_F(ZipTest, SignedArchiveIsUnpackedWhole) {
    ASSERT_TRUE(ZipFixtures::writeSignedArchive(archive(), kContent));
    EXPECT_EQ(__ZLVZip::getZipSignature(archive()), ZipFixtures::signatureOf("ZelvorContent.zip", kContent));
    LogCapture log;
    EXPECT_EQ(__ZLVZip::extractZipArchive(archive(), destination(), true), "");
    std::map<std::string, std::string> expected(kContent.begin(), kContent.end());
    // The signature file is unpacked like any other entry, so it belongs to the expected tree
    // although kContent does not list it.
    expected["signature.txt"] = ZipFixtures::signatureOf("ZelvorContent.zip", kContent);
    EXPECT_EQ(filesBelow(destination()), expected);
    EXPECT_TRUE(log.contains("Extracting archive " + archive() + " is Done after"));
}

TEST_F(ZipTest, SignedEntriesAreTheJsonEntriesInByteOrderOfTheirNames) {
    // Positions in this list matter, because the result pairs each name with its index in the
    // archive. x.JSON is left out for its upper-case extension. The rest sort by their first
    // bytes, "1" before "j" before "p", which gives the indices 1, 3, 0.
    ASSERT_TRUE(ZipFixtures::writeArchive(archive(), {{"pois.json", "a"},
                                                      {"123/pois.json", "b"},
                                                      {"x.JSON", "c"},
                                                      {"json", "d"},
                                                      {"signature.txt", "s"}}));
    int errorCode = 0;
    zip_t* opened = zip_open(archive().c_str(), ZIP_RDONLY, &errorCode);
    ASSERT_NE(opened, nullptr);
    std::string signature;
    std::string error;
    __ZLVZip::SignedEntries signedEntries;
    __ZLVZip::getZipSignatureInfo(opened, signature, signedEntries, error);
    // The handle belongs to the caller: getZipSignatureInfo reads from it and leaves it open. The
    // results are held in separate variables, so they can be checked after closing.
    zip_close(opened);
    EXPECT_EQ(signature, "s");
    EXPECT_EQ(error, "");
    // The extension is the text after the last "." (the whole name when there is none), exactly "json".
    EXPECT_EQ(signedEntries, (__ZLVZip::SignedEntries{{"123/pois.json", 1}, {"json", 3}, {"pois.json", 0}}));
}

TEST_F(ZipTest, ArchiveFailingVerificationWritesNothing) {
    const std::string good = ZipFixtures::signatureOf("ZelvorContent.zip", kContent);
    Entries tampered = kContent;
    // Only the content changes; the signature added below is still the one computed for kContent,
    // so the two no longer match.
    tampered[0].second = R"({"sites":[1]})";
    Entries withoutSignature = kContent;
    struct Case {
        const char* what;
        Entries entries;
        std::string archiveName;
        std::string expected;
    };
    // The labels are more than descriptions: the loop compares them to choose the signature entry.
    // A label it does not know gets the good signature, which is what the tampered and the renamed
    // archive need. The renamed one has unchanged content and fails only because it was signed as
    // ZelvorContent.zip.
    const std::vector<Case> cases = {
        {"a tampered entry", tampered, "ZelvorContent.zip", "Archive verification failed"},
        {"a line end after the digest", kContent, "ZelvorContent.zip", "Archive verification failed"},
        {"another archive name", kContent, "Other.zip", "Archive verification failed"},
        {"one pass too many", kContent, "ZelvorContent.zip", "Archive verification failed"},
        {"no signature.txt", kContent, "ZelvorContent.zip",
         "Archive verification required but no `signature.txt` file found in the archive"},
    };
    for (const Case& c : cases) {
        Entries entries = c.entries;
        const std::string what = c.what;
        if (what == "a line end after the digest") {
            // The stored text has to match exactly; 33 characters with a trailing line end are not
            // trimmed to the digest.
            entries.emplace_back("signature.txt", good + "\n");
        } else if (what == "one pass too many") {
            entries.emplace_back("signature.txt", ZipFixtures::signatureOf("ZelvorContent.zip", kContent, 4));
        } else if (what != "no signature.txt") {
            entries.emplace_back("signature.txt", good);
        }
        ASSERT_TRUE(ZipFixtures::writeArchive(archive(c.archiveName), entries)) << what;
        // A new capture for each case, since several cases expect the same message and an earlier
        // one could otherwise satisfy the check.
        LogCapture log;
        EXPECT_EQ(__ZLVZip::extractZipArchive(archive(c.archiveName), destination(), true), c.expected)
            << what;
        // Verification comes before any output, so even the destination folder must not exist.
        EXPECT_FALSE(fs::exists(destination())) << what;
        EXPECT_TRUE(log.contains(c.expected)) << what;
        // Without verification the same archive is unpacked.
        EXPECT_EQ(__ZLVZip::extractZipArchive(archive(c.archiveName), destination(), false), "") << what;
        // Comparing counts is enough here because the names are distinct and none of them is a
        // folder.
        EXPECT_EQ(filesBelow(destination()).size(), entries.size()) << what;
        // The next case again expects that the destination does not exist.
        fs::remove_all(destination());
    }
}

TEST_F(ZipTest, EntriesLeadingOutOfTheDestinationAreNotWritten) {
    // Four names are skipped: "../escaped.json", "/absolute.json", "a/../../climbed.json", which
    // goes one level down and two up, and "..". The others stay: in "inside/..json" the dots are
    // part of a file name and not a whole path component, and "deeper/./kept.json" is written as
    // deeper/kept.json.
    const Entries entries = {
        {"../escaped.json", "{}"}, {"/absolute.json", "{}"}, {"a/../../climbed.json", "{}"}, {"..", "x"},
        {"inside/..json", "{}"},   {"sites.json", "[]"},     {"deeper/./kept.json", "{}"},
    };
    ASSERT_TRUE(ZipFixtures::writeSignedArchive(archive(), entries));
    // Placed two levels down, so a file written one or two levels too high still lands inside the
    // temporary folder, where the checks can see it.
    const std::string target = folder.file("unpack/offline");
    LogCapture log;
    // Skipped names do not count as a failure: the result is empty and the remaining entries are
    // unpacked.
    EXPECT_EQ(__ZLVZip::extractZipArchive(archive(), target, true), "");
    EXPECT_FALSE(fs::exists(folder.file("unpack/escaped.json")));
    EXPECT_FALSE(fs::exists(folder.file("escaped.json")));
    EXPECT_FALSE(fs::exists("/absolute.json"));
    EXPECT_FALSE(fs::exists(folder.file("climbed.json")));
    EXPECT_FALSE(fs::exists(folder.file("unpack/climbed.json")));
    const auto written = filesBelow(target);
    EXPECT_EQ(written, (std::map<std::string, std::string>{
                           {"deeper/kept.json", "{}"},
                           {"inside/..json", "{}"},
                           {"signature.txt", ZipFixtures::signatureOf("ZelvorContent.zip", entries)},
                           {"sites.json", "[]"}}));
    // Equal counts mean that no file was written beside the target folder.
    EXPECT_EQ(filesBelow(folder.file("unpack")).size(), written.size());
    EXPECT_EQ(log.count("its name leads out of the destination folder"), 4u);
}

TEST_F(ZipTest, ArchivesStatingTooMuchDataAreRefusedBeforeAnythingIsWritten) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, uint32_t>> forged;
        std::string expected;
    };
    // Only the stated sizes are large, so the test needs no big files. A single entry of 300 MiB
    // is refused by itself. The five entries of 250 MiB each are refused for their sum of 1250
    // MiB, as the expected message shows.
    const std::vector<Case> cases = {
        {"one huge entry",
         {{"beacons.json", 300u * 1024 * 1024}},
         "Archive entry is too large: beacons.json"},
        {"too much in all",
         {{"a.bin", 250u * 1024 * 1024},
          {"b.bin", 250u * 1024 * 1024},
          {"c.bin", 250u * 1024 * 1024},
          {"d.bin", 250u * 1024 * 1024},
          {"e.bin", 250u * 1024 * 1024}},
         "Archive is too large to extract"},
    };
    for (const Case& c : cases) {
        Entries entries = {{"beacons.json", "[]"}};
        for (const auto& [name, size] : c.forged) {
            // beacons.json is already in the base list; adding it again would put the same name
            // into the archive twice.
            if (name != "beacons.json") {
                entries.emplace_back(name, "small");
            }
        }
        ASSERT_TRUE(ZipFixtures::writeSignedArchive(archive(), entries)) << c.what;
        for (const auto& [name, size] : c.forged) {
            ASSERT_TRUE(ZipFixtures::forgeStatedSize(archive(), name, size)) << c.what;
        }
        // The answer is the same with and without verification, so the size limits do not depend
        // on the signature being checked.
        for (const bool verify : {true, false}) {
            EXPECT_EQ(__ZLVZip::extractZipArchive(archive(), destination(), verify), c.expected) << c.what;
            EXPECT_FALSE(fs::exists(destination())) << c.what;
        }
    }
}

TEST_F(ZipTest, EntryWhoseDataEndsEarlyIsWrittenEmptyAndReported) {
    ASSERT_TRUE(ZipFixtures::writeArchive(archive(), {{"short.txt", "twelve bytes"}, {"next.txt", "kept"}}));
    // The entry really holds 12 bytes but now claims 4096, so reading ends before the stated size
    // is reached.
    ASSERT_TRUE(ZipFixtures::forgeStatedSize(archive(), "short.txt", 4096));
    const std::string error = __ZLVZip::extractZipArchive(archive(), destination(), false);
    // Finding the text at position 0 tests for a prefix only; the reason after the colon is left
    // open.
    EXPECT_EQ(error.rfind("Failed to read from zip file short.txt: ", 0), 0u) << error;
    // One unreadable entry does not stop the extraction: next.txt is still written, and the error
    // is returned at the end. Of short.txt nothing is kept, not even the 12 bytes that exist.
    EXPECT_EQ(filesBelow(destination()),
              (std::map<std::string, std::string>{{"short.txt", ""}, {"next.txt", "kept"}}));
}

TEST_F(ZipTest, ArchiveThatCannotBeOpened) {
    // The error text comes back in place of the signature, so a caller cannot detect this failure
    // by testing for an empty string.
    EXPECT_EQ(__ZLVZip::getZipSignature(folder.file("missing.zip")), "Failed to open from zip archive");
    EXPECT_EQ(__ZLVZip::extractZipArchive(folder.file("missing.zip"), destination(), false),
              "Failed to open from zip archive");
    // The temporary stream is destroyed at the end of this statement, which writes and closes the
    // file before it is opened as an archive.
    std::ofstream(folder.file("garbage.zip")) << "not an archive";
    EXPECT_EQ(__ZLVZip::getZipSignature(folder.file("garbage.zip")), "Failed to open from zip archive");
    EXPECT_FALSE(fs::exists(destination()));
}

TEST_F(ZipTest, ArchiveWithoutSignatureHasTheEmptySignature) {
    // kContent includes nested/signature.txt, so this also shows that only a signature file at the
    // top level counts.
    ASSERT_TRUE(ZipFixtures::writeArchive(archive(), kContent));
    EXPECT_EQ(__ZLVZip::getZipSignature(archive()), "");
}

TEST_F(ZipTest, ProgressIsLoggedPerEntry) {
    VerboseLogging verbose;
    ASSERT_TRUE(ZipFixtures::writeArchive(archive(), {{"a.txt", "1"}, {"b.txt", "2"}}));
    LogCapture log;
    EXPECT_EQ(__ZLVZip::extractZipArchive(archive(), destination(), false), "");
    // The percentage counts the entries finished before the current one: 0 of 2 is 0%, 1 of 2 is
    // 50%.
    EXPECT_TRUE(log.contains("Extracting a.txt (0.000000%)"));
    EXPECT_TRUE(log.contains("Extracting b.txt (50.000000%)"));
}

TEST_F(ZipTest, FolderEntriesMakeFoldersAndEarlierFilesStay) {
    ASSERT_TRUE(ZipFixtures::writeArchive(archive(), {{"old.json", "old"}, {"both.json", "first"}}));
    ASSERT_EQ(__ZLVZip::extractZipArchive(archive(), destination(), false), "");
    // The second archive lacks old.json, so finding it later proves that the destination is not
    // emptied first. The name "7/" ends in a slash, which marks a folder entry in a zip archive.
    ASSERT_TRUE(ZipFixtures::writeArchive(archive(), {{"7/", ""}, {"both.json", "second"}}));
    ASSERT_EQ(__ZLVZip::extractZipArchive(archive(), destination(), false), "");
    // filesBelow lists regular files only, so the empty folder needs a check of its own.
    EXPECT_TRUE(fs::is_directory(folder.file("offline/7")));
    EXPECT_EQ(filesBelow(destination()),
              (std::map<std::string, std::string>{{"old.json", "old"}, {"both.json", "second"}}));
}

} // namespace
