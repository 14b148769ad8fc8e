#pragma once

#include <cstddef>

// A run of a text: the first byte and the number of bytes. The toolkit counts texts in bytes of their
// UTF-8 form (the platform counts UTF-16 units; the two agree for the ASCII texts the screens edit).
struct ZLVRange {
    size_t location = 0;
    size_t length = 0;

    size_t end() const { return location + length; }
    friend bool operator==(const ZLVRange&, const ZLVRange&) = default;
};
