#include "ui/kit/ZLVStrings.h"

#include "api/Zelvor.h"
#include "api/managers/ZLVUserManager.h"
#include "api/model/ZLVUserSession.h"
#include "ui/kit/ZLVViewAssets.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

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

std::string textInTable(const std::string& folder, const std::string& key) {
    const std::string path = folder + "/" + ZLVStrings::kTableFile;
    std::error_code error;
    const auto size = std::filesystem::file_size(path, error);
    if (error || size > ZLVStrings::kMaximumTableBytes) {
        return key;
    }
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto table = nlohmann::json::parse(bytes, nullptr, false);
    if (!table.is_object()) {
        return key;
    }
    const auto entry = table.find(key);
    if (entry == table.end() || !entry->is_string()) {
        return key;
    }
    return entry->get<std::string>();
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

std::optional<std::string> ZLVStrings::languageBundle(const std::string& language) {
    const std::string name = language == "en" ? "Base" : language;
    if (!isFolderSafeCode(name)) {
        return std::nullopt;
    }
    return ZLVViewAssets::pathForFolder(name, "lproj");
}
