#pragma once

#include "platform/network/ZLVURL.h"

#include <optional>
#include <string_view>

// What the library adds to the platform's address: making one from outside text without ever failing
// hard. Keeps no state; safe from any thread.
class ZLVURLZelvor {
public:
    // The address of `text`; none for an absent, empty or malformed text. An absent text also writes the
    // error line "Exception while initialising NSURL with string '(null)' - ..." (the platform raises
    // there; this never does).
    static std::optional<ZLVURL> zlv_safeInitWithString(std::optional<std::string_view> text);

    ZLVURLZelvor() = delete;
};
