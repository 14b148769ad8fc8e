#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

// The page cipher of one database connection: AES-256 in XTS mode over a whole page, with a 16-byte
// tweak per page made by CMAC (AES-256) of the page number (4 bytes, little-endian). Both keys come
// from the 32-byte database key through PBKDF2 (HMAC-SHA-256, 10000 iterations, a fixed salt):
// bytes 0..63 key the cipher (data key, then tweak-cipher key), bytes 64..95 key the CMAC.
//
// The codec holds two key sets. Pages are read with the read keys and written to the database file
// or the write-ahead log with the write keys; rollback-journal records keep the read keys, so that a
// journal written during a rekey holds the pages as they stood under the old key. Outside a rekey
// the two sets are equal.
//
// Keys live in wiping buffers and are wiped when the codec goes. Failures of the crypto library are
// kept as the pending error (see takeError); no operation throws.
//
// Not thread-safe: one codec serves one connection, whose mutex serialises its page I/O.
class __ZLVPageCodec {
public:
    // The one page size of an enciphered database (bytes). No bytes of a page are reserved.
    static constexpr size_t kPageSize = 4096;
    static constexpr size_t kTweakSize = 16;
    static constexpr int kKdfIterations = 10000;
    // Not a secret: fixed for every database and installation, so the derivation is reproducible.
    static constexpr char kSalt[] = "zlvPgC01";
    static constexpr size_t kSaltSize = sizeof(kSalt) - 1;

    using Tweak = std::array<uint8_t, kTweakSize>;

    // A codec with no keys (both flags cleared) and its cipher objects built.
    __ZLVPageCodec();
    // A codec for another connection with the other codec's four keys and two flags.
    __ZLVPageCodec(const __ZLVPageCodec& other);
    __ZLVPageCodec& operator=(const __ZLVPageCodec&) = delete;
    ~__ZLVPageCodec();

    // Derives the write key and write tweak key from the passphrase bytes (any byte values) and sets
    // the write flag. False, with the pending error set, when the derivation failed.
    bool deriveWriteKey(const void* passphrase, size_t length);
    // read keys := write keys (and the read flag := the write flag).
    void useWriteKeyForReading();
    // write keys := read keys (and the write flag := the read flag).
    void useReadKeyForWriting();
    // Clears the write flag: pages are then written in clear.
    void dropWriteKey();

    bool hasReadKey() const;
    bool hasWriteKey() const;

    // Enciphers kPageSize bytes of `page` into the codec's page buffer and returns it; `page` is left
    // untouched. Null when enciphering failed: the buffer must then never reach the disk.
    const uint8_t* encipherPage(uint32_t pageNumber, const uint8_t* page, bool useWriteKey);
    // Deciphers kPageSize bytes of `page` in place with the read keys (or the write keys when asked:
    // write-ahead-log frames are re-read with the keys that wrote them). False on failure, with the
    // page in an undefined state.
    bool decipherPage(uint32_t pageNumber, uint8_t* page, bool useWriteKey = false);
    // The tweak of a page under the write tweak key or the read tweak key.
    Tweak pageTweak(uint32_t pageNumber, bool useWriteKey);

    // The message of the last crypto failure, cleared by taking it; empty when there is none.
    std::string takeError();

private:
    struct State;
    std::unique_ptr<State> _state;
};
