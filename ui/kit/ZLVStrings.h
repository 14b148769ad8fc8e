#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

// The texts the screens show, in the user's language. Keys are the English texts themselves ("OK",
// "Try again"): a key the table in use lacks is shown as it is, so the key doubles as the English text.
//
// The tables lie in the view assets (ZLVViewAssets): one folder per language, "<code>.lproj", holding
// the table "Localizable.json", a JSON object from key to text; English is the folder "Base", which
// holds every key the screens use. There is no folder of English under its own code.
//
// The language is the current user session's preferred language; while the library is Off (or when
// there is no session or language) it is "en". The folders are tried in this order, and the FIRST ONE
// THAT EXISTS IS USED, even when its table lacks the key: the code itself, the code before its first
// "_", the code before its first "-", then "en" (the folder "Base"). A code that is not 1 to 35 letters,
// digits, "_" or "-" is never a folder name: it counts as "en". Without any of these folders the key is
// shown.
//
// Each call looks the folders up again; a table once read is kept until its file changes (its size,
// modification time or the file itself, one put in its place), so that a text shown on every frame
// does not read and parse its table each time. Never fails. Safe from any thread.
class ZLVStrings {
public:
    static constexpr const char* kTableFile = "Localizable.json";
    // The largest table read (bytes); a larger one counts as no table.
    static constexpr size_t kMaximumTableBytes = 4u << 20;

    // The text of `key` in the user's language.
    static std::string stringForKey(const std::string& key);
    // The text of `key` in `language` ("en" when none), by the order above.
    static std::string stringForKeyInLanguage(const std::string& key,
                                              const std::optional<std::string>& language);
    // How many times a table file was read and parsed (tests count them).
    static uint64_t tableReads();
    // The folder of one language in the view assets ("Base" for exactly "en"), when it exists.
    static std::optional<std::string> languageBundle(const std::string& language);

    ZLVStrings() = delete;
};
