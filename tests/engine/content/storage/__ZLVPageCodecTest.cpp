/*
 * Checks the page codec alone, without SQLite: its output against the OpenSSL oracle, what the
 * ciphertext depends on, and how its read and write keys move while a key is changed. The helpers
 * turn the pointer calls into strings, so pages can be compared directly. A key is first derived
 * as the write key and has to be adopted for reading before the codec can decipher.
 */
#include "engine/content/storage/__ZLVPageCodec.h"

#include "OpensslPageOracle.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <string>

namespace {

constexpr size_t kPage = __ZLVPageCodec::kPageSize;

std::string randomBytes(size_t size, uint32_t seed) {
    std::mt19937 random(seed);
    std::string bytes(size, '\0');
    for (auto& b : bytes) {
        b = static_cast<char>(random());
    }
    return bytes;
}

// Copies the page out of the returned pointer, so the results of several calls can be held side by
// side. A null result fails the test and yields an empty string.
std::string enciphered(__ZLVPageCodec& codec, uint32_t page, const std::string& plain,
                       bool useWriteKey = true) {
    const uint8_t* cipher =
        codec.encipherPage(page, reinterpret_cast<const uint8_t*>(plain.data()), useWriteKey);
    EXPECT_NE(cipher, nullptr);
    return cipher ? std::string(reinterpret_cast<const char*>(cipher), kPage) : std::string();
}

// The codec deciphers in place, so the text is taken by value and the caller's ciphertext
// survives.
std::string deciphered(__ZLVPageCodec& codec, uint32_t page, std::string cipher) {
    EXPECT_TRUE(codec.decipherPage(page, reinterpret_cast<uint8_t*>(cipher.data())));
    return cipher;
}

// Deriving sets the write key and the next call makes it the read key too. The return goes through
// the copy constructor, so each codec made here also shows that a copy keeps its keys.
__ZLVPageCodec keyedCodec(const std::string& key) {
    __ZLVPageCodec codec;
    EXPECT_TRUE(codec.deriveWriteKey(key.data(), key.size()));
    codec.useWriteKeyForReading();
    return __ZLVPageCodec(codec);
}

const std::string kSalt(__ZLVPageCodec::kSalt, __ZLVPageCodec::kSaltSize);

TEST(PageCodecTest, MatchesAnIndependentImplementation) {
    struct Case {
        std::string key;
        uint32_t page;
    };
    // The page numbers reach into all four bytes of the tweak input: 262145 is 0x00040001, and
    // 0xffffffff is the largest 32-bit number.
    const Case cases[] = {
        {std::string(32, '\0'), 1},
        {std::string(32, '\xff'), 2},
        {randomBytes(32, 7), 262145},
        {randomBytes(32, 8), 0xffffffffu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        const OpensslPageOracle oracle(c.key, kSalt);
        __ZLVPageCodec codec = keyedCodec(c.key);
        const std::string plain = randomBytes(kPage, c.page);

        EXPECT_EQ(codec.pageTweak(c.page, true), oracle.tweak(c.page));
        const std::string cipher = enciphered(codec, c.page, plain);
        EXPECT_EQ(cipher, oracle.encipher(c.page, plain));
        // Each side also deciphers the codec's output, so an error that cancels itself out within
        // one implementation would still show.
        EXPECT_EQ(oracle.decipher(c.page, cipher), plain);
        EXPECT_EQ(deciphered(codec, c.page, cipher), plain);
        EXPECT_TRUE(codec.takeError().empty());
    }
}

TEST(PageCodecTest, CiphertextDependsOnKeyAndPageNumberOnly) {
    const std::string plain = randomBytes(kPage, 1);
    __ZLVPageCodec codec = keyedCodec(randomBytes(32, 2));
    __ZLVPageCodec other = keyedCodec(randomBytes(32, 3));
    const std::string first = enciphered(codec, 5, plain);
    // The same page under the same number gives the same bytes, so no random part enters the
    // ciphertext.
    EXPECT_EQ(enciphered(codec, 5, plain), first);
    EXPECT_NE(enciphered(codec, 6, plain), first);
    EXPECT_NE(enciphered(other, 5, plain), first);
    // The caller's page stays plaintext.
    const std::string copy = plain;
    codec.encipherPage(5, reinterpret_cast<const uint8_t*>(plain.data()), true);
    EXPECT_EQ(plain, copy);
}

TEST(PageCodecTest, KeySetsForRekeying) {
    const std::string oldKey = randomBytes(32, 10);
    const std::string newKey = randomBytes(32, 11);
    const std::string plain = randomBytes(kPage, 12);
    const __ZLVPageCodec empty;
    EXPECT_FALSE(empty.hasReadKey());
    EXPECT_FALSE(empty.hasWriteKey());

    __ZLVPageCodec codec = keyedCodec(oldKey);
    const std::string underOld = enciphered(codec, 3, plain);
    // Replaces the write key alone; from here on the codec reads with the old key and writes with
    // the new one.
    ASSERT_TRUE(codec.deriveWriteKey(newKey.data(), newKey.size()));
    const std::string underNew = enciphered(codec, 3, plain);
    EXPECT_NE(underNew, underOld);
    // Journal pages keep the read (old) key; reads use it too.
    EXPECT_EQ(enciphered(codec, 3, plain, false), underOld);
    EXPECT_EQ(deciphered(codec, 3, underOld), plain);
    // A codec that has known just the new key must agree, so nothing of the old key leaks into the
    // write side.
    __ZLVPageCodec fresh = keyedCodec(newKey);
    EXPECT_EQ(enciphered(fresh, 3, plain), underNew);

    // The copy must carry both keys, not one of them twice.
    __ZLVPageCodec copy(codec);
    EXPECT_EQ(enciphered(copy, 3, plain), underNew);
    EXPECT_EQ(enciphered(copy, 3, plain, false), underOld);

    // Takes the new key back: the read key serves for writing again, as an abandoned key change
    // needs.
    codec.useReadKeyForWriting();
    EXPECT_EQ(enciphered(codec, 3, plain), underOld);
    codec.dropWriteKey();
    EXPECT_FALSE(codec.hasWriteKey());
    EXPECT_TRUE(codec.hasReadKey());
    // The write key was dropped just before, so adopting it for reading empties the read key as
    // well.
    codec.useWriteKeyForReading();
    EXPECT_FALSE(codec.hasReadKey());
}

} // namespace
