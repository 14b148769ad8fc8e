// Plain codec fields: bit ranges of the payload read as typed values and written back.
#include "engine/input/__ZLVBeaconCodecField.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/input/ZLVBeaconPayload.h"
#include "support/LogCapture.h"

namespace {

// Plain codec fields are checked by building a 20-byte payload, reading a bit range as a typed
// value and comparing it with a known result. Bits count from the lowest bit of byte 0 upwards, so
// bit n sits in byte n / 8 with weight 2^(n % 8). Later tests write values with encode and read
// them back through the same field. Ranges that leave the payload give a null value and a log line
// on decode, while encode writes just the part that lies inside. Messages are checked through a
// LogCapture that must exist before the call that logs.
const __ZLVUuid kUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e");
// Must stay below kUuid: constants of one file are initialised in the order they are written, and
// this one reads kUuid. The bytes are 04 03 02 01 3e ... f7, so bits 0-15 read 0x0304 and bits
// 152-159 read 0xf7.
const std::string kPayload = ZLV::makeBeaconKey(0x0102, 0x0304, kUuid);

// Builds a new field for each call. Its name "f" matters, as one log check below looks for it.
__ZLVValue decode(int startBit, int bitLength, int type, const std::string& payload = kPayload) {
    return __ZLVBeaconCodecField("f", startBit, bitLength, type).decode(payload);
}

// A payload of zeros with byte `index` set to `value`.
std::string withByte(size_t index, char value) {
    // Bit b of byte `index` is payload bit 8 * index + b: withByte(3, 0x40) sets bit 30 alone.
    std::string payload(20, '\0');
    payload[index] = value;
    return payload;
}

TEST(BeaconCodecFieldTest, NumbersFromRangesOfThePayload) {
    // Signed ranges take their top bit as the sign: four bits 0x8 give 8 - 16 = -8, while 0x7
    // stays 7. A normalized float is the number divided by 2^bitLength, so 0x80 in 8 bits gives
    // 128 / 256 = 0.5. A boolean is true when one bit of its range is set: bit 30 lies in a range
    // of 31 bits from 0 but not in one of 30.
    const struct {
        int startBit, bitLength, type;
        std::string payload;
        __ZLVValue expected;
    } cases[] = {
        {0, 16, __ZLVBeaconCodecFieldTypeUnsignedInteger, kPayload, __ZLVValue(int64_t{0x0304})},
        {16, 16, __ZLVBeaconCodecFieldTypeUnsignedInteger, kPayload, __ZLVValue(int64_t{0x0102})},
        {152, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger, kPayload, __ZLVValue(int64_t{0xf7})},
        {144, 16, __ZLVBeaconCodecFieldTypeUnsignedInteger, kPayload, __ZLVValue(int64_t{0xf782})},
        // Not byte-aligned: bits 4-11 of 0x0304 are 0x30.
        {4, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger, kPayload, __ZLVValue(int64_t{0x30})},
        {0, 8, __ZLVBeaconCodecFieldTypeSignedInteger, withByte(0, '\xff'), __ZLVValue(int64_t{-1})},
        {0, 4, __ZLVBeaconCodecFieldTypeSignedInteger, withByte(0, '\x08'), __ZLVValue(int64_t{-8})},
        {0, 4, __ZLVBeaconCodecFieldTypeSignedInteger, withByte(0, '\x07'), __ZLVValue(int64_t{7})},
        // 63 bits: the sign bit is bit 62, and 2^63 is beyond a signed 64-bit number (found by fuzzing).
        {0, 63, __ZLVBeaconCodecFieldTypeSignedInteger, std::string(8, '\xff') + std::string(12, '\0'),
         __ZLVValue(int64_t{-1})},
        {0, 63, __ZLVBeaconCodecFieldTypeSignedInteger, withByte(7, '\x40'),
         __ZLVValue(int64_t{-4611686018427387904})},
        {0, 63, __ZLVBeaconCodecFieldTypeSignedInteger, withByte(7, '\x20'),
         __ZLVValue(int64_t{2305843009213693952})},
        {8, 8, __ZLVBeaconCodecFieldTypeNormalizedFloat, withByte(1, '\x80'), __ZLVValue(0.5)},
        {8, 8, __ZLVBeaconCodecFieldTypeNormalizedFloat, withByte(1, '\x00'), __ZLVValue(int64_t{0})},
        {0, 31, __ZLVBeaconCodecFieldTypeBoolean, withByte(3, '\x40'), __ZLVValue(true)},
        {0, 30, __ZLVBeaconCodecFieldTypeBoolean, withByte(3, '\x40'), __ZLVValue(false)},
        {100, 60, __ZLVBeaconCodecFieldTypeBoolean, withByte(19, '\x80'), __ZLVValue(true)},
        {0, 24, __ZLVBeaconCodecFieldTypeString, std::string("abc") + std::string(17, '\0'),
         __ZLVValue("abc")},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(decode(c.startBit, c.bitLength, c.type, c.payload), c.expected)
            << c.startBit << "/" << c.bitLength << " type " << c.type;
    }
}

// The payload ends at bit 160. 145 + 16 = 161 is one bit too far, and a negative start or length
// is refused as well.
TEST(BeaconCodecFieldTest, RangeOutsideThePayloadYieldsNothing) {
    for (const auto& [start, length] :
         std::vector<std::pair<int, int>>{{145, 16}, {-1, 8}, {0, -1}, {160, 1}}) {
        // A new capture per range, so a message logged for an earlier range can't satisfy the
        // check for this one.
        LogCapture log;
        EXPECT_TRUE(decode(start, length, __ZLVBeaconCodecFieldTypeUnsignedInteger).isNull());
        EXPECT_TRUE(log.contains("Field decoding overflow/underflow, nbytes=20"));
        EXPECT_TRUE(log.contains("{__ZLVBeaconCodecField: startBit=" + std::to_string(start)));
    }
    // The two odd types differ: Mapped in a plain field gives null, while the unknown type 9 is
    // logged and then read as text.
    LogCapture log;
    EXPECT_TRUE(decode(0, 8, __ZLVBeaconCodecFieldTypeMapped).isNull());
    EXPECT_TRUE(log.contains("Mapped value for normal beacon codec field"));
    EXPECT_EQ(decode(0, 8, 9, withByte(0, 'x')), __ZLVValue("x"));
    EXPECT_TRUE(log.contains("Beacon data decoding field f, Unexpected case type=9"));
}

// Bit 159 is the top bit of byte 19, hence 0x80. Bit 160 reads as false, and the message names the
// byte index, 160 / 8 = 20, not the bit.
TEST(BeaconCodecFieldTest, GetBitAtTheEdge) {
    LogCapture log;
    const std::string payload = withByte(19, '\x80');
    EXPECT_TRUE(__ZLVBeaconCodecField::getBit(payload, 159));
    EXPECT_FALSE(__ZLVBeaconCodecField::getBit(payload, 160));
    EXPECT_TRUE(log.contains("Overflow! 20 (size=20)"));
}

TEST(BeaconCodecFieldTest, EncodeWritesOnlyTheRange) {
    std::string payload(20, '\xff');
    // 0xa5 is split over two bytes: its low nibble 5 becomes the high nibble of byte 0 (0x5f) and
    // its high nibble a the low nibble of byte 1 (0xfa). The f nibbles around the range must
    // survive.
    __ZLVBeaconCodecField("x", 4, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger)
        .encode(payload, __ZLVValue(int64_t{0xa5}));
    EXPECT_EQ(payload.substr(0, 3), std::string("\x5f\xfa\xff", 3));
    const std::string before = payload;
    // A null value writes nothing; it doesn't clear the range to zero.
    __ZLVBeaconCodecField("x", 4, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger).encode(payload, __ZLVValue());
    EXPECT_EQ(payload, before);

    // A 40-bit text field: three bytes of text, zero above them, one warning per bit read past the text.
    LogCapture log;
    payload.assign(20, '\xff');
    __ZLVBeaconCodecField("s", 8, 40, __ZLVBeaconCodecFieldTypeString).encode(payload, __ZLVValue("abc"));
    // The literal is split after \xff because a hex escape takes all hex digits that follow, and
    // a, b and c are hex digits.
    EXPECT_EQ(payload.substr(0, 7), std::string("\xff"
                                                "abc\0\0\xff",
                                                7));
    // 40 bits of range less 24 bits of text leaves 16 reads past the text.
    EXPECT_EQ(log.count("Overflow! "), 16u);

    // A range reaching past the end writes the bits inside and nothing outside.
    payload.assign(20, '\0');
    // Bits 152-167 are asked for, and 152-159 exist: byte 19 is filled and the string must not
    // grow.
    __ZLVBeaconCodecField("x", 152, 16, __ZLVBeaconCodecFieldTypeUnsignedInteger)
        .encode(payload, __ZLVValue(int64_t{0xffff}));
    EXPECT_EQ(payload.size(), 20u);
    EXPECT_EQ(payload[19], '\xff');

    // Content may give any range: the widest one writes only the bits inside, and quickly.
    payload.assign(20, '\0');
    // 150 + 2147483647 doesn't fit a 32-bit int, so the end of the range can't be a plain int sum.
    // Bits 150 and 151 are the top two of byte 18, which gives 0xc0, and byte 19 is full.
    __ZLVBeaconCodecField("x", 150, 2147483647, __ZLVBeaconCodecFieldTypeUnsignedInteger)
        .encode(payload, __ZLVValue(int64_t{-1}));
    EXPECT_EQ(payload.substr(18), std::string("\xc0\xff", 2));
    payload.assign(20, '\0');
    // This range ends at bit 0, so it lies wholly before the payload and no bit is written.
    __ZLVBeaconCodecField("x", -2147483647, 2147483647, __ZLVBeaconCodecFieldTypeMapped)
        .encode(payload, __ZLVValue(1));
    EXPECT_EQ(payload, std::string(20, '\0'));
}

// The values sit near the limits of their ranges: 40000 would be negative as a signed 16-bit
// number, -2000 is close to the 12-bit minimum of -2048, and -140737488355328 is -2^47, the least
// 48-bit number.
TEST(BeaconCodecFieldTest, EncodedValuesDecodeBack) {
    const struct {
        int startBit, bitLength, type;
        __ZLVValue value;
        // Differs from `value` where the range can't hold it. 0.3 * 256 = 76.8 is cut to 76, and
        // 1.0 gives 256, whose low 8 bits are zero.
        __ZLVValue expected;
    } cases[] = {
        {0, 16, __ZLVBeaconCodecFieldTypeUnsignedInteger, __ZLVValue(int64_t{40000}),
         __ZLVValue(int64_t{40000})},
        {3, 12, __ZLVBeaconCodecFieldTypeSignedInteger, __ZLVValue(int64_t{-2000}),
         __ZLVValue(int64_t{-2000})},
        {40, 48, __ZLVBeaconCodecFieldTypeSignedInteger, __ZLVValue(int64_t{-140737488355328}),
         __ZLVValue(int64_t{-140737488355328})},
        // Rounded down to a multiple of 2^-8.
        {16, 8, __ZLVBeaconCodecFieldTypeNormalizedFloat, __ZLVValue(0.3), __ZLVValue(76.0 / 256)},
        {16, 8, __ZLVBeaconCodecFieldTypeNormalizedFloat, __ZLVValue(1.0), __ZLVValue(int64_t{0})},
        {33, 1, __ZLVBeaconCodecFieldTypeBoolean, __ZLVValue(true), __ZLVValue(true)},
        {33, 1, __ZLVBeaconCodecFieldTypeBoolean, __ZLVValue(int64_t{0}), __ZLVValue(false)},
        {64, 32, __ZLVBeaconCodecFieldTypeString, __ZLVValue("abcd"), __ZLVValue("abcd")},
    };
    for (const auto& c : cases) {
        const __ZLVBeaconCodecField field("f", c.startBit, c.bitLength, c.type);
        std::string payload(20, '\0');
        field.encode(payload, c.value);
        EXPECT_EQ(field.decode(payload), c.expected) << field.toString() << " " << c.value.toString();
    }
}

TEST(BeaconCodecFieldTest, TextFormAndStoredForm) {
    __ZLVBeaconCodecField field("level", 32, 8, __ZLVBeaconCodecFieldTypeSignedInteger);
    EXPECT_EQ(field.toString(),
              "{__ZLVBeaconCodecField: startBit=32, bitLength=8, name=level, type=SignedInteger}");
    // Type 17 has no name, so the text form falls back to "unknown".
    EXPECT_EQ(__ZLVBeaconCodecField("x", 0, 1, 17).toString(),
              "{__ZLVBeaconCodecField: startBit=0, bitLength=1, name=x, type=unknown}");

    std::stringstream stream;
    ASSERT_TRUE(field.serialization(__ZLVSerializationOperation::Serialize, stream));
    __ZLVBeaconCodecField back;
    ASSERT_TRUE(back.serialization(__ZLVSerializationOperation::Deserialize, stream));
    EXPECT_EQ(back, field);
    // Just the type differs here, so equality has to compare it too.
    EXPECT_FALSE(back == __ZLVBeaconCodecField("level", 32, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger));
}

TEST(BeaconCodecFieldTest, FitsPayload) {
    EXPECT_TRUE(__ZLVBeaconCodecField("f", 0, 160, 1).fitsPayload(20));
    EXPECT_TRUE(__ZLVBeaconCodecField("f", 159, 1, 1).fitsPayload(20));
    // An empty range that starts right at the end still fits, since 160 + 0 doesn't pass 160.
    EXPECT_TRUE(__ZLVBeaconCodecField("f", 160, 0, 1).fitsPayload(20));
    EXPECT_FALSE(__ZLVBeaconCodecField("f", 145, 16, 1).fitsPayload(20));
    EXPECT_FALSE(__ZLVBeaconCodecField("f", -8, 8, 1).fitsPayload(20));
    // The end, 8 - 8 = 0, would look fine, so a negative length has to be refused on its own.
    EXPECT_FALSE(__ZLVBeaconCodecField("f", 8, -8, 1).fitsPayload(20));
    // The sum 4294967294 is beyond a 32-bit int; wrapped round to -2 it would pass a comparison
    // with 160.
    EXPECT_FALSE(__ZLVBeaconCodecField("f", 2147483647, 2147483647, 1).fitsPayload(20));
}

} // namespace
