#pragma once

#include <cstddef>
#include <string>

// Keys of the encrypted cache database. A key is derived at run time from key material and an input
// text (the client qualifier), so no key is written into the library and equal inputs give equal keys
// on every start: a database written on one start opens on the next.
//
// The key material is a setting of the library: the application's own secret when it sets one,
// otherwise a random secret created once per installation in a file that only its owner may read. It
// is never logged. Safe from any thread.
namespace ZLV {

inline constexpr size_t kStorageKeySize = 32;
// The installation secret's file name inside the internal files folder.
inline constexpr const char* kStorageKeyMaterialFileName = "zelvor-key-material";

// Makes `material` (any non-empty bytes, for example a secret the application keeps in the platform's
// key store) the key material; the empty text hands the choice back to the installation secret.
void setStorageKeyMaterial(const std::string& material);

// Unless the application set its own material: takes the installation secret of `folder` (the file
// kStorageKeyMaterialFileName, 32 bytes), creating it with 32 random bytes and mode 0600 when it is
// missing or damaged. False when it can be neither read nor created; the keys then derive from a secret
// of this process only (logged once), so an enciphered database does not outlive the run.
bool useInstallationKeyMaterial(const std::string& folder);

// The kStorageKeySize-byte key of `input`: HKDF over SHA-256 (RFC 5869) with the key material as input
// keying material, the fixed salt "Zelvor storage key v1" and `input` as the info. Changing any of
// these makes every existing database unreadable.
std::string buildStorageKey(const std::string& input);

} // namespace ZLV
