#pragma once

#include "engine/configuration/__ZLVStringList.h"
#include "engine/core/JsonValue.h"
#include "engine/core/__ZLVUuid.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

// Typed readers of single JSON values, for the content converters and the record readers. Each logs a
// warning and throws __ZLVJsonDataError when the value has a kind it cannot read (parseBool excepted,
// which falls back to false). `name` is the member name, for the messages only.
namespace __ZLVJsonHelper {

// Number as it is; string: its leading decimal number (strtod rules), 0 when there is none.
double doubleFromJsonValue(const JsonValue& value);
// Number truncated toward zero; string: its leading decimal integer (atoi rules), 0 when there is
// none. A NaN, an infinity or a value beyond the 32-bit range is refused, never clamped or wrapped.
int32_t intFromJsonValue(const JsonValue& value);
// Number: not zero; string: "true" or "enabled" in any letter case; true; false.
bool boolFromJsonValue(const JsonValue& value);
// Number: six digits after the point ("3.000000"); string; "true"; "false"; null: empty.
std::string stringFromJsonValue(const JsonValue& value);
// Object: member name -> the member's stringFromJsonValue text, trimmed of white space; of repeated
// names the first one counts.
std::map<std::string, std::string> stringMapFromJsonValue(const JsonValue& value);
// The entries of a string list (index -> text) from an array or object; see the configuration's
// string-list item for what each form means.
std::map<int32_t, std::string> stringListEntriesFromJsonValue(const JsonValue& value);
// The same entries as a configuration string-list holder that holds a value and is set.
__ZLVStringList stringListFromJsonValue(const JsonValue& value);

// Number (as stringFromJsonValue writes it) or string; null gives the empty text.
void parseString(const JsonValue& value, std::string& out, const std::string& name);
// Array: each element through stringFromJsonValue; replaces `out` and returns a copy of it.
std::vector<std::string> parseStringList(const JsonValue& value, std::vector<std::string>& out,
                                         const std::string& name);
// String holding a valid identifier text; null gives the nil identifier.
void parseUuid(const JsonValue& value, __ZLVUuid& out, const std::string& name);
// Number only.
double parseDouble(const JsonValue& value, double& out, const std::string& name);
// Number only, truncated toward zero; a NaN, an infinity or a value beyond 32 bits is refused.
void parseInt(const JsonValue& value, int32_t& out, const std::string& name);
// Null: false; true; false; anything else through boolFromJsonValue, or false when that refuses it.
// Never throws.
bool parseBool(const JsonValue& value, bool& out, const std::string& name);

// Range checks of content fields (ranges in engine/content/ZLVContentRanges.h). Outside the range they
// throw __ZLVJsonRangeError naming `name` and log nothing: the document's reader counts the entries so
// refused and reports them once. A NaN is outside every range.
void requireInRange(double value, double lowest, double highest, const std::string& name);
// A number (kinds as parseInt) truncated toward zero within [lowest, highest], or ZLV::kUnset, which
// stands for none: identifiers and level indices.
void parseIntInRange(const JsonValue& value, int32_t& out, const std::string& name, int32_t lowest,
                     int32_t highest);

} // namespace __ZLVJsonHelper
