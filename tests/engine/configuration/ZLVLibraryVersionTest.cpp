/*
 * Checks that the library version is returned exactly as set and which major number is read from
 * it. The version is program-wide state, so the unset case has to come first.
 */
#include "engine/configuration/ZLVLibraryVersion.h"

#include <gtest/gtest.h>

namespace {

TEST(LibraryVersionTest, MajorNumberOfVersionTexts) {
    // Before any setting (no other test of this program sets the version).
    EXPECT_EQ(ZLV::getLibraryVersion(), "Unknown");
    EXPECT_EQ(ZLV::getLibraryMajorVersion(), -999999);

    struct Case {
        const char* text;
        int32_t major;
    };
    // Leading blanks and a plus sign are accepted and reading stops at the first non-digit, so
    // 7beta.1 gives 7. 2147483648 is one past the int32_t range and gives -999999.
    for (const Case& c : {Case{"8.4.0", 8}, Case{"10", 10}, Case{"0.9.1", 0}, Case{"v8.4.0", -999999},
                          Case{"", -999999}, Case{" 12.1", 12}, Case{"+3.0", 3}, Case{"-2.5", -2},
                          Case{"-0.5", -999999}, Case{"7beta.1", 7}, Case{"2147483647.0", 2147483647},
                          Case{"2147483648.0", -999999}, Case{"99999999999999999999.1", -999999}}) {
        ZLV::setLibraryVersion(c.text);
        EXPECT_EQ(ZLV::getLibraryVersion(), c.text);
        EXPECT_EQ(ZLV::getLibraryMajorVersion(), c.major) << c.text;
    }

    ZLV::setLibraryVersion("8.4.0");
    EXPECT_EQ(ZLV::getLibraryVersion(), "8.4.0");
    EXPECT_EQ(ZLV::getLibraryMajorVersion(), 8);
}

} // namespace
