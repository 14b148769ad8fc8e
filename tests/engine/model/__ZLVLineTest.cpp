/*
 * Checks that a line keeps its end points in the order given, so swapping them gives another line
 * of equal length (3 across and 4 up make 5), and that two coinciding ends are accepted with
 * length 0.
 */
#include "engine/model/__ZLVLine.h"

#include <gtest/gtest.h>

namespace {

TEST(LineTest, KeepsItsDirection) {
    const __ZLVLine line(1, 2, 4, 6);
    EXPECT_EQ(line.getStartX(), 1);
    EXPECT_EQ(line.getStartY(), 2);
    EXPECT_EQ(line.getEndX(), 4);
    EXPECT_EQ(line.getEndY(), 6);
    EXPECT_EQ(line.getLength(), 5);
    const __ZLVLine reversed(line.getEnd(), line.getStart());
    EXPECT_EQ(reversed.getLength(), 5);
    EXPECT_EQ(reversed.getStart(), __ZLVPoint(4, 6));
    EXPECT_EQ(reversed.getEnd(), __ZLVPoint(1, 2));
}

TEST(LineTest, ZeroLengthLineIsAllowed) {
    const __ZLVLine point({3, 3}, {3, 3});
    EXPECT_EQ(point.getLength(), 0);
    EXPECT_EQ(point.getStart(), __ZLVPoint(3, 3));
    EXPECT_EQ(point.getEnd(), __ZLVPoint(3, 3));
}

} // namespace
