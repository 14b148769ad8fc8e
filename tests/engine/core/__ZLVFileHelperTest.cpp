/*
 * Checks the path functions as pure text, then the disk functions inside a temporary folder that
 * is made before a test and removed after it. The disk tests build a small tree with the helper's
 * own functions, and use system calls for what it has to be measured against: permission bits,
 * symbolic links, a sparse file and set timestamps. Results are read back partly through the
 * helper and partly through std::filesystem, so that a wrong answer is not confirmed by the code
 * that gave it. Where a failure is reported by a log line, a LogCapture made before the call holds
 * the line to compare.
 */
#include "engine/core/__ZLVFileHelper.h"

#include "engine/core/__ZLVLogger.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include <sys/stat.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

namespace fh = __ZLVFileHelper;
namespace fs = std::filesystem;

TEST(FileHelperTest, PathTexts) {
    struct Case {
        std::string path;
        std::string extension;
        std::string fileName;
        std::string directory;
    };
    // The extension is whatever follows the last dot of the whole path, even across a slash:
    // "a.b/c" gives "b/c". Without a dot the entire text comes back, so "README" and "dir/" are
    // their own extensions. File name and directory split at the last slash, so "dir/" has an
    // empty name, and "/z.txt" has the same empty directory as "z.txt".
    const Case cases[] = {
        {"a/b.json", "json", "b.json", "a"}, {"README", "README", "README", ""},
        {"a.b/c", "b/c", "c", "a.b"},        {"/x/y/z.txt", "txt", "z.txt", "/x/y"},
        {"/z.txt", "txt", "z.txt", ""},      {"z.txt", "txt", "z.txt", ""},
        {"dir/", "dir/", "", "dir"},         {"", "", "", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(fh::getExtension(c.path), c.extension) << c.path;
        EXPECT_EQ(fh::getFileName(c.path), c.fileName) << c.path;
        EXPECT_EQ(fh::getDirectory(c.path), c.directory) << c.path;
    }
    // Only runs of slashes are collapsed. A leading or trailing slash keeps its place, and an
    // empty path does not become "/".
    EXPECT_EQ(fh::normalizePath("/a///b//c"), "/a/b/c");
    EXPECT_EQ(fh::normalizePath("//"), "/");
    EXPECT_EQ(fh::normalizePath("a/b/"), "a/b/");
    EXPECT_EQ(fh::normalizePath(""), "");
}

// Gives a test its own empty folder, so names such as "a" or "file" cannot collide with another
// test or with an earlier run.
class FileHelperFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "zelvor-files-XXXXXX").string();
        // mkdtemp replaces the six X characters in the buffer it is given, so it needs the
        // writable string, and root_ can be set only afterwards. If it fails, the test body is
        // skipped and root_ stays empty.
        ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
        root_ = pattern;
    }
    void TearDown() override {
        std::error_code ignored;
        // The overload with an error code does not throw on a file system error, so a failed
        // removal does not fail the test. Symbolic links are removed themselves, not followed.
        fs::remove_all(root_, ignored);
    }
    std::string path(const std::string& relative) const { return root_ + "/" + relative; }

    std::string root_;
};

TEST_F(FileHelperFolderTest, CreateDirectories) {
    // An empty path is a success with nothing to do, whereas unusableFolderReason reports the same
    // path as one that cannot be created.
    EXPECT_TRUE(fh::createDirectories(""));
    ASSERT_TRUE(fh::createDirectories(path("a/b")));
    EXPECT_TRUE(fs::is_directory(path("a/b")));
    // Existing directories are fine; runs of "/" and a trailing "/" too.
    EXPECT_TRUE(fh::createDirectories(path("a//b/c/")));
    EXPECT_TRUE(fs::is_directory(path("a/b/c")));

    // The engine's folders are private to their owner.
    for (const auto* folder : {"a", "a/b", "a/b/c"}) {
        struct stat status {};
        ASSERT_EQ(::stat(path(folder).c_str(), &status), 0);
        // The mask 077 keeps the bits of group and others: mode 0700 leaves 0, while 0755 would
        // leave 055 and fail. The parents made on the way are checked as well as the last folder.
        EXPECT_EQ(status.st_mode & 077, 0u) << folder;
    }

    // Blanks are part of a name: nothing is created elsewhere than asked.
    ASSERT_TRUE(fh::createDirectories(path(" spaced /in side ")));
    EXPECT_TRUE(fs::is_directory(path(" spaced /in side ")));
    EXPECT_FALSE(fs::exists(path("spaced")));

    // A component that names a file fails, in the middle or at the end; earlier folders stay.
    ASSERT_TRUE(fh::createFile(path("a/file"), "x"));
    EXPECT_FALSE(fh::createDirectories(path("a/file/d")));
    EXPECT_FALSE(fh::createDirectories(path("a/file")));
    // A name longer than the system allows fails after its parent was made.
    EXPECT_FALSE(fh::createDirectories(path("made/" + std::string(300, 'n') + "/d")));
    EXPECT_TRUE(fs::is_directory(path("made")));

    // A relative path is taken from the working directory.
    const auto previous = fs::current_path();
    // The working directory belongs to the whole process, so it is put back before the result is
    // looked at. The check in between is an EXPECT because a failing ASSERT would return early and
    // leave later tests in a folder that TearDown removes.
    fs::current_path(root_);
    EXPECT_TRUE(fh::createDirectories("rel/one"));
    fs::current_path(previous);
    EXPECT_TRUE(fs::is_directory(path("rel/one")));
}

// Whether a folder can hold the engine's files is tried by making a file there, since permission bits
// do not stop root (who runs the tests) while a special file system stops everyone.
TEST_F(FileHelperFolderTest, AFolderThatCannotHoldFilesIsToldWithTheSystemsReason) {
    ASSERT_TRUE(fh::createFile(path("file"), "x"));
    ASSERT_TRUE(fh::createDirectories(path("closed")));
    // Mode 0500 takes away writing but leaves the owner reading and searching, so the folder can
    // still be listed at the end of the test and by TearDown.
    ASSERT_EQ(::chmod(path("closed").c_str(), 0500), 0);
    const bool isRoot = ::geteuid() == 0;
    // The order matters for the first two rows: "new/nested" creates both folders, so "new" then
    // covers one that already exists and is not empty.
    const struct {
        std::string folder;
        std::string reason; // the beginning of the answer; empty: usable
    } cases[] = {
        {path("new/nested"), ""},
        {path("new"), ""},
        {path("file/files"), "cannot be created (Not a directory)"},
        {path("file"), "cannot be created (Not a directory)"},
        {"", "cannot be created (No such file or directory)"},
        {"/proc", "cannot be written ("},
        {path("closed"), isRoot ? "" : "cannot be written (Permission denied)"},
    };
    for (const auto& c : cases) {
        const std::string reason = fh::unusableFolderReason(c.folder);
        if (c.reason.empty()) {
            EXPECT_EQ(reason, "") << c.folder;
            EXPECT_TRUE(fs::is_directory(c.folder)) << c.folder;
        } else {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test. The text inside the parentheses after "cannot be written" is left open for
            // /proc, where the table gives no system reason.
            EXPECT_EQ(reason.rfind(c.reason, 0), 0u) << c.folder << ": " << reason;
            EXPECT_EQ(reason.back(), ')') << reason;
        }
    }
    // The trial files are gone again.
    EXPECT_TRUE(fs::is_empty(path("new/nested")));
    EXPECT_TRUE(fs::is_empty(path("closed")));
    // "new" still holds "nested", so it is counted instead of tested for emptiness: one entry
    // means that its own trial file is gone.
    EXPECT_EQ(std::distance(fs::directory_iterator(path("new")), fs::directory_iterator()), 1);
}

TEST_F(FileHelperFolderTest, FilesAndContents) {
    LogCapture capture;
    const std::string file = path("data.bin");
    // The explicit length keeps the zero byte and what follows it: 4 + 1 + 5 = 10 bytes. The
    // literal is split after \0 because \056 would be read as one octal escape.
    const std::string contents("0123\0"
                               "56789",
                               10);
    EXPECT_FALSE(fh::fileExists(file));
    ASSERT_TRUE(fh::createFile(file, contents));
    EXPECT_TRUE(fh::fileExists(file));
    EXPECT_EQ(fh::getContents(file), contents);
    // The second argument is an upper limit in bytes: 4 stops before the zero byte, 0 reads
    // nothing, and 100 gives just the 10 bytes there are.
    EXPECT_EQ(fh::getContents(file, 4), "0123");
    EXPECT_EQ(fh::getContents(file, 0), "");
    EXPECT_EQ(fh::getContents(file, 100), contents);
    EXPECT_EQ(fh::getFileSize(file), 10);

    // Creating again truncates.
    ASSERT_TRUE(fh::createFile(file, "ab"));
    EXPECT_EQ(fh::getContents(file), "ab");
    EXPECT_TRUE(capture.lines().empty());

    // createFile does not make missing parent folders; it returns false and logs a warning.
    EXPECT_FALSE(fh::createFile(path("missing/dir/f"), "x"));
    EXPECT_TRUE(capture.contains("[\u26A0\uFE0FWARNING] Failed to open file " + path("missing/dir/f") +
                                 " for creation"));

    // Lets even verbose lines through while the missing file is read. The level outlives this
    // test, so it is reset straight after the read, before the captured line is checked.
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose);
    EXPECT_EQ(fh::getContents(path("missing")), "");
    __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel);
    EXPECT_TRUE(capture.contains("Failed to get contents from `" + path("missing") + "`"));

    capture.clear();
    fh::deleteFile(file);
    EXPECT_FALSE(fh::fileExists(file));
    EXPECT_TRUE(capture.contains("[\u2139\uFE0Finfo] Deleting " + file));
    fh::deleteFile(file); // a second time: nothing to report
}

TEST_F(FileHelperFolderTest, ListFiles) {
    ASSERT_TRUE(fh::createFile(path("empty.txt"), ""));
    ASSERT_TRUE(fh::createFile(path("three.txt"), "abc"));
    ASSERT_TRUE(fh::createFile(path("other.db"), "x"));
    ASSERT_TRUE(fh::createDirectories(path("sub.txt")));
    auto names = fh::listFiles(root_, "");
    std::sort(names.begin(), names.end());
    // "empty.txt" is left out for having no bytes and "sub.txt" for being a directory, although
    // its name would match the filter below. The names are sorted first because a directory is
    // read in no fixed order.
    EXPECT_EQ(names, (std::vector<std::string>{"other.db", "three.txt"}));
    EXPECT_EQ(fh::listFiles(root_, ".txt"), std::vector<std::string>{"three.txt"});
    EXPECT_TRUE(fh::listFiles(path("nothing"), "").empty());
}

TEST_F(FileHelperFolderTest, ListAndDeleteDirectories) {
    ASSERT_TRUE(fh::createDirectories(path("data-a/inner")));
    ASSERT_TRUE(fh::createFile(path("data-a/inner/file.json"), "{}"));
    ASSERT_TRUE(fh::createDirectories(path("data-b")));
    ASSERT_TRUE(fh::createFile(path("data-file"), "x"));
    ASSERT_TRUE(fh::createDirectories(path("outside")));
    ASSERT_TRUE(fh::createFile(path("outside/kept.json"), "{}"));
    // One link stands beside the folders under a matching name, the other lies inside the tree to
    // be deleted. Both point to "outside", so following either during deletion would take
    // kept.json with it.
    ASSERT_EQ(::symlink(path("outside").c_str(), path("data-link").c_str()), 0);
    ASSERT_EQ(::symlink(path("outside").c_str(), path("data-a/inner/link").c_str()), 0);
    auto names = fh::listDirectories(root_, "data-");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"data-a", "data-b"})); // neither the file nor the link
    EXPECT_TRUE(fh::listDirectories(path("nothing"), "").empty());

    // The tree goes; what a link inside it points to stays. A link or a file given is left alone.
    fh::deleteDirectory(path("data-a"));
    fh::deleteDirectory(path("data-link"));
    fh::deleteDirectory(path("data-file"));
    EXPECT_FALSE(fh::fileExists(path("data-a/inner/file.json")));
    EXPECT_EQ(fh::listDirectories(root_, "data-"), std::vector<std::string>{"data-b"});
    EXPECT_TRUE(fh::fileExists(path("outside/kept.json")));
    // Reading through the link shows that both the link and its target survived.
    EXPECT_TRUE(fh::fileExists(path("data-link/kept.json")));
    EXPECT_TRUE(fh::fileExists(path("data-file")));
}

TEST_F(FileHelperFolderTest, SizesAndTimes) {
    const std::string large = path("large");
    ASSERT_TRUE(fh::createFile(large, ""));
    // The size is 3 * 2^30, above the signed 32-bit maximum of 2147483647; squeezed into such a
    // type it would come out as -1073741824.
    ASSERT_EQ(::truncate(large.c_str(), 3221225472LL), 0); // sparse: takes no space
    EXPECT_EQ(fh::getFileSize(large), 3221225472LL);
    // A missing file and a directory both give -1, which keeps them apart from an empty file of
    // size 0.
    EXPECT_EQ(fh::getFileSize(path("missing")), -1);
    EXPECT_EQ(fh::getFileSize(root_), -1);

    // The first entry is the access time and the second the modification time, so mixing them up
    // would show. The 900000 microseconds are dropped, not rounded: 1700000123.9 is reported as
    // 1700000123.0.
    const timeval times[2] = {{1'600'000'000, 0}, {1'700'000'123, 900'000}};
    ASSERT_EQ(::utimes(large.c_str(), times), 0);
    EXPECT_EQ(fh::getModificationTime(large), 1'700'000'123.0);
    // A missing file has time 0 here, not the -1 used for sizes.
    EXPECT_EQ(fh::getModificationTime(path("missing")), 0.0);
}

} // namespace
