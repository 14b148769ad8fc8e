#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/propertylist/ZLVPropertyListValue.h"

// Reads property lists in both forms: the binary one ("bplist00") and the XML one, a "plist" root
// element (or a bare value) holding dict, array, key, string, integer, real, true and false elements.
// libplist reads the values; the XML form is first read by libxml2, which says where text is malformed
// (line and column), and held to the rules libplist lets pass. A binary list is read by libplist and
// written out as XML by libplist, then read as an XML one.
//
// Elements this reader does not take (data, date, anything unknown) are skipped with a warning each: in
// an array the element is left out, in a dictionary its key goes with it. A binary list's identifier
// reads as the dictionary libplist writes for it ({"CF$UID": n}), and a binary key holding a NUL is cut
// there, as libplist writes it. Malformed input (XML that is not well formed, a key without a value, a key
// outside a dictionary, an integer that is not a whole signed 64-bit number, a real that does not parse
// or is too large, nesting deeper than kMaximumDepth, more than one value in the plist element, a
// binary list that libplist cannot read or that announces more than kMaximumBinaryObjects objects, more
// than kMaximumBytes) gives nothing, with one warning, naming the place where the XML reader knows it.
// Integers stay whole numbers and reals are read to the nearest double, so a list written by Python's
// plistlib reads back exactly. Pure functions: safe from any thread.
class ZLVPropertyListReader {
public:
    // Arrays and dictionaries nested deeper than this are refused, so hostile input cannot exhaust the
    // stack.
    static constexpr int kMaximumDepth = 128;
    // The longest list read (bytes).
    static constexpr size_t kMaximumBytes = 4u << 20;
    // The binary form's objects, from its trailer: a bound on its nesting, which libplist reads by
    // recursion.
    static constexpr uint64_t kMaximumBinaryObjects = 10000;

    static std::optional<ZLVPropertyListValue> read(std::string_view bytes);
    // The file's bytes, read; a file that cannot be opened gives nothing with a warning.
    static std::optional<ZLVPropertyListValue> readFile(const std::string& path);

    ZLVPropertyListReader() = delete;
};
