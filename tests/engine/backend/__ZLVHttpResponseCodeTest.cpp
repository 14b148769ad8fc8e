#include "engine/backend/__ZLVHttpResponseCode.h"

#include <gtest/gtest.h>

namespace {

TEST(HttpResponseCodeTest, NamedValuesPrintNameAndNumber) {
    struct Case {
        int32_t code;
        const char* text;
    };
    const Case cases[] = {
        {418, "IamATeapot (418)"},
        {452, "Unexpected code range end marker (452)"},
        {227, "Unexpected code range end marker (227)"},
        {512, "Unexpected code range end marker (512)"},
        {-1, "Retryable (-1)"},
        {0, "Undefined (0)"},
        {200, "OK (200)"},
        {299, "RedirectionStart (299)"},
        {309, "RedirectionEnd (309)"},
        {400, "BadRequest (400)"},
        {414, "URITooLong (414)"},
        {511, "NetworkAuthenticationRequired (511)"},
        // Unnamed values print as plain numbers.
        {499, "499"},
        {209, "209"},
        {-2, "-2"},
        {600, "600"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(__ZLVHttpResponseCodeToString(static_cast<__ZLVHttpResponseCode>(c.code)), c.text);
    }
    EXPECT_EQ(__ZLVHttpResponseCodeToString(__ZLVHttpResponseCode::NotFound), "NotFound (404)");
}

} // namespace
