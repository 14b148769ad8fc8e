// Mapped codec fields: a value when the range holds a pattern, under an optional mask.
#include "engine/input/__ZLVBeaconCodecMappedField.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/LogCapture.h"

namespace {

// A mapped field compares its bit range with a hex pattern and, on a match, gives a fixed value;
// otherwise it gives null. An optional mask picks the bits that count. Encoding goes the other way
// and writes the pattern when it is handed exactly that value. The tests try payloads that are
// zero but for a byte or two, then check the text form, the stored form and equality.
std::string withByte(size_t index, char value) {
    std::string payload(20, '\0');
    payload[index] = value;
    return payload;
}

TEST(BeaconCodecMappedFieldTest, PatternAndMask) {
    const __ZLVBeaconCodecMappedField exact("level", 8, 8, "2a", __ZLVValue(int64_t{3}), "");
    const __ZLVBeaconCodecMappedField masked("level", 8, 8, "2a", __ZLVValue(int64_t{3}), "f0");
    // Trying all 256 bytes shows both edges: the exact field matches 0x2a alone, while mask f0
    // compares the high nibble and so takes 0x20 to 0x2f.
    for (int byte = 0; byte < 256; ++byte) {
        const std::string payload = withByte(1, static_cast<char>(byte));
        EXPECT_EQ(exact.decode(payload).isNull(), byte != 0x2a) << byte;
        EXPECT_EQ(masked.decode(payload).isNull(), byte < 0x20 || byte > 0x2f) << byte;
    }
    EXPECT_EQ(exact.decode(withByte(1, 0x2a)), __ZLVValue(int64_t{3}));

    LogCapture log;
    // A two-byte mask for a one-byte pattern is set aside. 0x2b differs from 0x2a in bit 0, which
    // would have been ignored under f0.
    const __ZLVBeaconCodecMappedField wideMask("level", 8, 8, "2a", __ZLVValue(int64_t{3}), "f000");
    EXPECT_TRUE(wideMask.decode(withByte(1, 0x2b)).isNull()); // every bit compared
    EXPECT_TRUE(log.contains("Mask size is not the same as value size! (mask is 2 long, value is 1 long)"));
}

TEST(BeaconCodecMappedFieldTest, PatternCutOrPaddedToTheRange) {
    // The first hex byte is byte 0: "0102" reads as the number 0x0201.
    const __ZLVBeaconCodecMappedField twoBytes("f", 0, 16, "0102", __ZLVValue("hit"), "");
    std::string payload(20, '\0');
    payload[0] = 1;
    payload[1] = 2;
    EXPECT_EQ(twoBytes.decode(payload), __ZLVValue("hit"));

    // The range holds one byte, so ff is cut off and 01 matches byte 0.
    const __ZLVBeaconCodecMappedField longer("f", 0, 8, "01ff", __ZLVValue("hit"), "");
    EXPECT_EQ(longer.decode(payload), __ZLVValue("hit"));
    // "01" is padded with zero bits to 0x0001. The payload reads 0x0201, so byte 1 prevents the
    // match.
    const __ZLVBeaconCodecMappedField shorter("f", 0, 16, "01", __ZLVValue("hit"), "");
    EXPECT_TRUE(shorter.decode(payload).isNull());
    EXPECT_EQ(shorter.decode(withByte(0, 1)), __ZLVValue("hit"));

    // A pattern that is not hex is empty: it matches a range of zero bits only.
    LogCapture log;
    const __ZLVBeaconCodecMappedField bad("f", 0, 8, "zz", __ZLVValue("zero"), "");
    EXPECT_EQ(bad.decode(std::string(20, '\0')), __ZLVValue("zero"));
    EXPECT_TRUE(bad.decode(withByte(0, 1)).isNull());

    LogCapture outside;
    EXPECT_TRUE(
        __ZLVBeaconCodecMappedField("f", 150, 16, "01", __ZLVValue("x"), "").decode(payload).isNull());
    EXPECT_TRUE(outside.contains("Field decoding overflow/underflow, nbytes=20"));
    EXPECT_TRUE(outside.contains("{__ZLVBeaconCodecMappedField: "));
}

TEST(BeaconCodecMappedFieldTest, EncodeWritesThePatternForItsValue) {
    // The mask plays no part in writing: the whole 0x2a goes out, low nibble included.
    const __ZLVBeaconCodecMappedField field("level", 8, 8, "2a", __ZLVValue(int64_t{3}), "f0");
    std::string payload(20, '\0');
    field.encode(payload, __ZLVValue(int64_t{4}));
    EXPECT_EQ(payload, std::string(20, '\0'));
    field.encode(payload, __ZLVValue("3")); // a text is not the integer 3
    EXPECT_EQ(payload, std::string(20, '\0'));
    field.encode(payload, __ZLVValue(int64_t{3}));
    EXPECT_EQ(payload, withByte(1, 0x2a));
}

TEST(BeaconCodecMappedFieldTest, TextFormStoredFormAndEquality) {
    const __ZLVBeaconCodecMappedField field("level", 8, 8, "4142", __ZLVValue(int64_t{3}), "");
    // The pattern is printed as raw bytes, and 0x41 0x42 are the letters AB.
    EXPECT_EQ(field.toString(), "{__ZLVBeaconCodecMappedField: from=AB, to=3, mask=}");
    EXPECT_EQ(field.getType(), __ZLVBeaconCodecFieldTypeMapped);

    std::stringstream stream;
    // One non-const method serves both directions, so a const field needs the cast even to be
    // stored.
    ASSERT_TRUE(const_cast<__ZLVBeaconCodecMappedField&>(field).serialization(
        __ZLVSerializationOperation::Serialize, stream));
    __ZLVBeaconCodecMappedField back;
    ASSERT_TRUE(back.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_EQ(back, field);
    EXPECT_FALSE(back == __ZLVBeaconCodecMappedField("level", 8, 8, "4142", __ZLVValue(int64_t{4}), ""));
    EXPECT_FALSE(back == __ZLVBeaconCodecMappedField("level", 8, 8, "4142", __ZLVValue(int64_t{3}), "ff"));
}

} // namespace
