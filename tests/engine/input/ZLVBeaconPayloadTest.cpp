// The beacon payload: minor, major and the UUID bytes in reverse text order.
#include "engine/input/ZLVBeaconPayload.h"

#include <gtest/gtest.h>

namespace {

TEST(BeaconPayloadTest, LayoutOfMinorMajorAndUuid) {
    const __ZLVUuid uuid("f7826da6-4fa2-4e98-8024-bc5b71e0893e");
    const std::string expected("\x04\x03\x02\x01"
                               "\x3e\x89\xe0\x71\x5b\xbc\x24\x80\x98\x4e\xa2\x4f\xa6\x6d\x82\xf7",
                               20);
    EXPECT_EQ(ZLV::makeBeaconKey(0x0102, 0x0304, uuid), expected);
    // Only the low 16 bits of each number are kept.
    EXPECT_EQ(ZLV::makeBeaconKey(0x10102, -1, uuid).substr(0, 4), std::string("\xff\xff\x02\x01", 4));
    EXPECT_EQ(ZLV::makeBeaconKey(0, 0, __ZLVUuid()), std::string(20, '\0'));
}

} // namespace
