#pragma once

#include <memory>
#include <vector>

#include "engine/poi/__ZLVTranslator.h"

class __ZLVUserManager;

// Asks its translators in order and keeps the first answer that differs from the default; the chain a
// site's points of interest share is a simple translator (the record's own translations) and then a
// generic one (what other points of interest of the site teach).
//
// It follows the user's preferred language: setUserManager registers it with the user manager (which
// holds it weakly), so it must be owned by a shared pointer. A language update is stored here and
// passed to every translator under this composite's mutex (lock order: composite, then translator).
// setUserManager takes no lock: call it once, before the composite is handed to any record.
class __ZLVTranslatorComposite : public __ZLVTranslator,
                                 public std::enable_shared_from_this<__ZLVTranslatorComposite> {
public:
    explicit __ZLVTranslatorComposite(std::vector<std::shared_ptr<__ZLVTranslator>> translators);

    // Leaves the previous user manager's listeners, then, when `userManager` is set, joins its
    // listeners (notified on the process-wide queue) and takes its preferred language at once.
    void setUserManager(std::shared_ptr<__ZLVUserManager> userManager);

    void onUserManagerPreferredLanguageUpdated(const std::string& language) override;

    // The first translator's result that is neither empty nor the default; else the default.
    std::string translate(const __ZLVTranslationData& data, const std::string& key,
                          const std::string& defaultText, bool normalize) override;
    // Asks each translator's translate with the defaults joined with "_"; the first result that differs
    // from that joined text (an empty one included) is split at ",".
    std::vector<std::string> translateVector(const __ZLVTranslationData& data, const std::string& key,
                                             const std::vector<std::string>& defaultTexts,
                                             bool normalize) override;
    // The first translator's non-empty map (asked with an empty default); else `defaultMap`.
    TextMap translateMap(const __ZLVTranslationData& data, const std::string& prefix,
                         const TextMap& defaultMap) override;

private:
    std::shared_ptr<__ZLVUserManager> _userManager;
    const std::vector<std::shared_ptr<__ZLVTranslator>> _translators;
};
