/*
 * Splits a language code into language, region and script, looks for the closest built-in table
 * and keeps a copy of it as the process-wide selection that localize reads. The built-in tables
 * are constant and read without a lock; the selection is touched only under localizationMutex().
 */
#include "engine/poi/__ZLVLocalization.h"

#include <mutex>

#include "engine/core/__ZLVLogger.h"
#include "engine/routing/ZLVNavigationTexts.h"

namespace {

std::unordered_map<std::string, __ZLVLocalization::TextMap> localizationBuildMaps() {
    std::unordered_map<std::string, __ZLVLocalization::TextMap> maps;
    const ZLV::NavigationTexts& keys = ZLV::navigationTextKeys();
    for (const ZLV::NavigationTextTable& table : ZLV::navigationTextTables()) {
        __ZLVLocalization::TextMap& map = maps[table.languageCode];
        for (size_t i = 0; i < keys.size(); ++i) {
            // emplace keeps the first entry, so of two equal keys the earlier text stays.
            map.emplace(keys[i], table.texts[i]);
        }
    }
    return maps;
}

// A function-local static is constructed on first use, and thread-safely, so the mutex exists
// whenever it is asked for.
std::mutex& localizationMutex() {
    static std::mutex mutex;
    return mutex;
}

// Guarded by localizationMutex().
__ZLVLocalization::TextMap& localizationSelectedMap() {
    static __ZLVLocalization::TextMap selected;
    return selected;
}

void localizationReplaceAll(std::string& text, const std::string& from, const std::string& to) {
    // The search resumes behind the inserted text, so a replacement containing `from` can't loop
    // forever. `from` must not be empty.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
}

} // namespace

const std::unordered_map<std::string, __ZLVLocalization::TextMap> __ZLVLocalization::localizationMaps =
    localizationBuildMaps();

void __ZLVLocalization::setLanguage(const std::string& code) {
    std::string normalized = code;
    // Turns "zh_CN_#Hans" into "zh_CN-Hans", which then splits into zh, CN and Hans. In
    // "zh-Hant_TW" the script stands before the underscore and is cut from the language part
    // instead.
    localizationReplaceAll(normalized, "_#", "-");
    std::string language;
    std::string region;
    std::string script;
    if (const size_t underscore = normalized.find('_'); underscore != std::string::npos) {
        language = normalized.substr(0, underscore);
        region = normalized.substr(underscore + 1);
        if (const size_t dash = region.find('-'); dash != std::string::npos) {
            script = region.substr(dash + 1);
            region.resize(dash);
        } else if (const size_t languageDash = language.find('-'); languageDash != std::string::npos) {
            script = language.substr(languageDash + 1);
            language.resize(languageDash);
        }
    } else if (const size_t dash = normalized.find('-'); dash != std::string::npos) {
        language = normalized.substr(0, dash);
        // Without an underscore, whatever follows the dash counts as script: "pt-BR" is looked up
        // as "pt-BR", then as "pt".
        script = normalized.substr(dash + 1);
    } else {
        language = normalized;
    }

    const std::string withRegion = region.empty() ? language : language + "_" + region;
    const std::string withScript = script.empty() ? language : language + "-" + script;
    // For zh, CN and Hans: "zh_CN-Hans", "zh-Hans", "zh_CN", "zh". Missing parts merely produce
    // repeated candidates.
    const std::string candidates[] = {
        language.empty() ? std::string() : (script.empty() ? withRegion : withRegion + "-" + script),
        language.empty() ? std::string() : withScript,
        language.empty() ? std::string() : withRegion,
        language,
    };

    // Held over the whole loop, so localize can't see the empty map of a candidate that failed.
    std::lock_guard<std::mutex> lock(localizationMutex());
    TextMap& selected = localizationSelectedMap();
    for (const std::string& candidate : candidates) {
        // Assigned even when nothing was found; this is what drops the earlier selection.
        selected = findLocalizationMap(candidate);
        if (!selected.empty()) {
            return;
        }
    }
}

__ZLVLocalization::TextMap __ZLVLocalization::findLocalizationMap(const std::string& code) {
    const auto found = localizationMaps.find(code);
    if (found == localizationMaps.end()) {
        return TextMap();
    }
    ZLV_LOG_VERBOSE("Code used for translations: %s", code.c_str());
    return found->second;
}

// Returns a copy made under the lock, so a later setLanguage can't invalidate it.
std::string __ZLVLocalization::localize(const std::string& text) {
    std::lock_guard<std::mutex> lock(localizationMutex());
    const TextMap& selected = localizationSelectedMap();
    const auto found = selected.find(text);
    return found == selected.end() ? text : found->second;
}
