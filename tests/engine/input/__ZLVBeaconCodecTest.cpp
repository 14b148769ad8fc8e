// The bit-field beacon codec: operations then fields, encoding back, stored form and equality.
#include "engine/input/__ZLVBeaconCodec.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/core/ZLVSerialization.h"
#include "engine/input/ZLVBeaconPayload.h"
#include "engine/input/__ZLVBeaconCodecEncryption.h"
#include "engine/input/__ZLVBeaconCodecMappedField.h"
#include "engine/input/__ZLVBeaconCodecScramble.h"
#include "support/LogCapture.h"

namespace {

using Values = std::unordered_map<std::string, __ZLVValue>;

// A codec turns a payload into named values and back. Decoding first undoes its operations, last
// one first, and then lets its fields read the plain bits; encoding writes the fields and then
// applies the operations in the order they were added. The tests trace both directions, fields
// that share a name, missing values, and the text and stored forms. A codec whose ranges leave the
// 20-byte payload can be built and stored, but is refused when it is read back.
std::shared_ptr<__ZLVBeaconCodecField> field(const char* name, int start, int length, int type) {
    return std::make_shared<__ZLVBeaconCodecField>(name, start, length, type);
}

// Returns the base field type, so a codec takes mapped and plain fields alike. With the default
// empty mask the whole pattern is compared.
std::shared_ptr<__ZLVBeaconCodecField> mapped(const char* name, int start, int length, const char* from,
                                              __ZLVValue to, const char* mask = "") {
    return std::make_shared<__ZLVBeaconCodecMappedField>(name, start, length, from, to, mask);
}

// Every kind of field, behind an encryption and a scramble.
std::shared_ptr<__ZLVBeaconCodec> fullCodec() {
    // Each call makes a new codec with new fields, so a test may add to its own without changing
    // another's.
    auto codec = std::make_shared<__ZLVBeaconCodec>();
    codec->addField(field("x", 0, 16, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    codec->addField(field("level", 16, 8, __ZLVBeaconCodecFieldTypeSignedInteger));
    codec->addField(field("lat", 24, 24, __ZLVBeaconCodecFieldTypeNormalizedFloat));
    codec->addField(field("isEnabled", 48, 1, __ZLVBeaconCodecFieldTypeBoolean));
    codec->addField(field("tag", 64, 32, __ZLVBeaconCodecFieldTypeString));
    // Two fields share one name and one byte and work as a small table: 07 reads as north and 09
    // as south. On encoding, the field whose value is given writes its pattern and the other
    // leaves the byte alone.
    codec->addField(mapped("venue", 96, 8, "07", __ZLVValue("north")));
    codec->addField(mapped("venue", 96, 8, "09", __ZLVValue("south")));
    // Starts at bit 32, so the XOR leaves bytes 0-3 as they are, while the scramble below covers
    // all 20 bytes.
    codec->addOperation(std::make_shared<__ZLVBeaconCodecEncryption>(32, 128, 0x5eed1234));
    codec->addOperation(std::make_shared<__ZLVBeaconCodecScramble>(0, 160));
    return codec;
}

TEST(BeaconCodecTest, EncodeThenDecodeGivesEveryValueBack) {
    const auto codec = fullCodec();
    // Values chosen to fit their fields without loss, since the whole map is compared: 0.75 * 2^24
    // is a whole number, and "ab1z" fills its 32 bits exactly.
    const Values values = {{"x", __ZLVValue(int64_t{51234})}, {"level", __ZLVValue(int64_t{-3})},
                           {"lat", __ZLVValue(0.75)},         {"isEnabled", __ZLVValue(true)},
                           {"tag", __ZLVValue("ab1z")},       {"venue", __ZLVValue("south")}};
    const std::string payload = codec->encode(values, ZLV::kBeaconPayloadSize);
    ASSERT_EQ(payload.size(), 20u);
    EXPECT_EQ(codec->decode(payload), values);
    // The payload on air is neither the plain fields nor only XORed.
    __ZLVBeaconCodec plain;
    // Shares the field objects but adds no operations, so its payload is what the fields alone
    // would write.
    for (const auto& f : codec->getFields()) {
        plain.addField(f);
    }
    EXPECT_NE(plain.encode(values, 20), payload);
}

TEST(BeaconCodecTest, OperationsRunInOppositeOrders) {
    // Decoding applies the last operation first: scramble undone, then the XOR.
    auto codec = std::make_shared<__ZLVBeaconCodec>();
    codec->addField(field("all", 0, 32, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    // Added first, so it runs first on encoding and last on decoding. The numbers tell the orders
    // apart: decoding 0x1 with the XOR first would give 0 and not 0x9.
    codec->addOperation(std::make_shared<__ZLVBeaconCodecEncryption>(0, 32, 0x1));
    codec->addOperation(std::make_shared<__ZLVBeaconCodecScramble>(0, 32));
    std::string payload(20, '\0');
    payload[0] = 0x1; // scrambled: bit 0 goes to bit 3
    // unscramble -> 0x8, XOR 1 -> 0x9
    EXPECT_EQ(codec->decode(payload).at("all"), __ZLVValue(int64_t{0x9}));
    // encoding: XOR first (0x9 -> 0x8), then scramble (0x8 -> 0x1)
    EXPECT_EQ(codec->encode({{"all", __ZLVValue(int64_t{0x9})}}, 20), payload);
}

TEST(BeaconCodecTest, FieldsOfOneName) {
    auto codec = std::make_shared<__ZLVBeaconCodec>();
    codec->addField(field("level", 0, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    codec->addField(field("level", 8, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    std::string payload(20, '\0');
    payload[0] = 1;
    payload[1] = 2;
    // Both fields have a value, and the later one wins.
    EXPECT_EQ(codec->decode(payload).at("level"), __ZLVValue(int64_t{2}));

    auto outside = std::make_shared<__ZLVBeaconCodec>();
    outside->addField(field("level", 0, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    outside->addField(field("level", 155, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    LogCapture log;
    // The second field would end at bit 163, so it yields null, and a null doesn't replace the
    // value found by an earlier field of that name.
    EXPECT_EQ(outside->decode(payload).at("level"), __ZLVValue(int64_t{1}));

    // Byte 0 is still 1 here, so the first entry matches and the two misses after it must not
    // erase its 10.
    auto table = std::make_shared<__ZLVBeaconCodec>();
    table->addField(mapped("level", 0, 8, "01", __ZLVValue(int64_t{10})));
    table->addField(mapped("level", 0, 8, "02", __ZLVValue(int64_t{20})));
    table->addField(mapped("level", 0, 8, "03", __ZLVValue(int64_t{30})));
    EXPECT_EQ(table->decode(payload).at("level"), __ZLVValue(int64_t{10}));
    payload[0] = 3;
    EXPECT_EQ(table->decode(payload).at("level"), __ZLVValue(int64_t{30}));
    payload[0] = 4;
    // With no match the name is left out of the map; it isn't there with a null value.
    EXPECT_EQ(table->decode(payload).count("level"), 0u);
}

TEST(BeaconCodecTest, EmptyCodecAndMissingValues) {
    const __ZLVBeaconCodec empty;
    // With neither fields nor operations a codec isn't valid, yet decoding with it still works and
    // gives an empty map.
    EXPECT_FALSE(empty.isValid());
    EXPECT_TRUE(empty.decode(std::string(20, '\x5a')).empty());
    EXPECT_TRUE(fullCodec()->isValid());

    LogCapture log;
    auto codec = std::make_shared<__ZLVBeaconCodec>();
    codec->addField(field("x", 0, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    codec->addField(field("y", 8, 8, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    // "y" has no value in the map: it is logged and skipped, its byte stays zero, and "x" is still
    // written.
    const std::string payload = codec->encode({{"x", __ZLVValue(int64_t{7})}}, 20);
    EXPECT_TRUE(log.contains("Encoding failed to find `y` in values, skipping"));
    EXPECT_EQ(payload, std::string("\x07", 1) + std::string(19, '\0'));
}

TEST(BeaconCodecTest, TextForm) {
    auto codec = std::make_shared<__ZLVBeaconCodec>();
    EXPECT_EQ(codec->toString(), "{__ZLVBeaconCodec: fields=[], operations=[]}");
    codec->addField(field("x", 0, 16, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    codec->addOperation(std::make_shared<__ZLVBeaconCodecEncryption>(32, 128, 0xfeedbeef));
    // A null entry is kept in the list and printed as null, so the text form must not follow the
    // pointer blindly.
    codec->addOperation(nullptr);
    EXPECT_EQ(
        codec->toString(),
        "{__ZLVBeaconCodec: fields=[{__ZLVBeaconCodecField: startBit=0, bitLength=16, name=x, "
        "type=UnsignedInteger}], operations=[{__ZLVBeaconCodecEncryption: encryptionKey=********}, null]}");
    const std::string text = fullCodec()->toString();
    // The key is looked for in hex and, below, in decimal.
    EXPECT_EQ(text.find("5eed1234"), std::string::npos);
    EXPECT_EQ(text.find(std::to_string(0x5eed1234)), std::string::npos);
}

TEST(BeaconCodecTest, StoredFormRoundTripsAndIsRefusedOutsideThePayload) {
    // Held by its interface, so the stored form has to carry the type for the reader to make the
    // right class.
    const std::shared_ptr<__ZLVBeaconCodecInterface> codec = fullCodec();
    std::stringstream stream;
    ASSERT_TRUE(ZLV::serialize(stream, codec));
    std::shared_ptr<__ZLVBeaconCodecInterface> back;
    ASSERT_TRUE(ZLV::deserialize(stream, back));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getSerializedType(), __ZLVSerializedType::BeaconCodec);
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(__ZLVSerializedType::BeaconCodec, back.get(), codec.get()));
    const std::string payload = ZLV::makeBeaconKey(3, 4, __ZLVUuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e"));
    // Equal results on a payload that neither codec encoded show that the fields and operations
    // work alike after reading.
    EXPECT_EQ(back->decode(payload), codec->decode(payload));

    // Unequal when one operation differs.
    auto other = fullCodec();
    // One more operation than `back` has, with the fields the same, so the operations must count
    // in equality.
    other->addOperation(std::make_shared<__ZLVBeaconCodecScramble>(0, 32));
    EXPECT_FALSE(ZLV::serializedTypeIsEqual(__ZLVSerializedType::BeaconCodec, back.get(),
                                            static_cast<__ZLVBeaconCodecInterface*>(other.get())));

    // Ranges come from downloaded content: a stored codec that reaches past the payload is refused.
    for (const auto& outside :
         {std::shared_ptr<__ZLVBeaconCodecOperation>(
              std::make_shared<__ZLVBeaconCodecEncryption>(144, 32, 1)),
          std::shared_ptr<__ZLVBeaconCodecOperation>(std::make_shared<__ZLVBeaconCodecScramble>(-8, 32))}) {
        // A new codec per round, so each refusal comes from this one operation: 144 + 32 = 176
        // passes bit 160, and -8 lies before bit 0.
        auto bad = fullCodec();
        bad->addOperation(outside);
        EXPECT_FALSE(bad->fitsPayload());
        std::stringstream badStream;
        // Storing succeeds even for a bad codec; the range check belongs to reading, where it must
        // fail and say why.
        ASSERT_TRUE(ZLV::serialize(badStream, std::shared_ptr<__ZLVBeaconCodecInterface>(bad)));
        LogCapture log;
        std::shared_ptr<__ZLVBeaconCodecInterface> refused;
        EXPECT_FALSE(ZLV::deserialize(badStream, refused));
        EXPECT_TRUE(log.contains("Beacon codec reaches past the 20-byte payload, refused"));
    }
    auto badField = fullCodec();
    // Fields are checked as well as operations: 150 + 16 = 166 passes bit 160.
    badField->addField(field("far", 150, 16, __ZLVBeaconCodecFieldTypeUnsignedInteger));
    EXPECT_FALSE(badField->fitsPayload());
    // Ranges that end exactly at bit 160 are still accepted, as both operations here do.
    EXPECT_TRUE(fullCodec()->fitsPayload());
}

TEST(BeaconCodecTest, InterfaceDefaultEncodeRefuses) {
    // Overrides what the test needs but not encode, so the call below reaches the interface's own
    // version.
    struct DecodeOnly : __ZLVBeaconCodecInterface {
        std::unordered_map<std::string, __ZLVValue> decode(const std::string&) const override { return {}; }
        std::string toString() const override { return "decode only"; }
        bool isValid() const override { return true; }
        __ZLVSerializedType getSerializedType() const override { return __ZLVSerializedType::None; }
    };
    LogCapture log;
    // The result has the requested size and is all zeros: the value given for "x" is not written,
    // and the refusal shows in the log alone.
    EXPECT_EQ(DecodeOnly().encode({{"x", __ZLVValue(int64_t{1})}}, 20), std::string(20, '\0'));
    EXPECT_TRUE(log.contains("Trying to encode using a Codec implementation that does not support encoding"));
}

} // namespace
