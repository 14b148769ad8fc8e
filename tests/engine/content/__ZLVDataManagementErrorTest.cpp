#include "engine/content/__ZLVDataManagementError.h"

#include <gtest/gtest.h>

namespace {

using Error = __ZLVDataManagementError;

TEST(DataManagementErrorTest, TextForm) {
    EXPECT_EQ(Error("Invalid request", 400).toString(), "Invalid request [BadRequest (400)]");
    EXPECT_EQ(Error("", 499).toString(), " [499]");
    EXPECT_EQ(ZLV::errorsToStrings({Error("a", 404), Error("b", -1)}),
              (std::vector<std::string>{"a [NotFound (404)]", "b [Retryable (-1)]"}));
    EXPECT_TRUE(ZLV::errorsToStrings({}).empty());
}

TEST(DataManagementErrorTest, EmptinessLooksAtTheTextOnly) {
    EXPECT_TRUE(Error("", 500).isEmpty());
    EXPECT_FALSE(Error("x", 200).isEmpty());
}

TEST(DataManagementErrorTest, FailuresAreCodesOtherThan200And404) {
    EXPECT_FALSE(ZLV::containsFailure({}));
    EXPECT_FALSE(ZLV::containsFailure({Error("a", 200), Error("b", 404), Error("c", 404)}));
    EXPECT_TRUE(ZLV::containsFailure({Error("a", 200), Error("b", 0)}));
    EXPECT_TRUE(ZLV::containsFailure({Error("", 500)}));
}

} // namespace
