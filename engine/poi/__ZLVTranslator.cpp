/*
 * Supplies what the concrete translators share: the stored language, a process-wide change counter
 * and stateless text helpers. A language update is brought to its one form and stored under the
 * mutex, and the counter moves afterwards. The helpers touch no member, so they can be called
 * without the lock. Found lists pass through the same step as default lists, so both are
 * normalised alike.
 */
#include "engine/poi/__ZLVTranslator.h"

#include <atomic>
#include <stdexcept>

#include "engine/core/__ZLVStringHelper.h"

namespace {

// One counter for all translators. It is atomic because each translator locks its own mutex, so no
// common lock guards it; as a function-local static it is initialised on first use.
std::atomic<uint64_t>& translatorChangeCounter() {
    static std::atomic<uint64_t> counter{0};
    return counter;
}

// An empty text passes, so callers test the length first.
bool translatorIsAsciiLetters(const std::string& text) {
    for (const char c : text) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))) {
            return false;
        }
    }
    return true;
}

bool translatorIsAsciiDigits(const std::string& text) {
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

std::string translatorToUpper(std::string text) {
    for (char& c : text) {
        if (c >= 'a' && c <= 'z') {
            c = static_cast<char>(c - 'a' + 'A');
        }
    }
    return text;
}

} // namespace

void __ZLVTranslator::onUserManagerPreferredLanguageUpdated(const std::string& language) {
    std::lock_guard lock(_mutex);
    _language = canonicalLanguage(language);
    // Counts even when the same language arrives again, so texts kept under the old count are then
    // fetched anew.
    countChange();
}

uint64_t __ZLVTranslator::getChangeCount() {
    return translatorChangeCounter().load();
}

void __ZLVTranslator::countChange() {
    translatorChangeCounter().fetch_add(1);
}

std::string __ZLVTranslator::searchForm(const std::string& text, bool keepSymbols) {
    try {
        return __ZLVStringHelper::normalize(text, keepSymbols);
    } catch (const std::range_error&) {
        return std::string();
    }
}

std::string __ZLVTranslator::joinDefaults(const std::vector<std::string>& texts) {
    std::string joined;
    for (const std::string& text : texts) {
        // {"a", "", "b"} gives "a__b", but {"", "a"} gives "a", the same key as {"a"}. Teaching
        // and lookup must build keys alike.
        if (!joined.empty()) {
            joined += '_';
        }
        joined += text;
    }
    return joined;
}

std::vector<std::string> __ZLVTranslator::splitFound(const std::string& text, bool normalize) {
    std::vector<std::string> pieces = __ZLVStringHelper::split(text, ",", true);
    return defaultList(pieces, normalize);
}

std::vector<std::string> __ZLVTranslator::defaultList(const std::vector<std::string>& texts, bool normalize) {
    if (!normalize) {
        return texts;
    }
    std::vector<std::string> normalized;
    normalized.reserve(texts.size());
    for (const std::string& text : texts) {
        // A malformed text becomes an empty entry instead of being dropped, so positions and
        // length match the input.
        normalized.push_back(searchForm(text));
    }
    return normalized;
}

std::string __ZLVTranslator::canonicalLanguage(const std::string& code) {
    std::vector<std::string> pieces;
    std::string piece;
    // The added "_" closes the last piece, so no separate step is needed after the loop.
    // "zh_TW_#Hant" yields zh, TW, Hant: a leading "#" is dropped and repeated separators make no
    // empty piece.
    for (const char c : code + "_") {
        if (c == '_' || c == '-') {
            if (!piece.empty()) {
                pieces.push_back(piece);
            }
            piece.clear();
        } else if (c != '#' || !piece.empty()) {
            piece += c;
        }
    }
    if (pieces.empty()) {
        return std::string();
    }
    const std::string language = __ZLVStringHelper::toLower(pieces.front());
    std::string script;
    std::string region;
    std::string rest;
    for (size_t index = 1; index < pieces.size(); ++index) {
        const std::string& part = pieces[index];
        // Pieces are told apart by shape, not position, so TW before Hant still gives
        // "zh-Hant_TW", and "es-419" gives "es_419". A second script or region falls through to
        // the rest with its letter case unchanged.
        if (script.empty() && part.size() == 4 && translatorIsAsciiLetters(part)) {
            script = translatorToUpper(part.substr(0, 1)) + __ZLVStringHelper::toLower(part.substr(1));
        } else if (region.empty() && ((part.size() == 2 && translatorIsAsciiLetters(part)) ||
                                      (part.size() == 3 && translatorIsAsciiDigits(part)))) {
            region = translatorToUpper(part);
        } else {
            rest += "_" + part;
        }
    }
    return language + (script.empty() ? "" : "-" + script) + (region.empty() ? "" : "_" + region) + rest;
}
