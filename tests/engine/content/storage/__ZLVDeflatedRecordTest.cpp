// Records written deflated and read back while inflating, checked against zlib's own one-call
// functions, and the damaged forms a stored row could take.
#include "engine/content/storage/__ZLVDeflatedRecord.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <iostream>
#include <iterator>
#include <optional>
#include <random>
#include <string>

namespace {

// Bytes of some repetition, as a record's form is: `size` of them, several 64 kB pieces for large sizes.
std::string recordLike(size_t size) {
    // The fixed seed makes every call produce the same sequence, so a shorter result is a prefix
    // of a longer one.
    std::mt19937 random(7);
    std::string bytes;
    bytes.reserve(size);
    while (bytes.size() < size) {
        // Four fixed bytes and one random byte per group: repetitive enough to shrink well, varied
        // enough to keep the stream from being trivial.
        bytes += "\x55\x14\x37\xb6";
        bytes += static_cast<char>(random() & 0xff);
    }
    // The last group can overshoot by up to four bytes; for size 1 the loop builds five and four
    // are cut off.
    bytes.resize(size);
    return bytes;
}

std::optional<std::string> deflated(const std::string& bytes) {
    return __ZLVDeflatedRecord::write([&](std::iostream& stream) {
        return static_cast<bool>(stream.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
    });
}

// The whole stream the record reader would see, or none when the read failed.
std::optional<std::string> inflated(const std::string& stored) {
    std::string bytes;
    // The callback reports success whatever it read, so a failure seen in these tests comes from
    // read() itself. Bytes taken before a failure are thrown away below.
    const bool read = __ZLVDeflatedRecord::read(stored, [&](std::iostream& stream) {
        bytes.assign(std::istreambuf_iterator<char>(stream), std::istreambuf_iterator<char>());
        return true;
    });
    return read ? std::optional<std::string>(bytes) : std::nullopt;
}

// Reads the eight bytes behind the 4-byte word, in the host's byte order. memcpy is used because
// offset 4 need not be aligned for a uint64_t.
uint64_t statedLength(const std::string& stored) {
    uint64_t length = 0;
    std::memcpy(&length, stored.data() + 4, sizeof length);
    return length;
}

// Works on its own copy, so one stored form can serve several damaged cases.
std::string withStatedLength(std::string stored, uint64_t length) {
    std::memcpy(stored.data() + 4, &length, sizeof length);
    return stored;
}

TEST(DeflatedRecordTest, WrittenBytesAreOneZlibStreamOfTheRecordBehindTheWordAndLength) {
    // The sizes cover an empty record, a single byte, exactly 64 kB, and several such pieces with
    // an uneven rest.
    for (const size_t size : {size_t{0}, size_t{1}, size_t{65536}, size_t{300001}}) {
        const std::string bytes = recordLike(size);
        const auto stored = deflated(bytes);
        ASSERT_TRUE(stored) << size;
        ASSERT_TRUE(__ZLVDeflatedRecord::isDeflated(*stored));
        EXPECT_EQ(statedLength(*stored), size);
        // zlib's one-call inflation as the oracle of the stream.
        std::string back(size + 1, '\0');
        // One byte more room than expected: a stream that is a byte too long still inflates and
        // then shows up in the comparison. It also gives size 0 a real buffer.
        uLongf backSize = static_cast<uLongf>(back.size());
        // The stream starts at byte 12, after 4 bytes of word and 8 of length.
        ASSERT_EQ(uncompress(reinterpret_cast<Bytef*>(back.data()), &backSize,
                             reinterpret_cast<const Bytef*>(stored->data() + 12),
                             static_cast<uLong>(stored->size() - 12)),
                  Z_OK)
            << size;
        back.resize(backSize);
        EXPECT_EQ(back, bytes) << size;
        EXPECT_EQ(inflated(*stored), bytes) << size;
        // Small records are left out because the 12 header bytes alone outweigh them.
        if (size > 1000) {
            EXPECT_LT(stored->size(), size / 2) << size;
        }
    }
}

TEST(DeflatedRecordTest, AStreamOfZlibsOwnIsRead) {
    const std::string bytes = recordLike(200000);
    // compressBound() gives the largest size the stream can take; compress2() then reports the
    // real one, to which the buffer is cut.
    std::string stream(compressBound(static_cast<uLong>(bytes.size())), '\0');
    uLongf streamSize = static_cast<uLongf>(stream.size());
    ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(stream.data()), &streamSize,
                        reinterpret_cast<const Bytef*>(bytes.data()), static_cast<uLong>(bytes.size()), 9),
              Z_OK);
    stream.resize(streamSize);
    std::string stored(12, '\0');
    // The word fills the first four bytes; the length behind it is still zero until
    // withStatedLength() writes it.
    std::memcpy(stored.data(), &__ZLVDeflatedRecord::kWord, 4);
    EXPECT_EQ(inflated(withStatedLength(stored + stream, bytes.size())), bytes);
}

TEST(DeflatedRecordTest, AFailedWriterGivesNothing) {
    // The writer has already put bytes into the stream when it fails, and they must not come back
    // as a record.
    EXPECT_FALSE(__ZLVDeflatedRecord::write([](std::iostream& stream) {
        stream << "part";
        return false;
    }));
}

TEST(DeflatedRecordTest, DamagedStoredFormsFailTheRead) {
    const std::string bytes = recordLike(150000);
    const std::string stored = *deflated(bytes);
    std::string flipped = stored;
    // Flips one bit in the middle of the compressed data and leaves the header as it was.
    flipped[stored.size() / 2] = static_cast<char>(flipped[stored.size() / 2] ^ 0x10);
    std::string checksum = stored;
    // A zlib stream ends with its Adler-32 checksum, so with the last byte changed the data still
    // inflates in full and just the final comparison fails.
    checksum.back() = static_cast<char>(checksum.back() ^ 0x01);
    // Cutting 20 bytes removes the 4-byte checksum and the end of the data. The two length cases
    // state 149999 and 150001 for 150000 bytes, so a difference of one either way must be noticed.
    const struct {
        const char* what;
        std::string stored;
    } cases[] = {
        {"empty", ""},
        {"word alone", stored.substr(0, 4)},
        {"header alone", stored.substr(0, 12)},
        {"truncated stream", stored.substr(0, stored.size() - 20)},
        {"stated length one short", withStatedLength(stored, bytes.size() - 1)},
        {"stated length one long", withStatedLength(stored, bytes.size() + 1)},
        {"a byte flipped", flipped},
        {"checksum damaged", checksum},
        {"another word", std::string("\x01\x02\x03\x04") + stored.substr(4)},
    };
    for (const auto& c : cases) {
        EXPECT_FALSE(inflated(c.stored)) << c.what;
    }
    // A reader that fails fails the read, whole bytes or not.
    EXPECT_FALSE(__ZLVDeflatedRecord::read(stored, [](std::iostream&) { return false; }));
}

TEST(DeflatedRecordTest, AReaderThatStopsEarlyStillHasTheWholeStreamChecked) {
    const std::string bytes = recordLike(150000);
    const std::string stored = *deflated(bytes);
    std::string checksum = stored;
    checksum.back() = static_cast<char>(checksum.back() ^ 0x01);
    // Takes 16 of the 150000 bytes and reports success, far from the checksum at the end.
    const auto firstBytes = [](std::iostream& stream) {
        char head[16];
        return static_cast<bool>(stream.read(head, sizeof head));
    };
    EXPECT_TRUE(__ZLVDeflatedRecord::read(stored, firstBytes));
    // The reader behaves as in the line above, so read() must inflate the rest after the callback
    // to find the damage.
    EXPECT_FALSE(__ZLVDeflatedRecord::read(checksum, firstBytes));
}

} // namespace
