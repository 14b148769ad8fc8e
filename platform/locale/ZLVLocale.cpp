#include "platform/locale/ZLVLocale.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <utility>

namespace {

bool allOf(const std::string& text, int (*test)(int)) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [test](unsigned char c) { return test(c) != 0; });
}

std::string withCase(std::string text, bool upperFirst, bool upperRest) {
    for (size_t index = 0; index < text.size(); ++index) {
        const auto c = static_cast<unsigned char>(text[index]);
        const bool upper = index == 0 ? upperFirst : upperRest;
        text[index] = static_cast<char>(upper ? std::toupper(c) : std::tolower(c));
    }
    return text;
}

// "en_US.UTF-8@euro" -> "en_US"; empty for the locales that name no language.
std::string withoutEncoding(const std::string& entry) {
    std::string identifier = entry.substr(0, entry.find_first_of(".@"));
    if (identifier == "C" || identifier == "POSIX") {
        return {};
    }
    return identifier;
}

void addFrom(const char* variable, std::vector<std::string>& identifiers) {
    const char* value = std::getenv(variable);
    if (value == nullptr) {
        return;
    }
    const std::string list = value;
    size_t start = 0;
    while (start <= list.size()) {
        const size_t end = std::min(list.find(':', start), list.size());
        const std::string identifier = withoutEncoding(list.substr(start, end - start));
        if (ZLVLocale::components(identifier) &&
            std::find(identifiers.begin(), identifiers.end(), identifier) == identifiers.end()) {
            identifiers.push_back(identifier);
        }
        start = end + 1;
    }
}

} // namespace

ZLVLocale::ZLVLocale() : ZLVLocale(identifiersFromEnvironment()) {}

ZLVLocale::ZLVLocale(std::vector<std::string> identifiers) : _identifiers(std::move(identifiers)) {}

std::vector<std::string> ZLVLocale::availableLocaleIdentifiers() const {
    std::lock_guard lock(_mutex);
    ++_availableReads;
    return _identifiers;
}

std::vector<std::string> ZLVLocale::preferredLanguages() const {
    std::lock_guard lock(_mutex);
    ++_preferredReads;
    return _identifiers;
}

size_t ZLVLocale::availableIdentifierReads() const {
    std::lock_guard lock(_mutex);
    return _availableReads;
}

size_t ZLVLocale::preferredLanguageReads() const {
    std::lock_guard lock(_mutex);
    return _preferredReads;
}

std::optional<ZLVLocaleComponents> ZLVLocale::components(const std::string& identifier) {
    std::vector<std::string> parts;
    const std::string text = identifier.substr(0, identifier.find_first_of(".@"));
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of("-_", start), text.size());
        parts.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    if (parts.empty() || parts[0].size() < 2 || parts[0].size() > 3 || !allOf(parts[0], &isalpha)) {
        return std::nullopt;
    }
    ZLVLocaleComponents result;
    result.languageCode = withCase(parts[0], false, false);
    size_t next = 1;
    if (next < parts.size() && parts[next].size() == 4 && allOf(parts[next], &isalpha)) {
        result.scriptCode = withCase(parts[next++], true, false);
    }
    if (next < parts.size() && ((parts[next].size() == 2 && allOf(parts[next], &isalpha)) ||
                                (parts[next].size() == 3 && allOf(parts[next], &isdigit)))) {
        result.countryCode = withCase(parts[next], true, true);
    }
    return result;
}

std::vector<std::string> ZLVLocale::identifiersFromEnvironment() {
    std::vector<std::string> identifiers;
    addFrom("LANGUAGE", identifiers);
    addFrom("LANG", identifiers);
    if (std::find(identifiers.begin(), identifiers.end(), "en") == identifiers.end()) {
        identifiers.push_back("en");
    }
    return identifiers;
}
