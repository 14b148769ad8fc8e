// The lookup codec over mapped beacons stored in a real enciphered cache database.
#include "engine/input/__ZLVJsonBeaconCodec.h"

#include <gtest/gtest.h>

#include <sstream>

#include "engine/content/__ZLVDataStorage.h"
#include "engine/core/JsonReader.h"
#include "engine/core/ZLVSerialization.h"
#include "engine/core/ZLVSerializedTypeRegistry.h"
#include "engine/input/ZLVBeaconPayload.h"
#include "engine/model/__ZLVMappedBeacon.h"
#include "support/BeaconFixtures.h"
#include "support/LogCapture.h"
#include "support/TempFolder.h"

namespace {

using beacon_fixtures::kSiteUuid;
using beacon_fixtures::mappedBeacon;
using beacon_fixtures::MappedBeaconSpec;
using Values = std::unordered_map<std::string, __ZLVValue>;

// googletest builds a new fixture for each test, so each one starts with its own folder and a
// storage without beacons.
class JsonBeaconCodecTest : public ::testing::Test {
protected:
    // Takes the place of whatever was stored before. The order of the specs is the order handed to
    // the storage, and two specs with the same identity are both passed on.
    void store(const std::vector<MappedBeaconSpec>& specs) {
        std::vector<std::shared_ptr<__ZLVMappedBeacon>> beacons;
        for (const auto& spec : specs) {
            beacons.push_back(mappedBeacon(spec));
        }
        storage->setMappedBeacons(beacons);
    }

    // Must stay declared before the storage, whose initializer asks it for a path. Members are
    // destroyed in reverse order, so the fixture lets go of the storage before the folder goes.
    TempFolder folder;
    std::shared_ptr<__ZLVDataStorage> storage =
        beacon_fixtures::openStorage(folder.file("zelvor-data-storage-lookup.sqlite3"));
};

TEST_F(JsonBeaconCodecTest, StoredBeaconsDecodeToTheirPlace) {
    MappedBeaconSpec first;
    first.major = 7;
    first.minor = 300;
    first.latitude = 46.0512345;
    first.longitude = 14.5067891;
    first.site = 12;
    first.building = 3;
    first.level = -1;
    // The other specs are copies made once the first is filled in, so each differs from it just in
    // the fields set here. The last one keeps 7:300 and changes the UUID, level aside.
    MappedBeaconSpec second = first;
    second.minor = 301;
    second.level = 2;
    second.building = 4;
    second.latitude = 46.0;  // a whole number: an integer value
    second.longitude = 14.5; // a fraction: a real value
    second.isEnabled = "";   // left out: enabled
    MappedBeaconSpec disabled = first;
    disabled.minor = 302;
    disabled.isEnabled = "false";
    MappedBeaconSpec otherUuid = first;
    otherUuid.uuid = __ZLVUuid("e2c56db5-dffb-48d2-b060-d0f5a71096e0");
    otherUuid.level = 5;
    store({first, second, disabled, otherUuid});

    const __ZLVJsonBeaconCodec codec(storage);
    // Four beacons counted means that the disabled one is in the table too, and that 7:300 under
    // the second UUID did not overwrite 7:300 under the first.
    EXPECT_EQ(codec.toString(), "[Json Beacon Codec - # of beacons = 4]");
    EXPECT_TRUE(codec.isValid());

    const Values decoded = codec.decode(ZLV::makeBeaconKey(7, 300, kSiteUuid));
    // Stops the test here if an entry is missing, as at() would throw. Six entries, with six names
    // looked up below, also leave no room for an extra one.
    ASSERT_EQ(decoded.size(), 6u);
    EXPECT_EQ(decoded.at("level"), __ZLVValue(int64_t{-1}));
    EXPECT_EQ(decoded.at("venue"), __ZLVValue(int64_t{12}));
    EXPECT_EQ(decoded.at("facility"), __ZLVValue(int64_t{3}));
    // The tolerance of 1e-9 degrees is about 0.1 mm on the ground.
    EXPECT_NEAR(decoded.at("lat").getReal(), 46.0512345, 1e-9);
    EXPECT_NEAR(decoded.at("lon").getReal(), 14.5067891, 1e-9);
    EXPECT_EQ(decoded.at("isEnabled"), __ZLVValue(true));

    const Values secondDecoded = codec.decode(ZLV::makeBeaconKey(7, 301, kSiteUuid));
    // Code that reads a coordinate has to cope with both types: 46.0 comes back as Integer, 14.5
    // as Real.
    EXPECT_EQ(secondDecoded.at("lat").getType(), __ZLVValue::Integer);
    EXPECT_EQ(secondDecoded.at("lon").getType(), __ZLVValue::Real);
    EXPECT_EQ(secondDecoded.at("level"), __ZLVValue(int64_t{2}));
    EXPECT_EQ(secondDecoded.at("facility"), __ZLVValue(int64_t{4}));
    EXPECT_EQ(secondDecoded.at("isEnabled"), __ZLVValue(true));

    // A disabled beacon is still found, with the flag false, whereas an unknown one gives an empty
    // map. Callers have to look at the flag.
    EXPECT_EQ(codec.decode(ZLV::makeBeaconKey(7, 302, kSiteUuid)).at("isEnabled"), __ZLVValue(false));
    // The same major and minor under another UUID is another beacon.
    EXPECT_EQ(codec.decode(ZLV::makeBeaconKey(7, 300, otherUuid.uuid)).at("level"), __ZLVValue(int64_t{5}));

    // Unknown beacons: a minor no stored beacon has, and a payload that is not 20 bytes.
    EXPECT_TRUE(codec.decode(ZLV::makeBeaconKey(7, 303, kSiteUuid)).empty());
    // The full key decodes above, so the missing last byte alone makes this one unknown.
    EXPECT_TRUE(codec.decode(ZLV::makeBeaconKey(7, 300, kSiteUuid).substr(0, 19)).empty());
}

TEST_F(JsonBeaconCodecTest, TheBeaconTheStorageReturnsLastWinsAndBeaconsWithoutIdentifiersAreLeftOut) {
    MappedBeaconSpec earlier;
    earlier.minor = 9;
    earlier.level = 1;
    MappedBeaconSpec later = earlier;
    later.level = 2;
    store({earlier, later});
    // Both duplicates come back, so it is the codec that merges them. The size is asserted because
    // back() on an empty vector is undefined.
    const auto stored = storage->getMappedBeacons(-999999, -999999, -999999);
    ASSERT_EQ(stored.size(), 2u);
    const __ZLVJsonBeaconCodec codec(storage);
    EXPECT_EQ(codec.getBeaconCount(), 1u);
    // The expected level is taken from the storage's own order, not from the order of the specs,
    // so the test holds whichever of the two comes last.
    EXPECT_EQ(codec.decode(ZLV::makeBeaconKey(1, 9, kSiteUuid)).at("level").getInteger(),
              stored.back()->getLocation().getLevelIndex());

    // A beacon without a major would otherwise stand for major 0xbdc1 (the unset number's low bits).
    const JsonDocument document(
        R"({"type": "Feature", "geometry": {"type": "Point", "coordinates": [14.5, 46.05]},
        "properties": {"fid": "00000001-0000-4000-8000-000000000000", "typeCode": "beacon", "sid": 12,
        "bid": 3, "lvl": 1, "uuid": "f7826da6-4fa2-4e98-8024-bc5b71e0893e", "minor": 9}})");
    storage->setMappedBeacons({std::make_shared<__ZLVMappedBeacon>(document.root())});
    // Set up ahead of the codec, so that a message logged while the codec is being built is caught
    // as well.
    LogCapture log;
    const __ZLVJsonBeaconCodec withoutMajor(storage);
    EXPECT_EQ(withoutMajor.getBeaconCount(), 0u);
    // As a 32-bit number -999999 is 0xFFF0BDC1, and a 16-bit major would keep 0xBDC1. Looking up
    // that key shows that no such entry was made.
    EXPECT_TRUE(withoutMajor.decode(ZLV::makeBeaconKey(0xbdc1, 9, kSiteUuid)).empty());
    EXPECT_TRUE(log.contains("1 mapped beacons without major or minor left out of the lookup codec"));
}

TEST_F(JsonBeaconCodecTest, WithoutStoredBeaconsOrStorageTheTableIsEmptyAndTheCodecStillValid) {
    const __ZLVJsonBeaconCodec none(storage);
    EXPECT_EQ(none.getBeaconCount(), 0u);
    EXPECT_TRUE(none.isValid());

    const __ZLVJsonBeaconCodec empty;
    EXPECT_EQ(empty.toString(), "[Json Beacon Codec - # of beacons = 0]");
    EXPECT_TRUE(empty.decode(ZLV::makeBeaconKey(1, 1, kSiteUuid)).empty());
}

TEST_F(JsonBeaconCodecTest, StoredFormIsTheVersionWordsAloneAndComesBackEmpty) {
    // One beacon is stored so that the 16 bytes below prove something: the table is not written
    // even when it has an entry.
    store({MappedBeaconSpec{}});
    std::shared_ptr<__ZLVBeaconCodecInterface> codec = std::make_shared<__ZLVJsonBeaconCodec>(storage);
    std::stringstream stream;
    ASSERT_TRUE(ZLV::serialize(stream, codec));
    // Pointer word, type code 35, the codec's word, the interface's word.
    EXPECT_EQ(stream.str().size(), 16u);
    // The length 4 is needed: built from the literal alone, the string would end at the first zero
    // byte. 0x23 is 35, lowest byte first.
    EXPECT_EQ(stream.str().substr(4, 4), std::string("\x23\0\0\0", 4));

    // What is read back has no beacons and no storage to take them from, so lookups need a codec
    // made from a storage.
    std::shared_ptr<__ZLVBeaconCodecInterface> back;
    ASSERT_TRUE(ZLV::deserialize(stream, back));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getSerializedType(), __ZLVSerializedType::JsonBeaconCodec);
    EXPECT_EQ(back->toString(), "[Json Beacon Codec - # of beacons = 0]");
    EXPECT_TRUE(back->decode(ZLV::makeBeaconKey(1, 1, kSiteUuid)).empty());
    // Any two lookup codecs are equal.
    EXPECT_TRUE(ZLV::serializedTypeIsEqual(__ZLVSerializedType::JsonBeaconCodec, back.get(), codec.get()));

    // A damaged interface word only warns; a damaged codec word refuses.
    std::string bytes;
    {
        std::stringstream written;
        // Called directly, this writes neither the pointer word nor the type code. The codec's
        // word is therefore at bytes 0 to 3 and the interface's at 4 to 7, which is why bytes 4
        // and 0 are damaged below.
        codec->serialization(__ZLVSerializationOperation::Serialize, written);
        bytes = written.str();
    }
    LogCapture log;
    std::string damagedInterface = bytes;
    damagedInterface[4] ^= 0x01;
    std::stringstream first(damagedInterface);
    __ZLVJsonBeaconCodec read;
    EXPECT_TRUE(read.serialization(__ZLVSerializationOperation::Deserialize, first));
    EXPECT_EQ(log.count("Serialization version mismatch"), 1u);
    std::string damagedCodec = bytes;
    damagedCodec[0] ^= 0x01;
    std::stringstream second(damagedCodec);
    EXPECT_FALSE(read.serialization(__ZLVSerializationOperation::Deserialize, second));
    // The count runs on from the first damaged stream, so this one added a single message.
    EXPECT_EQ(log.count("Serialization version mismatch"), 2u);
}

TEST_F(JsonBeaconCodecTest, EncodingIsRefusedWithZeroBytes) {
    LogCapture log;
    const __ZLVJsonBeaconCodec codec(storage);
    // The refusal has the full length asked for, so a caller cannot tell it from a payload by its
    // size.
    EXPECT_EQ(codec.encode({{"level", __ZLVValue(int64_t{1})}}, 20), std::string(20, '\0'));
    EXPECT_TRUE(log.contains("Trying to encode using a Codec implementation that does not support encoding"));
}

} // namespace
