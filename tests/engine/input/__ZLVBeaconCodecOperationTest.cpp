// Codec operations: the word-wise XOR with the key and the nibble scramble.
#include "engine/input/__ZLVBeaconCodecOperation.h"

#include <gtest/gtest.h>

#include <bit>
#include <sstream>

#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/input/__ZLVBeaconCodecEncryption.h"
#include "engine/input/__ZLVBeaconCodecScramble.h"
#include "support/LogCapture.h"

namespace {

// Operations transform a payload in place, one 32-bit word at a time: the encryption XORs each
// word with a key, and the scramble moves bits inside each nibble. Both undo themselves, so encode
// after decode must give the starting bytes back. The tests also pin how odd ranges are widened to
// whole words and kept inside the payload, that the key stays out of text and logs, and that
// stored forms can be read back through the type registry.
struct VerboseLogging {
    // Tied to the life of a local variable, so the default level returns even when an ASSERT
    // leaves the test early.
    VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

// Bytes 0x10 to 0x23, all different, so a byte that is moved or handled twice shows up.
std::string counting() {
    std::string payload(20, '\0');
    for (size_t i = 0; i < payload.size(); ++i) {
        payload[i] = static_cast<char>(0x10 + i);
    }
    return payload;
}

TEST(BeaconCodecOperationTest, EncryptionXorsEachWordLeastSignificantByteFirst) {
    const __ZLVBeaconCodecEncryption encryption(32, 128, 0xa1b2c3d4);
    const std::string plain = counting();
    std::string payload = plain;
    encryption.decode(payload);
    const char keyBytes[4] = {'\xd4', '\xc3', '\xb2', '\xa1'};
    // Bit 32 is byte 4, so bytes 0-3 stay as they are. The range starts on a multiple of 4, which
    // is why i % 4 picks the right key byte: byte 4 becomes 0x14 ^ 0xd4 = 0xc0.
    for (size_t i = 0; i < 20; ++i) {
        const char expected = i < 4 ? plain[i] : static_cast<char>(plain[i] ^ keyBytes[i % 4]);
        EXPECT_EQ(payload[i], expected) << i;
    }
    encryption.encode(payload);
    EXPECT_EQ(payload, plain);
}

TEST(BeaconCodecOperationTest, RangesWidenToWholeWordsInsideThePayload) {
    // A start is rounded down to a whole byte and a length up to whole words: 4/32 covers bytes
    // 0-3, and 0/8 does too. The start needn't be a multiple of 32, as 8/32 covers bytes 1-4.
    // Words that would pass byte 19 are skipped, so 128/64 changes its first word alone.
    const struct {
        int startBit, bitLength;
        const char* message; // logged when built
        size_t first, last;  // bytes changed, [first, last)
    } cases[] = {
        {0, 8, "Encryption (Encryption) operation size is not multiple of 32b", 0, 4},
        {4, 32, "Encryption (Encryption) operation startBit is not a multiple of 8", 0, 4},
        {8, 32, nullptr, 1, 5},
        {0, 0, nullptr, 0, 0},
        {136, 24, nullptr, 17, 17}, // its word would reach past byte 19: left alone
        {128, 64, nullptr, 16, 20},
        {0, 2147483647, nullptr, 0, 20}, // the whole payload, and no further
        {-2147483647, 2147483647, nullptr, 0, 0},
    };
    for (const auto& c : cases) {
        LogCapture log;
        // With a key of all one bits over a payload of zeros, each byte touched once becomes 0xff,
        // so non-zero marks exactly the bytes in range.
        const __ZLVBeaconCodecEncryption encryption(c.startBit, c.bitLength, 0xffffffff);
        if (c.message) {
            EXPECT_TRUE(log.contains(c.message)) << c.startBit << "/" << c.bitLength;
        }
        std::string payload(20, '\0');
        encryption.decode(payload);
        // Has to hold before the loop indexes 20 bytes.
        ASSERT_EQ(payload.size(), 20u);
        for (size_t i = 0; i < 20; ++i) {
            EXPECT_EQ(payload[i] != 0, i >= c.first && i < c.last)
                << c.startBit << "/" << c.bitLength << " byte " << i;
        }
    }
    VerboseLogging verbose;
    LogCapture log;
    std::string payload(20, '\0');
    // An empty range still logs its before and after lines, though it changes nothing.
    __ZLVBeaconCodecEncryption(0, 0, 1).decode(payload);
    EXPECT_TRUE(log.contains("Before decrypt"));
    EXPECT_TRUE(log.contains("start=0 end=0"));
    EXPECT_TRUE(log.contains("After decrypt"));
}

TEST(BeaconCodecOperationTest, FitsPayload) {
    EXPECT_TRUE(__ZLVBeaconCodecEncryption(32, 128, 1).fitsPayload(20));
    EXPECT_TRUE(__ZLVBeaconCodecEncryption(0, 160, 1).fitsPayload(20));
    EXPECT_TRUE(__ZLVBeaconCodecScramble(160, 0).fitsPayload(20));
    // 136 + 24 is exactly 160 bits, yet it is refused: widened to a whole word, the range covers
    // bytes 17-20, and byte 20 doesn't exist.
    EXPECT_FALSE(__ZLVBeaconCodecScramble(136, 24).fitsPayload(20));
    EXPECT_FALSE(__ZLVBeaconCodecScramble(0, 168).fitsPayload(20));
    EXPECT_FALSE(__ZLVBeaconCodecScramble(-32, 32).fitsPayload(20));
    EXPECT_FALSE(__ZLVBeaconCodecScramble(0, -32).fitsPayload(20));
}

TEST(BeaconCodecOperationTest, ScrambleStaysInsideEachNibbleAndUndoesItself) {
    for (uint32_t word : {0x00000000u, 0xffffffffu, 0x12345678u, 0x80000001u, 0xdeadbeefu}) {
        const uint32_t scrambled = __ZLVBeaconCodecScramble::scrambleWord(word);
        EXPECT_EQ(__ZLVBeaconCodecScramble::scrambleWord(scrambled), word);
        for (int nibble = 0; nibble < 8; ++nibble) {
            // Equal bit counts per nibble show that bits neither get lost nor cross into a
            // neighbour.
            const uint32_t mask = 0xfu << (4 * nibble);
            EXPECT_EQ(std::popcount(scrambled & mask), std::popcount(word & mask)) << std::hex << word;
        }
        // The same permutation in every nibble.
        for (int nibble = 1; nibble < 8; ++nibble) {
            // Puts the word's lowest nibble at another position. Scrambling it there must equal
            // scrambling it at the bottom and then shifting it.
            const uint32_t in = (word & 0xf) << (4 * nibble);
            EXPECT_EQ(__ZLVBeaconCodecScramble::scrambleWord(in),
                      (__ZLVBeaconCodecScramble::scrambleWord(word) & 0xf) << (4 * nibble));
        }
    }
    // Rules out a scramble that changes nothing, which would pass the checks in the loop above.
    EXPECT_NE(__ZLVBeaconCodecScramble::scrambleWord(0x1), 0x1u);

    LogCapture log;
    const __ZLVBeaconCodecScramble scramble(0, 160);
    const std::string plain = counting();
    std::string payload = plain;
    scramble.decode(payload);
    EXPECT_NE(payload, plain);
    scramble.encode(payload);
    EXPECT_EQ(payload, plain);
    // Built just for its constructor's log lines: 20 isn't a multiple of 32, nor 3 of 8.
    __ZLVBeaconCodecScramble(3, 20);
    EXPECT_TRUE(
        log.contains("[\u203C\uFE0FERROR] Scramble (Scramble) operation size is not multiple of 32b"));
    EXPECT_TRUE(log.contains("Scramble (Scramble) operation startBit is not a multiple of 8"));
}

TEST(BeaconCodecOperationTest, TextFormsNeverShowTheKey) {
    EXPECT_EQ(__ZLVBeaconCodecScramble(32, 128).toString(),
              "{__ZLVBeaconCodecOperation: startBit=32, bitLength=128, name=Scramble}");
    const uint32_t key = 0x1234abcd;
    const __ZLVBeaconCodecEncryption encryption(0, 160, key);
    VerboseLogging verbose;
    LogCapture log;
    encryption.dump();
    std::string payload(20, '\0');
    // The worst case for logging: zero XOR key is the key, so a log line with the decrypted bytes
    // would print it.
    encryption.decode(payload); // the decrypted zero payload is the key itself, repeated
    std::string logged = encryption.toString();
    for (const auto& line : log.lines()) {
        logged += line;
    }
    // The label has to be there, or the search for the digits could pass on text that never
    // mentions the key.
    EXPECT_NE(logged.find("encryptionKey="), std::string::npos);
    // The key in decimal and in hex, in both byte orders and both letter cases.
    for (const std::string& digits : {std::to_string(key), std::string("1234abcd"), std::string("cdab3412"),
                                      std::string("1234ABCD"), std::string("CDAB3412")}) {
        EXPECT_EQ(logged.find(digits), std::string::npos) << digits << " in " << logged;
    }
}

TEST(BeaconCodecOperationTest, StoredFormsAndEquality) {
    const std::shared_ptr<__ZLVBeaconCodecOperation> operations[] = {
        std::make_shared<__ZLVBeaconCodecEncryption>(32, 128, 0xa1b2c3d4),
        std::make_shared<__ZLVBeaconCodecScramble>(0, 64),
    };
    for (const auto& operation : operations) {
        std::stringstream stream;
        ASSERT_TRUE(operation->serialization(__ZLVSerializationOperation::Serialize, stream));
        // The factory makes an empty object of the stored type, which then fills itself from the
        // same stream.
        auto back = ZLV::deserializationFactory<__ZLVBeaconCodecOperation>(operation->getSerializedType());
        ASSERT_TRUE(back);
        ASSERT_TRUE(back->serialization(__ZLVSerializationOperation::Deserialize, stream));
        EXPECT_TRUE(ZLV::serializedTypeIsEqual(operation->getSerializedType(), back.get(), operation.get()));
    }
    const __ZLVBeaconCodecEncryption a(32, 128, 1);
    // The two differ in the key alone, so equality has to compare it even though the text form
    // hides it.
    EXPECT_FALSE(ZLV::serializedTypeIsEqual<__ZLVBeaconCodecOperation>(
        __ZLVSerializedType::BeaconCodecEncryption, &a,
        std::make_shared<__ZLVBeaconCodecEncryption>(32, 128, 2).get()));
    EXPECT_TRUE(a == __ZLVBeaconCodecEncryption(32, 128, 1));

    // The abstract base is never made.
    LogCapture log;
    EXPECT_FALSE(
        ZLV::deserializationFactory<__ZLVBeaconCodecOperation>(__ZLVSerializedType::BeaconCodecOperation));
}

} // namespace
