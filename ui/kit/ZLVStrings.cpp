#include "ui/kit/ZLVStrings.h"

#include "api/Zelvor.h"
#include "api/managers/ZLVUserManager.h"
#include "api/model/ZLVUserSession.h"
#include "ui/kit/ZLVViewAssets.h"

#include <nlohmann/json.hpp>

#include <sys/stat.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <mutex>
#include <unordered_map>

namespace {

constexpr size_t kMaximumCodeLength = 35;

// A code that can name a folder: it cannot climb out of the view assets or name a hidden file.
bool isFolderSafeCode(const std::string& code) {
    if (code.empty() || code.size() > kMaximumCodeLength) {
        return false;
    }
    for (const char c : code) {
        const bool allowed = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                             c == '_' || c == '-';
        if (!allowed) {
            return false;
        }
    }
    return true;
}

// While Off the user facade answers none with a warning: asking the state first keeps the texts shown
// then from writing a warning each.
std::optional<std::string> preferredLanguage() {
    const auto zelvor = Zelvor::shared();
    if (zelvor->state() == ZelvorStateOff) {
        return std::nullopt;
    }
    const auto userManager = zelvor->userManager();
    if (!userManager) {
        return std::nullopt;
    }
    const auto session = userManager->currentUserSession();
    if (!session) {
        return std::nullopt;
    }
    return session->preferredLanguage();
}

// A table as read from its file, with what identified the file then: a table is read again only when
// its file's size, modification time or identity (a file put in its place) changed.
struct StringTable {
    off_t size = 0;
    int64_t modifiedNanoseconds = 0;
    ino_t inode = 0;
    dev_t device = 0;
    std::unordered_map<std::string, std::string> texts; // empty for a file that holds no JSON object

    bool isFileOf(const struct stat& status) const {
        return size == status.st_size && modifiedNanoseconds == modifiedNanosecondsOf(status) &&
               inode == status.st_ino && device == status.st_dev;
    }
    static int64_t modifiedNanosecondsOf(const struct stat& status) {
        return static_cast<int64_t>(status.st_mtim.tv_sec) * 1'000'000'000 + status.st_mtim.tv_nsec;
    }
};

// At most this many tables are kept (a few languages are in use at a time); past it all are let go.
constexpr size_t kMaximumTablesKept = 16;

std::mutex stringTablesMutex;                                                     // guards stringTables
std::unordered_map<std::string, std::shared_ptr<const StringTable>> stringTables; // by file path
std::atomic<uint64_t> stringTableReads{0};

std::shared_ptr<const StringTable> readTable(const std::string& path, const struct stat& status) {
    auto table = std::make_shared<StringTable>();
    table->size = status.st_size;
    table->modifiedNanoseconds = StringTable::modifiedNanosecondsOf(status);
    table->inode = status.st_ino;
    table->device = status.st_dev;
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    ++stringTableReads;
    const auto json = nlohmann::json::parse(bytes, nullptr, false);
    if (json.is_object()) {
        for (const auto& [key, value] : json.items()) {
            if (value.is_string()) {
                table->texts.emplace(key, value.get<std::string>());
            }
        }
    }
    return table;
}

std::string textInTable(const std::string& folder, const std::string& key) {
    const std::string path = folder + "/" + ZLVStrings::kTableFile;
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_size < 0 ||
        static_cast<uintmax_t>(status.st_size) > ZLVStrings::kMaximumTableBytes) {
        return key;
    }
    std::shared_ptr<const StringTable> table;
    {
        const std::lock_guard lock(stringTablesMutex);
        const auto kept = stringTables.find(path);
        if (kept != stringTables.end() && kept->second->isFileOf(status)) {
            table = kept->second;
        } else {
            // What the file held when it was looked at: a change after that is seen by the next call.
            table = readTable(path, status);
            if (kept == stringTables.end() && stringTables.size() >= kMaximumTablesKept) {
                stringTables.clear();
            }
            stringTables[path] = table;
        }
    }
    const auto entry = table->texts.find(key);
    return entry != table->texts.end() ? entry->second : key;
}

} // namespace

std::string ZLVStrings::stringForKey(const std::string& key) {
    return stringForKeyInLanguage(key, preferredLanguage());
}

std::string ZLVStrings::stringForKeyInLanguage(const std::string& key,
                                               const std::optional<std::string>& language) {
    std::string code = language.value_or("en");
    if (!isFolderSafeCode(code)) {
        code = "en";
    }
    const std::string candidates[] = {code, code.substr(0, code.find('_')), code.substr(0, code.find('-')),
                                      "en"};
    for (const auto& candidate : candidates) {
        if (const auto folder = languageBundle(candidate)) {
            return textInTable(*folder, key);
        }
    }
    return key;
}

uint64_t ZLVStrings::tableReads() {
    return stringTableReads.load();
}

std::optional<std::string> ZLVStrings::languageBundle(const std::string& language) {
    const std::string name = language == "en" ? "Base" : language;
    if (!isFolderSafeCode(name)) {
        return std::nullopt;
    }
    return ZLVViewAssets::pathForFolder(name, "lproj");
}
