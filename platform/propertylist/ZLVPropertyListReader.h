#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/propertylist/ZLVPropertyListValue.h"

// Reads the XML form of a property list: a "plist" root element (or a bare value) holding dict, array,
// key, string, integer, real, true and false elements, after an optional XML declaration, document type
// and comments. Texts may use the five named XML entities, character references and CDATA sections.
//
// Other elements (data, date, anything unknown) are skipped with a warning each: in an array the element
// is left out, in a dictionary its key goes with it. Malformed text (a tag that does not close, a key
// without a value, an integer that is not a whole 64-bit number, a real that does not parse, nesting
// deeper than kMaximumDepth, anything after the root) gives nothing, with one warning naming the place.
// Integers stay whole numbers and reals are read to the nearest double, so a list written by Python's
// plistlib reads back exactly. Pure functions: safe from any thread.
class ZLVPropertyListReader {
public:
    // Arrays and dictionaries nested deeper than this are refused, so hostile input cannot exhaust the
    // stack.
    static constexpr int kMaximumDepth = 128;

    static std::optional<ZLVPropertyListValue> read(std::string_view xml);
    // The file's text, read; a file that cannot be opened gives nothing with a warning.
    static std::optional<ZLVPropertyListValue> readFile(const std::string& path);

    ZLVPropertyListReader() = delete;
};
