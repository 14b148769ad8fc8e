/*
 * Chains translators behind the interface of a single one and keeps them all on the user's
 * language. Each query walks the list in order under this object's mutex and stops at the first
 * real answer, so the order given at construction sets the priority. Language updates take the
 * same mutex, so a query through this object never meets a half-updated chain.
 */
#include "engine/poi/__ZLVTranslatorComposite.h"

#include <utility>

#include "engine/backend/__ZLVUserManager.h"

__ZLVTranslatorComposite::__ZLVTranslatorComposite(std::vector<std::shared_ptr<__ZLVTranslator>> translators)
    : _translators(std::move(translators)) {}

void __ZLVTranslatorComposite::setUserManager(std::shared_ptr<__ZLVUserManager> userManager) {
    // Throws std::bad_weak_ptr when no shared pointer owns this object, as inside its constructor.
    // Being first, it then leaves the old registration untouched.
    const std::shared_ptr<__ZLVUserManagerListener> self = shared_from_this();
    if (_userManager) {
        _userManager->removeListener(self);
    }
    _userManager = std::move(userManager);
    if (_userManager) {
        // Joined before the language is read, so that a change made between the two steps is still
        // notified. With a null manager the last language stays.
        _userManager->addListener(self, nullptr);
        onUserManagerPreferredLanguageUpdated(_userManager->getPreferredLanguage());
    }
}

void __ZLVTranslatorComposite::onUserManagerPreferredLanguageUpdated(const std::string& language) {
    std::lock_guard lock(_mutex);
    // Locks the same mutex again, which works because it is recursive. The translators get the
    // code as it arrived and bring it to its one form themselves.
    __ZLVTranslator::onUserManagerPreferredLanguageUpdated(language);
    for (const auto& translator : _translators) {
        translator->onUserManagerPreferredLanguageUpdated(language);
    }
}

std::string __ZLVTranslatorComposite::translate(const __ZLVTranslationData& data, const std::string& key,
                                                const std::string& defaultText, bool normalize) {
    std::lock_guard lock(_mutex);
    for (const auto& translator : _translators) {
        std::string text = translator->translate(data, key, defaultText, normalize);
        // A translation equal to the default counts as no answer, so the next translator is asked.
        if (!text.empty() && text != defaultText) {
            return text;
        }
    }
    return defaultText;
}

std::vector<std::string>
__ZLVTranslatorComposite::translateVector(const __ZLVTranslationData& data, const std::string& key,
                                          const std::vector<std::string>& defaultTexts, bool normalize) {
    std::lock_guard lock(_mutex);
    const std::string joined = joinDefaults(defaultTexts);
    for (const auto& translator : _translators) {
        // Asked raw: the found list is split at "," before its pieces are normalised, since the search
        // form keeps no ",".
        const std::string text = translator->translate(data, key, joined, false);
        // Defaults {"red", "blue"} are asked as "red_blue"; an answer "rot,blau" becomes {"rot",
        // "blau"}, while "red_blue" coming back means nothing was found.
        if (text != joined) {
            return splitFound(text, normalize);
        }
    }
    return defaultList(defaultTexts, normalize);
}

__ZLVTranslator::TextMap __ZLVTranslatorComposite::translateMap(const __ZLVTranslationData& data,
                                                                const std::string& prefix,
                                                                const TextMap& defaultMap) {
    std::lock_guard lock(_mutex);
    for (const auto& translator : _translators) {
        // Passing defaultMap here would make an echoed default look like a find and hide the later
        // translators.
        TextMap map = translator->translateMap(data, prefix, TextMap());
        if (!map.empty()) {
            return map;
        }
    }
    return defaultMap;
}
