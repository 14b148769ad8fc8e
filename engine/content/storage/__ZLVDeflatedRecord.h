#pragma once

#include <cstdint>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

// A stored record's bytes compressed with zlib (deflate) while they are written, and inflated while
// they are read: neither side ever holds the record's whole uncompressed bytes, only 64 kB pieces.
// A site graph's serialized form is mostly repeated version words and lengths, about ten times its
// deflated size; storing it deflated saves as many database pages (each one enciphered) and the
// copies SQLite makes of a row.
//
// Stored form: the word kWord, the length of the uncompressed bytes (u64), then one zlib stream. A
// row in the record's own form never starts with kWord (it starts with a pointer's or a container's
// version word), so readers tell the two apart and keep reading rows written before.
//
// Reading trusts nothing stored: a stream that is damaged, ends early or inflates to more bytes than
// the stored length is a failed read (the reader sees the end of its stream). Stateless; any thread.
class __ZLVDeflatedRecord {
public:
    // versionWord("__ZLVDeflatedRecord", 1), little-endian first in the bytes.
    static const uint32_t kWord;

    // The deflated form of what `writer` writes into the stream it is given; none when `writer`
    // answered false or compression failed.
    static std::optional<std::string> write(const std::function<bool(std::iostream&)>& writer);
    // The bytes start with kWord.
    static bool isDeflated(std::string_view bytes);
    // Runs `reader` on a stream of the inflated bytes of `bytes` (in the deflated form); its answer,
    // or false when the bytes are not that form or are damaged.
    static bool read(std::string_view bytes, const std::function<bool(std::iostream&)>& reader);
};
