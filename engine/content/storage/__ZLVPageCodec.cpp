/*
 * Enciphers and deciphers database pages with Botan, using keys cut from a single PBKDF2 output.
 * The public methods work on State, where a page call goes through crypt: load the wanted key set
 * if needed, compute the page's tweak, then run the cipher over the page. Both key sets share the
 * same cipher objects, so a method that changes key bytes must call keysChanged. Exceptions stop
 * at the public page and derivation methods, which keep the message and return a failure value.
 * The key flags are for callers to check; the page methods do not look at them.
 */
#include "engine/content/storage/__ZLVPageCodec.h"

#include <botan/cipher_mode.h>
#include <botan/mac.h>
#include <botan/pwdhash.h>
#include <botan/secmem.h>

#include <cstring>
#include <exception>
#include <stdexcept>

namespace {

constexpr const char* kCipher = "AES-256/XTS";
constexpr const char* kTweakMac = "CMAC(AES-256)";
constexpr const char* kKdf = "PBKDF2(SHA-256)";
// The salt goes into every derived key, so another salt would make existing databases unreadable.
// This catches a change of its length, not of its characters.
static_assert(__ZLVPageCodec::kSaltSize == 8);

constexpr size_t kCipherKeySize = 64;
constexpr size_t kTweakKeySize = 32;
// 64 + 32 = 96 bytes, which PBKDF2 with SHA-256 makes as three 32-byte blocks, each at the full
// iteration count.
constexpr size_t kDerivedSize = kCipherKeySize + kTweakKeySize;

} // namespace

struct __ZLVPageCodec::State {
    // Which key set a cipher object currently holds, so that a page costs no key schedule when the
    // set has not changed since the last page.
    enum class Loaded { None, Read, Write };

    Botan::secure_vector<uint8_t> readKey = Botan::secure_vector<uint8_t>(kCipherKeySize);
    Botan::secure_vector<uint8_t> readTweakKey = Botan::secure_vector<uint8_t>(kTweakKeySize);
    Botan::secure_vector<uint8_t> writeKey = Botan::secure_vector<uint8_t>(kCipherKeySize);
    Botan::secure_vector<uint8_t> writeTweakKey = Botan::secure_vector<uint8_t>(kTweakKeySize);
    bool readKeySet = false;
    bool writeKeySet = false;

    std::unique_ptr<Botan::Cipher_Mode> encryptor;
    std::unique_ptr<Botan::Cipher_Mode> decryptor;
    std::unique_ptr<Botan::MessageAuthenticationCode> cmac;
    // One marker per object, as they are keyed independently: when reads use the read set and
    // writes the write set, the decryptor and encryptor each keep their key and only the CMAC is
    // rekeyed in turn.
    Loaded encryptorKey = Loaded::None;
    Loaded decryptorKey = Loaded::None;
    Loaded cmacKey = Loaded::None;

    // Receives the ciphertext of the page being written; it holds plaintext for a moment, so it wipes.
    Botan::secure_vector<uint8_t> pageBuffer = Botan::secure_vector<uint8_t>(kPageSize);
    std::string pendingError;

    State() {
        // A failure here leaves the object that failed and those after it null; page calls then
        // fail on the null check instead of the constructor throwing.
        try {
            encryptor = Botan::Cipher_Mode::create_or_throw(kCipher, Botan::ENCRYPTION);
            decryptor = Botan::Cipher_Mode::create_or_throw(kCipher, Botan::DECRYPTION);
            cmac = Botan::MessageAuthenticationCode::create_or_throw(kTweakMac);
        } catch (const std::exception& e) {
            fail(e);
        }
    }

    void fail(const std::exception& e) { pendingError = e.what(); }

    // The markers name a key set, not its bytes: without this reset, a new write key would go
    // unnoticed and pages would still be enciphered with the old one.
    void keysChanged() { encryptorKey = decryptorKey = cmacKey = Loaded::None; }

    const Botan::secure_vector<uint8_t>& cipherKey(bool useWriteKey) const {
        return useWriteKey ? writeKey : readKey;
    }

    void loadKey(Botan::SymmetricAlgorithm& algorithm, Loaded& loaded, bool useWriteKey,
                 const Botan::secure_vector<uint8_t>& key) {
        const Loaded wanted = useWriteKey ? Loaded::Write : Loaded::Read;
        if (loaded != wanted) {
            // Cleared first, so that if set_key throws, the next call loads the key again.
            loaded = Loaded::None;
            algorithm.set_key(key);
            loaded = wanted;
        }
    }

    // Throws the crypto library's exceptions; callers catch them.
    Tweak tweak(uint32_t pageNumber, bool useWriteKey) {
        if (!cmac) {
            throw std::runtime_error("CMAC not available");
        }
        loadKey(*cmac, cmacKey, useWriteKey, useWriteKey ? writeTweakKey : readTweakKey);
        // Shifts fix the byte order on every machine: page 258 (0x102) gives 02 01 00 00.
        const uint8_t number[4] = {static_cast<uint8_t>(pageNumber), static_cast<uint8_t>(pageNumber >> 8),
                                   static_cast<uint8_t>(pageNumber >> 16),
                                   static_cast<uint8_t>(pageNumber >> 24)};
        cmac->update(number, sizeof(number));
        Tweak result;
        cmac->final(result.data());
        return result;
    }

    // One XTS pass over a page in place.
    void crypt(Botan::Cipher_Mode& mode, Loaded& loaded, uint32_t pageNumber, uint8_t* page,
               bool useWriteKey) {
        loadKey(mode, loaded, useWriteKey, cipherKey(useWriteKey));
        const Tweak t = tweak(pageNumber, useWriteKey);
        // Each page is a message of its own. Its 4096 bytes are 256 whole AES blocks, so XTS needs
        // no ciphertext stealing and no finishing call.
        mode.start(t.data(), t.size());
        // A short pass would leave part of the page in its old form; never hand such a page on.
        if (mode.process(page, kPageSize) != kPageSize) {
            throw std::runtime_error("Read bytes is not the same as remaining");
        }
    }
};

__ZLVPageCodec::__ZLVPageCodec() : _state(std::make_unique<State>()) {}

// The cipher objects are built anew with their markers at None, so the first page loads the copied
// keys. A pending error stays with the other codec.
__ZLVPageCodec::__ZLVPageCodec(const __ZLVPageCodec& other) : _state(std::make_unique<State>()) {
    _state->readKey = other._state->readKey;
    _state->readTweakKey = other._state->readTweakKey;
    _state->writeKey = other._state->writeKey;
    _state->writeTweakKey = other._state->writeTweakKey;
    _state->readKeySet = other._state->readKeySet;
    _state->writeKeySet = other._state->writeKeySet;
}

// The secure vectors wipe themselves; the cipher objects clear their key schedules when destroyed.
__ZLVPageCodec::~__ZLVPageCodec() = default;

bool __ZLVPageCodec::deriveWriteKey(const void* passphrase, size_t length) {
    State& s = *_state;
    try {
        Botan::secure_vector<uint8_t> derived(kDerivedSize);
        const auto family = Botan::PasswordHashFamily::create_or_throw(kKdf);
        family->from_iterations(kKdfIterations)
            ->derive_key(derived.data(), derived.size(), static_cast<const char*>(passphrase), length,
                         reinterpret_cast<const uint8_t*>(kSalt), kSaltSize);
        // Copied only once the derivation has succeeded; a failure leaves the earlier write keys
        // and flag as they were.
        std::memcpy(s.writeKey.data(), derived.data(), kCipherKeySize);
        std::memcpy(s.writeTweakKey.data(), derived.data() + kCipherKeySize, kTweakKeySize);
        s.writeKeySet = true;
        s.keysChanged();
        return true;
    } catch (const std::exception& e) {
        s.fail(e);
        return false;
    }
}

void __ZLVPageCodec::useWriteKeyForReading() {
    State& s = *_state;
    s.readKey = s.writeKey;
    s.readTweakKey = s.writeTweakKey;
    s.readKeySet = s.writeKeySet;
    s.keysChanged();
}

void __ZLVPageCodec::useReadKeyForWriting() {
    State& s = *_state;
    s.writeKey = s.readKey;
    s.writeTweakKey = s.readTweakKey;
    s.writeKeySet = s.readKeySet;
    s.keysChanged();
}

// The key bytes stay in place and encipherPage ignores the flag, so callers must check hasWriteKey
// first.
void __ZLVPageCodec::dropWriteKey() {
    _state->writeKeySet = false;
}

bool __ZLVPageCodec::hasReadKey() const {
    return _state->readKeySet;
}

bool __ZLVPageCodec::hasWriteKey() const {
    return _state->writeKeySet;
}

const uint8_t* __ZLVPageCodec::encipherPage(uint32_t pageNumber, const uint8_t* page, bool useWriteKey) {
    State& s = *_state;
    try {
        if (!s.encryptor) {
            throw std::runtime_error("Cipher not available");
        }
        std::memcpy(s.pageBuffer.data(), page, kPageSize);
        s.crypt(*s.encryptor, s.encryptorKey, pageNumber, s.pageBuffer.data(), useWriteKey);
        // Points into the codec's one buffer: valid until the next encipherPage call or the
        // codec's end.
        return s.pageBuffer.data();
    } catch (const std::exception& e) {
        s.fail(e);
        // The buffer may hold plaintext now; it must not be handed out.
        Botan::zeroise(s.pageBuffer);
        return nullptr;
    }
}

bool __ZLVPageCodec::decipherPage(uint32_t pageNumber, uint8_t* page, bool useWriteKey) {
    State& s = *_state;
    try {
        if (!s.decryptor) {
            throw std::runtime_error("Cipher not available");
        }
        s.crypt(*s.decryptor, s.decryptorKey, pageNumber, page, useWriteKey);
        // True means the pass ran, not that the key was right: XTS carries no authentication tag,
        // so a wrong key yields garbage bytes and still true.
        return true;
    } catch (const std::exception& e) {
        s.fail(e);
        return false;
    }
}

__ZLVPageCodec::Tweak __ZLVPageCodec::pageTweak(uint32_t pageNumber, bool useWriteKey) {
    try {
        return _state->tweak(pageNumber, useWriteKey);
    } catch (const std::exception& e) {
        _state->fail(e);
        return Tweak{};
    }
}

std::string __ZLVPageCodec::takeError() {
    std::string error;
    error.swap(_state->pendingError);
    return error;
}
