/*
 * Checks which addresses may serve as the backend's: https with a host, or plain http when the
 * host is the machine itself.
 */
#include "engine/backend/ZLVBackendAddress.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

TEST(BackendAddressTest, OnlyHttpsOrPlainHttpToALoopbackHostIsAllowed) {
    const std::vector<std::pair<std::string, bool>> cases = {
        {"https://backend.example", true},
        {"HTTPS://backend.example/api/", true},
        {"https://user@backend.example:8443/path?query#part", true},
        {"https://[2001:db8::1]:443", true},
        {"http://localhost", true},
        {"http://LocalHost:8080/api", true},
        {"http://127.0.0.1:8080", true},
        {"http://127.255.10.1", true},
        {"http://[::1]:9000/", true},
        {"http://backend.example", false},
        {"http://127.0.0.1.backend.example", false},
        {"http://localhost.backend.example", false},
        {"http://128.0.0.1", false},
        {"http://127.0.0", false},
        {"http://127.0.0.256", false},
        {"http://localhost@backend.example", false},
        {"http://[::2]", false},
        {"ftp://backend.example", false},
        {"backend.example", false},
        {"https://", false},
        {"https:///path", false},
        {"https://backend.example /x", false},
        {"https://backend\n.example", false},
        {"", false},
    };
    for (const auto& [address, allowed] : cases) {
        EXPECT_EQ(ZLV::isAllowedBackendAddress(address), allowed) << address;
    }
}
