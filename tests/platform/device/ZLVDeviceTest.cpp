// The device: system name and version are settings, the machine field is the kernel's (checked against
// the uname command), and the vendor identifier is made once per files folder, kept in a file only its
// owner may read, and made again when that file is missing or damaged.
#include "platform/device/ZLVDevice.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <string>
#include <sys/stat.h>

#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

// The first line the command prints.
std::string commandOutput(const char* command) {
    // The command goes through the shell, so a redirection such as 2>/dev/null works. A pipe that
    // cannot be opened gives the same empty string as a command that prints nothing.
    FILE* pipe = ::popen(command, "r");
    if (pipe == nullptr) {
        return {};
    }
    char line[256] = {};
    // Reads up to the first newline, or 255 characters if the line is longer. It yields null when
    // the command printed nothing.
    const bool read = std::fgets(line, sizeof line, pipe) != nullptr;
    ::pclose(pipe);
    std::string text = read ? line : "";
    // The newline is dropped so that the result compares equal to a plain value. A line cut at 255
    // characters has none to drop.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

mode_t permissionsOf(const std::string& path) {
    // A link is examined itself, not its target. If the call fails, the test is marked failed but
    // goes on, and the zeroed structure gives permissions 0.
    struct stat status {};
    EXPECT_EQ(::lstat(path.c_str(), &status), 0) << path;
    // Masks away the file type and the special bits, so a regular file with mode 0100600 gives
    // 0600.
    return status.st_mode & 0777;
}

bool isIdentifier(const std::string& text) {
    // The whole text has to match: 36 characters, upper-case hexadecimal in groups of 8, 4, 4, 4
    // and 12. Lower case or a trailing newline is refused.
    return std::regex_match(text, std::regex("[0-9A-F]{8}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{4}-[0-9A-F]{12}"));
}

TEST(DeviceTest, TheMachineAndSystemNameComeFromTheKernelAndTheVersionIsASetting) {
    ZLVDevice device;
    const std::string machine = commandOutput("uname -m");
    // Stops here if the command gave nothing, since an empty string would make the comparison
    // below meaningless.
    ASSERT_FALSE(machine.empty());
    EXPECT_EQ(device.machine(), machine);
    EXPECT_EQ(device.systemName(), commandOutput("uname -s"));
    EXPECT_EQ(device.systemVersion(), "14.0");

    for (const char* version : {"12.4", "13.0", "10.3"}) {
        device.setSystemVersion(version);
        EXPECT_EQ(device.systemVersion(), version);
    }
    device.setSystemName("iOS");
    EXPECT_EQ(device.systemName(), "iOS");

    // The maker is the firmware's where the kernel reports one.
    const std::string vendor = commandOutput("cat /sys/class/dmi/id/sys_vendor 2>/dev/null");
    // Where the file does not exist, the error text is discarded and the output is empty, which
    // selects the unknown-maker constant.
    EXPECT_EQ(device.manufacturer(), vendor.empty() ? ZLVDevice::kUnknownManufacturer : vendor);
    device.setManufacturer("Apple");
    EXPECT_EQ(device.manufacturer(), "Apple");
}

// Availability checks compare the version's first two numbers; what is missing or unreadable counts as 0.
TEST(DeviceTest, SystemVersionGatesCompareMajorThenMinor) {
    struct Row {
        const char* version;
        int major;
        int minor;
        bool atLeast;
    };
    // The numbers compare as numbers: 13.10 passes 13.9 because 10 is above 9, and 9.9 fails 10.0
    // although "9" sorts after "1" as text. A third part is ignored, so 12.4.1 counts as 12.4.
    // "beta" counts as 0.0 and so still passes 0.0.
    const Row rows[] = {
        {"14.0", 13, 0, true},  {"13", 13, 0, true},    {"13", 13, 1, false},     {"13.0", 13, 1, false},
        {"13.1", 13, 1, true},  {"13.10", 13, 9, true}, {"12.4.1", 13, 0, false}, {"12.4", 11, 0, true},
        {"10.3", 11, 0, false}, {"", 1, 0, false},      {"beta", 0, 0, true},     {"9.9", 10, 0, false},
    };
    ZLVDevice device;
    for (const Row& row : rows) {
        device.setSystemVersion(row.version);
        EXPECT_EQ(device.isSystemVersionAtLeast(row.major, row.minor), row.atLeast)
            << row.version << " against " << row.major << "." << row.minor;
    }
}

TEST(DeviceTest, TheVendorIdentifierIsStableInOneFilesFolderAndPrivateToItsOwner) {
    TempFolder folder;
    TempFolder otherFolder;
    const std::string files = folder.file("files"); // made on first use
    // This device is gone at the end of the statement, so the second device can only match it
    // through the file.
    const std::string first = ZLVDevice().vendorIdentifier(files);
    ZLVDevice secondRun;
    EXPECT_TRUE(isIdentifier(first)) << first;
    EXPECT_EQ(secondRun.vendorIdentifier(files), first);
    // One read and none made: the second device found the stored identifier.
    EXPECT_EQ(secondRun.calls().vendorIdentifierReads, 1u);
    EXPECT_EQ(secondRun.calls().vendorIdentifiersMade, 0u);

    // The same device asked about another folder makes a new identifier, so it does not answer
    // from the first folder's value.
    const std::string other = secondRun.vendorIdentifier(otherFolder.path());
    EXPECT_TRUE(isIdentifier(other));
    EXPECT_NE(other, first);
    EXPECT_EQ(secondRun.calls().vendorIdentifiersMade, 1u);
    for (const auto& path :
         {files + "/zelvor-vendor-identifier", otherFolder.file("zelvor-vendor-identifier")}) {
        EXPECT_EQ(permissionsOf(path), 0600u) << path;
    }
    EXPECT_EQ(permissionsOf(files), 0700u);
}

TEST(DeviceTest, AMissingOrDamagedIdentifierFileIsMadeAgain) {
    struct Case {
        const char* name;
        std::function<void(const std::string& path)> damage;
    };
    // Builds a damage step that replaces the whole file. The text is captured by value because the
    // step runs later, when the argument it came from no longer exists.
    const auto write = [](const std::string& text) {
        return [text](const std::string& path) { std::ofstream(path, std::ios::trunc) << text; };
    };
    // Each text fails in its own way. The third has the right length, 36 characters, but the wrong
    // shape; the fourth stops after 32; the fifth starts with a complete identifier, so checking
    // only the first 36 characters would accept it.
    const std::vector<Case> cases = {
        {"missing", [](const std::string& path) { std::filesystem::remove(path); }},
        {"empty", write("")},
        {"not an identifier", write("not-a-uuid-at-all-but-36-characters!")},
        {"cut short", write("3F2504E0-4F89-11D3-9A0C-0305E82C")},
        {"too long", write("3F2504E0-4F89-11D3-9A0C-0305E82C3301-and-more")},
        {"a folder in its place",
         [](const std::string& path) {
             // The identifier file exists by now, and a folder cannot be created over it.
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         }},
        {"a link to another identifier",
         [](const std::string& path) {
             // The link's target holds a well-formed identifier, so code that followed the link
             // would accept it. That is what the later comparison with this value catches.
             std::ofstream(path + ".elsewhere") << "3F2504E0-4F89-11D3-9A0C-0305E82C3301\n";
             std::filesystem::remove(path);
             std::filesystem::create_symlink(path + ".elsewhere", path);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder.file("zelvor-vendor-identifier");
        ZLVDevice device;
        // The same device answers before and after the damage, so it has to notice the change on
        // disk rather than repeat its first answer.
        const std::string before = device.vendorIdentifier(folder.path());
        c.damage(path);
        // This check follows links, but the link case leads to a regular file and so takes the
        // path below.
        if (std::filesystem::is_directory(path)) {
            // Not replaceable by a file: the installation gets an identifier of this process, logged.
            LogCapture log;
            const std::string fallback = device.vendorIdentifier(folder.path());
            EXPECT_TRUE(isIdentifier(fallback));
            EXPECT_EQ(device.vendorIdentifier(folder.path()), fallback);
            EXPECT_TRUE(log.contains("Cannot read or create the vendor identifier"));
            continue;
        }
        const std::string after = device.vendorIdentifier(folder.path());
        EXPECT_TRUE(isIdentifier(after)) << after;
        EXPECT_NE(after, before);
        EXPECT_NE(after, "3F2504E0-4F89-11D3-9A0C-0305E82C3301") << "followed the link";
        // The status is that of the path itself. A check that followed links would also pass if
        // the link were still there.
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(path)));
        EXPECT_EQ(permissionsOf(path), 0600u);
        // Asking again gives the same value, so the replacement is kept and not made anew at each
        // call.
        EXPECT_EQ(device.vendorIdentifier(folder.path()), after);
    }
}

TEST(DeviceTest, AnIdentifierFileOthersCanReadIsKeptAndMadePrivate) {
    TempFolder folder;
    const std::string path = folder.file("zelvor-vendor-identifier");
    // Written by hand in lower case, as another tool might: read back in the platform's upper case.
    std::ofstream(path) << "3f2504e0-4f89-11d3-9a0c-0305e82c3301\n";
    ::chmod(path.c_str(), 0644);
    ZLVDevice device;
    EXPECT_EQ(device.vendorIdentifier(folder.path()), "3F2504E0-4F89-11D3-9A0C-0305E82C3301");
    EXPECT_EQ(permissionsOf(path), 0600u);
    // Open permissions alone do not invalidate an identifier: the file is tightened from 0644 to
    // 0600 and its value stays.
    EXPECT_EQ(device.calls().vendorIdentifiersMade, 0u);
}

} // namespace
