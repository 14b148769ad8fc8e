#include "engine/backend/__ZLVApiResponse.h"

#include <gtest/gtest.h>

namespace {

TEST(ApiResponseTest, SuccessAndErrorForms) {
    const __ZLVApiResponse success("{\"a\":1}", __ZLVHttpResponseCode::OK);
    EXPECT_EQ(success.getBody(), "{\"a\":1}");
    EXPECT_EQ(success.getError(), "");
    EXPECT_EQ(success.getErrorDetail(), "");

    const __ZLVApiResponse withDetail("Request failed", "the body", __ZLVHttpResponseCode::NotFound);
    EXPECT_EQ(withDetail.getBody(), "");
    EXPECT_EQ(withDetail.getError(), "Request failed");
    EXPECT_EQ(withDetail.getErrorDetail(), "the body");

    const __ZLVApiResponse withoutDetail("Failed to connect", "", __ZLVHttpResponseCode::Retryable);
    EXPECT_EQ(withoutDetail.getErrorDetail(), "Failed to connect");
    EXPECT_EQ(withoutDetail.getCode(), __ZLVHttpResponseCode::Retryable);
}

TEST(ApiResponseTest, SuccessfulExactlyFor200201And204) {
    for (int code = -1; code < 600; ++code) {
        const bool expected = code == 200 || code == 201 || code == 204;
        EXPECT_EQ(__ZLVApiResponse("", static_cast<__ZLVHttpResponseCode>(code)).isSuccessful(), expected)
            << code;
        EXPECT_EQ(__ZLVApiResponse("e", "", static_cast<__ZLVHttpResponseCode>(code)).isSuccessful(),
                  expected)
            << code;
    }
}

} // namespace
