/*
 * Checks the MD5 code in three ways: against known digests, against Botan on random buffers, and
 * with one message fed in pieces. The one-call helper and the incremental class are both covered,
 * and digests are compared as lower-case hex.
 */
#include "engine/core/__ZLVMd5.h"

#include "engine/core/ZLVChecksums.h"

#include <botan/hash.h>
#include <botan/hex.h>
#include <gtest/gtest.h>

#include <random>

namespace {

std::string botanMd5Hex(const std::string& text) {
    auto md5 = Botan::HashFunction::create_or_throw("MD5");
    md5->update(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // The false asks Botan for lower-case digits; its default is upper case, which would not
    // match.
    return Botan::hex_encode(md5->final(), false);
}

TEST(Md5Test, Rfc1321Suite) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
         "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, digest] : cases) {
        EXPECT_EQ(ZLV::md5Hex(text), digest) << text;
    }
}

// Every length from 0 to 10 kB, so each padding case (55, 56, 63, 64 bytes in the last block) is met.
TEST(Md5Test, MatchesBotanOnRandomBuffers) {
    std::mt19937 random(1321);
    std::string text;
    // Lengths up to 200 go one by one, so each remainder modulo the 64-byte block occurs at least
    // three times. After that the step is 97, which is odd, so the remainder keeps changing: 200,
    // 297, 394.
    for (size_t length = 0; length <= 10 * 1024; length += (length < 200 ? 1 : 97)) {
        text.resize(length);
        for (auto& c : text) {
            c = static_cast<char>(random() & 0xFF);
        }
        ASSERT_EQ(ZLV::md5Hex(text), botanMd5Hex(text)) << length;
    }
}

// Byte-at-a-time and bulk updates are one message; finalize leaves the object able to go on.
TEST(Md5Test, UpdatesAndFinalizeCompose) {
    std::string text;
    for (int i = 0; i < 300; ++i) {
        // 31 is odd, so the first 256 bytes are all different, zero and values above 0x7F among
        // them.
        text.push_back(static_cast<char>(i * 31));
    }
    __ZLVMd5 md5;
    for (size_t i = 0; i < 100; ++i) {
        md5.update(static_cast<uint8_t>(text[i]));
    }
    EXPECT_EQ(__ZLVMd5::toHexString(md5.finalize()), botanMd5Hex(text.substr(0, 100)));
    // The first 100 bytes leave 36 in an open block. These 13 make it 49, still open, and the last
    // 187 run across several block ends.
    md5.update(std::string_view(text).substr(100, 13));
    md5.update(std::string_view(text).substr(113));
    EXPECT_EQ(__ZLVMd5::toHexString(md5.finalize()), botanMd5Hex(text));
    // With no update in between the digest must repeat, so finalize may not leave its padding in
    // the running state.
    EXPECT_EQ(__ZLVMd5::toHexString(md5.finalize()), botanMd5Hex(text));
}

} // namespace
