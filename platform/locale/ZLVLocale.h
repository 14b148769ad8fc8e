#pragma once

#include <cstddef>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

// The parts of a locale identifier: "zh-Hant-TW" is language "zh", script "Hant", country "TW";
// "en_US" is language "en" and country "US". Empty where the identifier has no such part.
struct ZLVLocaleComponents {
    std::string languageCode;
    std::string scriptCode;
    std::string countryCode;

    bool operator==(const ZLVLocaleComponents&) const = default;
};

// The platform's locale services: the locale identifiers the system offers and the user's preferred
// languages, most preferred first. Both come from one list: the one given, or by default the
// environment's LANGUAGE (a colon-separated list), then LANG, then "en" (last, unless named before),
// each once. POSIX forms such as
// "en_US.UTF-8" lose their encoding and modifier; "C" and "POSIX" name no language and are skipped.
//
// Safe from any thread.
class ZLVLocale {
public:
    // Identifiers from the environment.
    ZLVLocale();
    explicit ZLVLocale(std::vector<std::string> identifiers);

    std::vector<std::string> availableLocaleIdentifiers() const;
    std::vector<std::string> preferredLanguages() const;
    // How often each list was asked for, for tests to assert on.
    size_t availableIdentifierReads() const;
    size_t preferredLanguageReads() const;

    // The parts of `identifier`: a language of 2 or 3 letters first, then optionally a script of 4
    // letters, then optionally a country of 2 letters or 3 digits, separated by "-" or "_"; an encoding
    // (".UTF-8") or modifier ("@euro") at the end is ignored. Letter case is normalised (zh, Hant, TW).
    // Nothing when the identifier does not start with a language.
    static std::optional<ZLVLocaleComponents> components(const std::string& identifier);
    // The identifiers of LANGUAGE and LANG as the default constructor reads them.
    static std::vector<std::string> identifiersFromEnvironment();

private:
    const std::vector<std::string> _identifiers;
    mutable std::mutex _mutex; // guards both counters
    mutable size_t _availableReads = 0;
    mutable size_t _preferredReads = 0;
};
