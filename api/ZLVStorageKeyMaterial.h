#pragma once

#include <string>

// The key material of the encrypted cache database, as an application supplies it. Declared here as
// well as in the engine, so that an application reaches it from the public headers alone; both
// declarations name one function.
namespace ZLV {

// Makes `material` (any non-empty bytes, for example a secret the application keeps in the platform's
// key store) the material the cache database's keys derive from; the empty text hands the choice back
// to the secret the library creates once in its files folder ("zelvor-key-material", readable by its
// owner only). Set it before the library starts: a database keyed with other material does not open.
// Never logged. Safe from any thread.
void setStorageKeyMaterial(const std::string& material);

} // namespace ZLV
