/*
 * Converts codec documents and checks the codecs built from them, both by their parts and by
 * decoding a real beacon payload. codecsOf runs one conversion and hands back the codecs, and
 * onlyBitFieldCodec narrows that to a single bit field codec, which the tests then inspect or use
 * to decode. Tests about failures and skipped entries drive the log as well, since the log line
 * tells which rule was applied. Where low level lines matter, VerboseLogging is created before the
 * conversion and stays alive until the test ends.
 */
#include <gtest/gtest.h>

#include "ContentDocuments.h"
#include "engine/content/json/__ZLVJsonToCodecConverter.h"
#include "engine/core/ZLVUnset.h"
#include "engine/core/__ZLVLogger.h"
#include "engine/core/__ZLVStringHelper.h"
#include "engine/input/ZLVBeaconPayload.h"
#include "engine/input/__ZLVBeaconCodec.h"
#include "engine/input/__ZLVBeaconCodecEncryption.h"
#include "engine/input/__ZLVBeaconCodecMappedField.h"
#include "engine/input/__ZLVBeaconCodecScramble.h"
#include "engine/input/__ZLVJsonBeaconCodec.h"
#include "support/LogCapture.h"

#include <memory>

namespace {

using Codecs = std::vector<std::shared_ptr<__ZLVBeaconCodecInterface>>;

// The answer is checked without stopping, and the codecs are returned even when the conversion
// fails, so a caller can look at what was collected. They are shared pointers and outlive the
// local converter.
Codecs codecsOf(const std::string& text, bool expected = true) {
    __ZLVJsonToCodecConverter converter;
    EXPECT_EQ(converter.convertJson(text, ZLV::kUnset), expected) << text;
    return converter.getCodecs();
}

// Gives null when the list is empty or its first codec is of another kind. The size check does not
// stop the test, so callers must test the pointer before using it.
std::shared_ptr<__ZLVBeaconCodec> onlyBitFieldCodec(const std::string& text) {
    const auto codecs = codecsOf(text);
    EXPECT_EQ(codecs.size(), 1u) << text;
    return codecs.empty() ? nullptr : std::dynamic_pointer_cast<__ZLVBeaconCodec>(codecs[0]);
}

// Lowers the logging threshold for the lifetime of the object, also when an ASSERT leaves the test
// early. The destructor sets the default level, not the one found at construction, so nesting two
// of these would end verbose logging with the inner one.
struct VerboseLogging {
    VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kVerbose); }
    ~VerboseLogging() { __ZLVLogger::setMinimumLevel(__ZLVLogger::kDefaultMinimumLevel); }
};

const char* const kPayloadUuid = "00112233-4455-6677-8899-aabbccddeeff";

} // namespace

TEST(JsonToCodecConverterTest, LookupAndBitFieldCodecsInDocumentOrder) {
    // The names of lookup codecs match in any case: "Lookup" and "JSONCODEC" both give a
    // __ZLVJsonBeaconCodec. The bit field codec between them shows that the order of the list is
    // kept.
    const auto codecs = codecsOf(R"(["Lookup", {"fields": [{"name": "minor", "startBit": 0, "bitLength": 16,
        "type": "unsignedInteger"}]}, "JSONCODEC"])");
    ASSERT_EQ(codecs.size(), 3u);
    EXPECT_NE(std::dynamic_pointer_cast<__ZLVJsonBeaconCodec>(codecs[0]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<__ZLVBeaconCodec>(codecs[1]), nullptr);
    EXPECT_NE(std::dynamic_pointer_cast<__ZLVJsonBeaconCodec>(codecs[2]), nullptr);
    // A single entry object; an empty list. Anything that is neither a list nor an object holds no
    // codec list and fails.
    EXPECT_EQ(
        codecsOf(R"({"fields": [{"name": "a", "startBit": 0, "bitLength": 8, "type": "boolean"}]})").size(),
        1u);
    EXPECT_TRUE(codecsOf("[]").empty());
    EXPECT_TRUE(codecsOf(R"({"data": 7})", false).empty());
}

TEST(JsonToCodecConverterTest, DecodesThePayloadItDescribes) {
    // minor 0x0102 and major 0x0304 are the payload's first four bytes, least significant first; an
    // encryption over the UUID's first word and a scramble over the second leave them alone.
    const auto codec = onlyBitFieldCodec(R"([{"operations": [
            {"type": "encryption", "key": 4294967295, "startBit": 32, "bitLength": 32},
            {"type": "scramble", "startBit": 64, "bitLength": 32}],
        "fields": [
            {"name": "minor", "startBit": 0, "bitLength": 16, "type": "unsignedInteger"},
            {"name": "level", "startBit": 16, "bitLength": 8, "type": "signedInteger"},
            {"name": "venue", "startBit": 0, "bitLength": 16, "mappedFrom": "01-02", "mappedTo": "north"},
            {"name": "wing", "startBit": 0, "bitLength": 16, "mappedFrom": "0103", "mappedTo": "south"}]}])");
    ASSERT_NE(codec, nullptr);
    ASSERT_EQ(codec->getOperations().size(), 2u);
    // The payload starts with the bytes 02 01 04 03, minor before major, although makeBeaconKey
    // takes the major first. The UUID follows from bit 32 on.
    const std::string payload = ZLV::makeBeaconKey(0x0304, 0x0102, __ZLVUuid::fromString(kPayloadUuid));
    const auto values = codec->decode(payload);
    EXPECT_EQ(values.at("minor").getInteger(), 0x0102);
    // Bits 16 to 23 are the third byte, the low half of major 0x0304, hence 4.
    EXPECT_EQ(values.at("level").getInteger(), 4);
    // "01-02" is the number 0x0102 written in text order: it matches minor 0x0102.
    EXPECT_EQ(values.at("venue").getString(), "north");
    // "0103" is held as the bytes 03 01, which differ from the payload's 02 01. A mapped field
    // without a match leaves its name out of the result instead of giving an empty value.
    EXPECT_EQ(values.count("wing"), 0u);
    // The key 0xffffffff written unsigned inverts the word.
    std::string decrypted = payload;
    // decode changes the string in place, so it works on a copy and the original stays available
    // for comparison. Operation 0 is the encryption, the first in the document, and byte 4 is
    // where its start bit 32 falls.
    codec->getOperations()[0]->decode(decrypted);
    // The operator ~ works on an int, so its result is cut back to one byte before comparing: for
    // a byte 0x00 it gives -1, which becomes 0xff.
    EXPECT_EQ(static_cast<unsigned char>(decrypted[4]), static_cast<unsigned char>(~payload[4]));
}

TEST(JsonToCodecConverterTest, MappedPatternsAreHeldInPayloadOrder) {
    struct Case {
        const char* field;
        const char* from;
        const char* mask;
        int32_t type; // of the field built
    };
    // Patterns are written most significant byte first and held reversed. With an odd number of
    // digits a zero is put in front: "123" is read as 01 23 and held as 23 01. The mask is turned
    // the same way, so "ff-0F" becomes 0f ff.
    const Case cases[] = {
        {R"("mappedFrom": "01-02", "mappedTo": 1)", "0201", "", __ZLVBeaconCodecFieldTypeMapped},
        {R"("mappedFrom": "123", "mappedTo": 1, "mappedMask": "ff-0F")", "2301", "0fff",
         __ZLVBeaconCodecFieldTypeMapped},
        // Not hex: empty, so a plain field of its type; a bad mask means no mask.
        {R"("mappedFrom": "0x12", "mappedTo": 1, "type": "boolean")", nullptr, nullptr,
         __ZLVBeaconCodecFieldTypeBoolean},
        {R"("mappedFrom": "12", "mappedTo": 1, "mappedMask": "zz")", "12", "",
         __ZLVBeaconCodecFieldTypeMapped},
        // A value but no pattern: the plain field, whose type is read exactly.
        {R"("mappedTo": 1, "type": "string")", nullptr, nullptr, __ZLVBeaconCodecFieldTypeString},
        {R"("mappedFrom": "12", "mappedTo": null, "type": "normalizedFloat")", nullptr, nullptr,
         __ZLVBeaconCodecFieldTypeNormalizedFloat},
    };
    for (const Case& c : cases) {
        const std::string text =
            std::string(R"({"fields": [{"name": "f", "startBit": 8, "bitLength": 16, )") + c.field + "}]}";
        const auto codec = onlyBitFieldCodec(text);
        ASSERT_NE(codec, nullptr);
        ASSERT_EQ(codec->getFields().size(), 1u) << text;
        const auto field = codec->getFields()[0];
        EXPECT_EQ(field->getType(), c.type) << text;
        // Rows with a null `from` expect a plain field, so only its type is checked. A row that
        // gives `from` must also give `mask`, with "" for no mask, because both are passed to
        // hexToString.
        if (c.from) {
            const auto mapped = std::dynamic_pointer_cast<__ZLVBeaconCodecMappedField>(field);
            ASSERT_NE(mapped, nullptr) << text;
            EXPECT_EQ(mapped->getFrom(), __ZLVStringHelper::hexToString(c.from)) << text;
            EXPECT_EQ(mapped->getMask(), __ZLVStringHelper::hexToString(c.mask)) << text;
        }
    }
}

TEST(JsonToCodecConverterTest, FieldsAndOperationsThatAreSkipped) {
    VerboseLogging verbose;
    LogCapture log;
    // Only field "d" and the last scramble survive. Type names are matched exactly here, so
    // "Boolean" and "Encryption" are dropped, unlike the lookup names. An unknown member such as
    // "unit" or " comment " is logged, with the spaces around its name removed, but does not cost
    // the entry.
    const auto codec = onlyBitFieldCodec(R"({"fields": [
            7,
            {"startBit": 0, "bitLength": 8, "type": "boolean"},
            {"name": "a", "startBit": 0, "type": "boolean"},
            {"name": "b", "startBit": 0, "bitLength": 8},
            {"name": "c", "startBit": 0, "bitLength": 8, "type": "Boolean"},
            {"name": "d", "startBit": 0, "bitLength": 8, "type": "boolean", "unit": "m"}],
        "operations": [
            "x",
            {"type": "Encryption", "key": 1, "startBit": 32, "bitLength": 32},
            {"type": "scramble", "startBit": 32},
            {},
            {"type": "encryption", "startBit": 32, "bitLength": 32},
            {"type": "scramble", "startBit": 32, "bitLength": 32, " comment ": 1}],
        "name": "ours"})");
    ASSERT_NE(codec, nullptr);
    ASSERT_EQ(codec->getFields().size(), 1u);
    EXPECT_EQ(codec->getFields()[0]->getName(), "d");
    ASSERT_EQ(codec->getOperations().size(), 1u);
    EXPECT_EQ(codec->getOperations()[0]->getName(), "Scramble");
    for (const char* line :
         {"Invalid json format, codec field is not a json object", "Field name is empty, ignoring field",
          "startbit or bitlength is not set, ignoring field",
          "Fieldtype `Boolean` is unrecognised, skipping field", "Ignored field unit at codec json",
          "Invalid json format, codec operation is not a json object",
          "startbit or bitlength is not set, ignoring operation",
          "Encryption operation is missing, skipping encryption operation",
          "Ignored operation comment at codec json", "Ignored `name` at codec json"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
    // Two operations lack a range: the scramble without a length and the empty object. A check for
    // mere presence would pass with one of them.
    EXPECT_EQ(log.count("startbit or bitlength is not set, ignoring operation"), 2u);
}

TEST(JsonToCodecConverterTest, UnusableCodecsFailTheDocument) {
    struct Case {
        const char* text;
        size_t collected; // codecs read before the failure
        const char* line;
    };
    // A codec that is read to its end but proves unusable is already in the list, so it counts as
    // collected; one that breaks off during reading is not. The payload has 160 bits: 152 + 16 =
    // 168 and 144 + 32 = 176 both pass its end. The two keys lie one beyond the accepted range,
    // -2147483648 to 4294967295.
    const Case cases[] = {
        // The first codec has no valid field: the second one is not read.
        {R"([{"fields": [{"name": "a"}]}, "lookup"])", 1, nullptr},
        {R"([{}, "lookup"])", 0, "Invalid codec, fields not found"},
        {R"([{"operations": []}])", 0, "Invalid codec, fields not found"},
        {R"(["lookup", "beacon"])", 1, "Invalid json format, codec is not a json object"},
        {R"([{"fields": {}}])", 0, "Invalid json format, codec fields is not a json array"},
        {R"([{"fields": [], "operations": 3}])", 0,
         "Invalid json format, codec operations is not a json array"},
        {R"([{"fields": [{"name": "a", "startBit": "0", "bitLength": 8, "type": "boolean"}]}])", 0,
         "Invalid json format, startBit is not a json number"},
        // Ranges past the 20-byte payload, and numbers beyond their field.
        {R"([{"fields": [{"name": "a", "startBit": 152, "bitLength": 16, "type": "unsignedInteger"}]}])", 1,
         "reaches past the beacon payload"},
        {R"([{"fields": [{"name": "a", "startBit": 0, "bitLength": 8, "type": "boolean"}],
              "operations": [{"type": "scramble", "startBit": 144, "bitLength": 32}]}])",
         1, "reaches past the beacon payload"},
        {R"([{"fields": [{"name": "a", "startBit": -8, "bitLength": 8, "type": "boolean"}]}])", 1,
         "reaches past the beacon payload"},
        {R"([{"fields": [{"name": "a", "startBit": 4294967296, "bitLength": 8, "type": "boolean"}]}])", 0,
         "startBit is out of range for an integer"},
        {R"([{"fields": [{"name": "a", "startBit": 0, "bitLength": 8, "type": "boolean"}],
              "operations": [{"type": "encryption", "key": 4294967296, "startBit": 32, "bitLength": 32}]}])",
         0, "key is out of range for 32 bits"},
        {R"([{"fields": [{"name": "a", "startBit": 0, "bitLength": 8, "type": "boolean"}],
              "operations": [{"type": "encryption", "key": -2147483649, "startBit": 32, "bitLength": 32}]}])",
         0, "key is out of range for 32 bits"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        __ZLVJsonToCodecConverter converter;
        EXPECT_FALSE(converter.convertJson(c.text, ZLV::kUnset)) << c.text;
        // A failed conversion can still hold codecs, so the answer of convertJson has to be
        // checked before the list is used.
        EXPECT_EQ(converter.getCodecs().size(), c.collected) << c.text;
        if (c.line) {
            EXPECT_TRUE(log.contains(c.line)) << c.text;
        }
    }
}

TEST(JsonToCodecConverterTest, KeysAreReadSignedOrUnsignedAndNeverLogged) {
    VerboseLogging verbose;
    LogCapture log;
    const auto negative =
        onlyBitFieldCodec(R"({"fields": [{"name": "a", "startBit": 0, "bitLength": 8, "type": "boolean"}],
        "operations": [{"type": "encryption", "key": -1, "startBit": 32, "bitLength": 32}]})");
    // The fraction is cut off, leaving 4294967295, whose 32 bits are the same as those of -1. The
    // unknown member "x" gives the converter a reason to log something about an operation that
    // holds a key.
    const auto positive =
        onlyBitFieldCodec(R"({"fields": [{"name": "a", "startBit": 0, "bitLength": 8, "type": "boolean"}],
        "operations": [{"type": "encryption", "key": 4294967295.5, "startBit": 32, "bitLength": 32, "x": 1}]})");
    ASSERT_TRUE(negative && positive);
    // The codecs themselves are compared; comparing the pointers would only tell whether both are
    // the same object.
    EXPECT_TRUE(*negative == *positive);
    // Looks for the key in decimal and in hex, at the verbose level, so that lines hidden by
    // default are covered too.
    for (const auto& line : log.lines()) {
        EXPECT_EQ(line.find("4294967295"), std::string::npos) << line;
        EXPECT_EQ(line.find("ffffffff"), std::string::npos) << line;
    }
}

TEST(JsonToCodecConverterTest, SampleMallCodecsReadWithoutAWarning) {
    LogCapture log;
    __ZLVJsonToCodecConverter converter;
    ASSERT_TRUE(converter.convertJson(sampleSiteDocument("codecs.json"), ZLV::kUnset));
    EXPECT_TRUE(warningsIn(log).empty());
    const auto codecs = converter.getCodecs();
    // Must stop the test on failure, as the next line reads the first element.
    ASSERT_EQ(codecs.size(), 1u);
    EXPECT_EQ(codecs[0]->getSerializedType(), __ZLVSerializedType::JsonBeaconCodec);
}
