/*
 * Turns property list bytes into values by sending both forms through one XML path. A binary list
 * first becomes XML text; readXml parses the text, has XmlPropertyListCheck validate and prune the
 * tree, saves it again and hands the result to libplist, whose tree PlistConversion then walks.
 * Failures on the way are thrown as PropertyListMalformed and caught in read(), where they become
 * one warning and an empty result. Skipped names are gathered throughout but logged only on
 * success, so a refused list gives just that one warning.
 */
#include "platform/propertylist/ZLVPropertyListReader.h"

#include "engine/core/__ZLVLogger.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlsave.h>
#include <plist/plist.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace {

// Only input starting with these eight bytes takes the binary path; anything else goes to the XML
// parser and fails there if it is not XML.
constexpr std::string_view kBinarySignature = "bplist00";
// The binary form's trailer: sizes, then the object count, the top object and the offset table's place.
constexpr size_t kBinaryTrailerBytes = 32;
// An offset within the trailer, not within the whole input.
constexpr size_t kBinaryObjectCountAt = 8;

// Why and where the input stopped making sense; `line` 0 when no place is known.
struct PropertyListMalformed {
    std::string reason;
    long line = 0;
    int column = 0;
};

// These deleters release library objects on every way out of a function, a thrown
// PropertyListMalformed included.
struct XmlDocumentFree {
    void operator()(xmlDoc* document) const { xmlFreeDoc(document); }
};
struct XmlContextFree {
    void operator()(xmlParserCtxt* context) const { xmlFreeParserCtxt(context); }
};
// plist_free releases a node with its whole subtree, so only a root may be held this way; nodes
// reached from it are borrowed.
struct PlistFree {
    void operator()(void* node) const { plist_free(static_cast<plist_t>(node)); }
};
using PlistNode = std::unique_ptr<void, PlistFree>;

// The view points into the node's own name and must not outlive it; checkValue copies a skipped
// name before the caller frees the element.
std::string_view elementName(const xmlNode* node) {
    return reinterpret_cast<const char*>(node->name);
}

// Empty text counts as blank too.
bool isBlank(std::string_view text) {
    return text.find_first_not_of(" \t\r\n") == std::string_view::npos;
}

// xmlNodeGetContent returns a newly allocated string that joins the text of all descendants; it is
// copied, then given back with xmlFree.
std::string textOf(const xmlNode* node) {
    xmlChar* content = xmlNodeGetContent(node);
    std::string text = content != nullptr ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    return text;
}

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) {
        return {};
    }
    // A non-blank exists here, so the second search cannot fail. For two blanks, "42" and a
    // newline, first is 2 and the last non-blank is 3, so 3 - 2 + 1 = 2 characters are kept.
    return text.substr(first, text.find_last_not_of(" \t\r\n") - first + 1);
}

// Holds the XML tree to the rules of a property list that libplist does not check, and takes out the
// elements this reader skips (with their keys), so that libplist reads only what is kept.
class XmlPropertyListCheck {
public:
    // The value of the document, checked; throws PropertyListMalformed.
    void checkDocument(xmlNode* root) {
        // A root with another name stays the value itself, and checkValue judges it.
        xmlNode* value = root;
        if (elementName(root) == "plist") {
            value = nullptr;
            for (xmlNode* child = root->children; child != nullptr; child = child->next) {
                if (child->type == XML_ELEMENT_NODE) {
                    if (value != nullptr) {
                        fail(child, "more than one value in the plist element");
                    }
                    value = child;
                } else {
                    checkNotText(child);
                }
            }
            if (value == nullptr) {
                fail(root, "the plist element holds no value");
            }
        }
        // Inside a container a skipped element can be taken out, but skipping the root would leave
        // no value, so here it is an error.
        if (!checkValue(value, 1)) {
            fail(value, "the root element is not one this reader reads");
        }
    }

    const std::vector<std::string>& skipped() const { return _skipped; }

private:
    [[noreturn]] static void fail(const xmlNode* node, std::string reason) {
        // A tree node knows its line but no column, hence the 0; parse errors in readXml carry
        // both.
        throw PropertyListMalformed{std::move(reason), node != nullptr ? xmlGetLineNo(node) : 0, 0};
    }

    // Only blanks and comments between the elements of a container.
    static void checkNotText(const xmlNode* node) {
        if ((node->type == XML_TEXT_NODE || node->type == XML_CDATA_SECTION_NODE) && !isBlank(textOf(node))) {
            fail(node, "text where an element was expected");
        }
        // The parser leaves entities unexpanded, so a reference shows up as a node of its own,
        // which the text test above does not cover.
        if (node->type == XML_ENTITY_REF_NODE) {
            fail(node, "an entity where an element was expected");
        }
    }

    // Needed because textOf joins nested text: an integer element holding 1 and a nested element
    // holding 2 would otherwise read as 12.
    static void checkTextOnly(const xmlNode* element) {
        for (const xmlNode* child = element->children; child != nullptr; child = child->next) {
            if (child->type == XML_ELEMENT_NODE) {
                fail(child, "an element inside <" + std::string(elementName(element)) + ">");
            }
        }
    }

    // For true and false the name alone is the value, so text inside would be lost unnoticed.
    static void checkEmpty(const xmlNode* element) {
        checkTextOnly(element);
        if (!isBlank(textOf(element))) {
            fail(element, "text inside <" + std::string(elementName(element)) + ">");
        }
    }

    // False when the element is one this reader skips (the caller takes it out).
    bool checkValue(xmlNode* element, int depth) {
        // The root is at depth 1 and every container adds 1, for plain values too: a string inside
        // 127 nested arrays is at depth 128 and passes, inside 128 arrays it is at 129 and fails.
        // Testing before the descent bounds the recursion.
        if (depth > ZLVPropertyListReader::kMaximumDepth) {
            fail(element, "nesting deeper than " + std::to_string(ZLVPropertyListReader::kMaximumDepth));
        }
        const std::string_view name = elementName(element);
        if (name == "dict") {
            checkDictionary(element, depth);
        } else if (name == "array") {
            checkArray(element, depth);
        } else if (name == "string") {
            checkTextOnly(element);
        } else if (name == "integer") {
            checkInteger(element);
        } else if (name == "real") {
            checkReal(element);
        } else if (name == "true" || name == "false") {
            checkEmpty(element);
        } else if (name == "key") {
            fail(element, "a key outside a dictionary");
        } else if (name == "plist") {
            fail(element, "a plist element inside another");
        } else {
            _skipped.emplace_back(name);
            // The element is left in the tree, since in a dictionary the caller must remove its
            // key along with it.
            return false;
        }
        return true;
    }

    // Children alternate between key and value: key is null while a key is expected and set while
    // its value is awaited. With key a, a date, key b and true, a is held, the date is refused,
    // both are taken out, and b with true remains.
    void checkDictionary(xmlNode* dictionary, int depth) {
        xmlNode* key = nullptr;
        for (xmlNode* child = dictionary->children; child != nullptr;) {
            // Read before the checks, because takeOut may free child and its next pointer with it.
            xmlNode* next = child->next;
            if (child->type != XML_ELEMENT_NODE) {
                checkNotText(child);
            } else if (key == nullptr) {
                if (elementName(child) != "key") {
                    fail(child, "a dictionary entry does not start with a key");
                }
                checkTextOnly(child);
                key = child;
            } else {
                if (elementName(child) == "key") {
                    // Two keys in a row: the first is the one at fault, so the error names it and
                    // its line.
                    fail(key, "the key \"" + textOf(key) + "\" has no value");
                }
                if (!checkValue(child, depth + 1)) {
                    takeOut(key);
                    takeOut(child);
                }
                // Also needed after takeOut, when key would point to freed memory.
                key = nullptr;
            }
            child = next;
        }
        // The dictionary ended while a value was still awaited.
        if (key != nullptr) {
            fail(key, "the key \"" + textOf(key) + "\" has no value");
        }
    }

    void checkArray(xmlNode* array, int depth) {
        for (xmlNode* child = array->children; child != nullptr;) {
            xmlNode* next = child->next;
            if (child->type != XML_ELEMENT_NODE) {
                checkNotText(child);
            } else if (!checkValue(child, depth + 1)) {
                // Later elements move up: 1, a date and 2 become an array of 1 and 2.
                takeOut(child);
            }
            child = next;
        }
    }

    static void checkInteger(const xmlNode* element) {
        checkTextOnly(element);
        const std::string text = trimmed(textOf(element));
        const char* begin = text.data();
        // std::from_chars takes a minus sign but no plus, so a leading plus is stepped over.
        if (!text.empty() && text[0] == '+') {
            ++begin;
        }
        int64_t integer = 0;
        const auto [end, error] = std::from_chars(begin, text.data() + text.size(), integer);
        // Parsing must reach the end of the text: 12a stops after 12 and 0x10 after its 0, so both
        // are refused. 9223372036854775808 is one above the largest int64_t and gives a range
        // error.
        if (text.empty() || error != std::errc() || end != text.data() + text.size()) {
            fail(element, "\"" + text + "\" is not a whole 64-bit number");
        }
    }

    static void checkReal(const xmlNode* element) {
        checkTextOnly(element);
        const std::string text = trimmed(textOf(element));
        char* end = nullptr;
        // strtod sets errno on a range error but does not clear it on success, so a value left by
        // an earlier call must be wiped first.
        errno = 0;
        const double real = std::strtod(text.c_str(), &end);
        // A real too small for a double reads as the nearest one, as the writer meant.
        if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(real) ||
            (errno == ERANGE && std::abs(real) > 1.0)) {
            fail(element, "\"" + text + "\" is not a real number");
        }
    }

    // xmlFreeNode does not detach the node, so it is unlinked first; otherwise its parent and
    // siblings would keep pointers to freed memory.
    static void takeOut(xmlNode* node) {
        xmlUnlinkNode(node);
        xmlFreeNode(node);
    }

    std::vector<std::string> _skipped;
};

// libplist's tree as values; elements of no kind this reader takes are left out (with their keys).
class PlistConversion {
public:
    // Gives nothing for a node that is left out, and the enclosing array or dictionary then omits
    // it. Depth counts as in checkValue, from 1 at the root.
    std::optional<ZLVPropertyListValue> convert(plist_t node, int depth) {
        if (depth > ZLVPropertyListReader::kMaximumDepth) {
            throw PropertyListMalformed{"nesting deeper than " +
                                        std::to_string(ZLVPropertyListReader::kMaximumDepth)};
        }
        switch (plist_get_node_type(node)) {
        case PLIST_BOOLEAN: {
            uint8_t boolean = 0;
            plist_get_bool_val(node, &boolean);
            return ZLVPropertyListValue(boolean != 0);
        }
        case PLIST_UINT: {
            // Receives the raw 64 bits: -1 arrives as 18446744073709551615, and the cast turns it
            // back into -1.
            uint64_t integer = 0;
            plist_get_uint_val(node, &integer);
            // libplist keeps signed integers in two's complement.
            return ZLVPropertyListValue(static_cast<int64_t>(integer));
        }
        case PLIST_REAL: {
            double real = 0.0;
            plist_get_real_val(node, &real);
            return ZLVPropertyListValue(real);
        }
        case PLIST_STRING: {
            uint64_t length = 0;
            // The pointer belongs to the node, so the text is copied while the tree is alive.
            const char* text = plist_get_string_ptr(node, &length);
            return ZLVPropertyListValue(
                std::string(text != nullptr ? text : "", text != nullptr ? length : 0));
        }
        case PLIST_ARRAY: {
            ZLVPropertyListValue::Array array;
            const uint32_t count = plist_array_get_size(node);
            for (uint32_t i = 0; i < count; ++i) {
                // The item is borrowed from the array and must not be freed here.
                if (auto value = convert(plist_array_get_item(node, i), depth + 1)) {
                    array.push_back(std::move(*value));
                }
            }
            return ZLVPropertyListValue(std::move(array));
        }
        case PLIST_DICT:
            return convertDictionary(node, depth);
        // The XML check has already taken out date and data elements by name; these cases hold
        // libplist's tree to the same rule.
        case PLIST_DATE:
            return skip("date");
        case PLIST_DATA:
            return skip("data");
        case PLIST_UID:
            return skip("uid");
        default:
            return skip("unknown");
        }
    }

    const std::vector<std::string>& skipped() const { return _skipped; }

private:
    std::optional<ZLVPropertyListValue> skip(const char* name) {
        _skipped.emplace_back(name);
        return std::nullopt;
    }

    std::optional<ZLVPropertyListValue> convertDictionary(plist_t node, int depth) {
        ZLVPropertyListValue::Dictionary dictionary;
        plist_dict_iter iterator = nullptr;
        plist_dict_new_iter(node, &iterator);
        // The iterator is allocated for the caller; this owner frees it even when a nested convert
        // throws because of depth.
        const std::unique_ptr<void, decltype(&std::free)> iteratorOwner(iterator, &std::free);
        for (;;) {
            char* key = nullptr;
            plist_t item = nullptr;
            // Each turn gives a newly allocated key, freed by keyOwner, and an item borrowed from
            // the dictionary. A null item marks the end.
            plist_dict_next_item(node, iterator, &key, &item);
            const std::unique_ptr<char, decltype(&std::free)> keyOwner(key, &std::free);
            if (item == nullptr) {
                break;
            }
            if (auto value = convert(item, depth + 1)) {
                // Should a key come twice, the later value replaces the earlier one.
                dictionary.insert_or_assign(key != nullptr ? std::string(key) : std::string(),
                                            std::move(*value));
            }
        }
        // Made in place: a temporary's destruction inlined here reads to GCC 12 as a variant maybe used
        // uninitialized (GCC bug 80635), the one warning a release build would print.
        return std::optional<ZLVPropertyListValue>(std::in_place, std::move(dictionary));
    }

    std::vector<std::string> _skipped;
};

void logSkipped(const std::vector<std::string>& names) {
    for (const auto& name : names) {
        ZLV_LOG_WARNING("Property list element <%s> is not read, skipped", name.c_str());
    }
}

PlistNode readBinary(std::string_view bytes) {
    // At least 8 + 32 = 40 bytes are needed; with fewer, the trailer pointer below would overlap
    // the signature or start before the input.
    if (bytes.size() < kBinarySignature.size() + kBinaryTrailerBytes) {
        throw PropertyListMalformed{"a binary list shorter than its trailer"};
    }
    const auto* trailer = reinterpret_cast<const uint8_t*>(bytes.data() + bytes.size() - kBinaryTrailerBytes);
    uint64_t objects = 0;
    for (size_t i = 0; i < 8; ++i) {
        // Most significant byte first: six zero bytes followed by 0x01 and 0x2C give 1 * 256 + 44
        // = 300.
        objects = (objects << 8) | trailer[kBinaryObjectCountAt + i];
    }
    // Must come before plist_from_bin, whose recursion this limit bounds; a count of exactly 10000
    // passes.
    if (objects > ZLVPropertyListReader::kMaximumBinaryObjects) {
        throw PropertyListMalformed{"a binary list of more than " +
                                    std::to_string(ZLVPropertyListReader::kMaximumBinaryObjects) +
                                    " objects"};
    }
    plist_t root = nullptr;
    // The cast loses nothing, as read() has already limited the size to 4194304 bytes.
    plist_from_bin(bytes.data(), static_cast<uint32_t>(bytes.size()), &root);
    if (root == nullptr) {
        throw PropertyListMalformed{"libplist cannot read the binary list"};
    }
    return PlistNode(root);
}

std::string binaryAsXml(std::string_view bytes) {
    const PlistNode root = readBinary(bytes);
    char* text = nullptr;
    uint32_t length = 0;
    plist_to_xml(static_cast<plist_t>(root.get()), &text, &length);
    // The buffer is libplist's and goes back through its own function; the returned string is a
    // copy.
    const std::unique_ptr<char, decltype(&plist_to_xml_free)> textOwner(text, &plist_to_xml_free);
    if (text == nullptr) {
        throw PropertyListMalformed{"libplist cannot write the binary list as XML"};
    }
    return std::string(text, length);
}

PlistNode readXml(std::string_view bytes, std::vector<std::string>& skipped) {
    const std::unique_ptr<xmlParserCtxt, XmlContextFree> context(xmlNewParserCtxt());
    if (!context) {
        throw PropertyListMalformed{"no memory for the XML reader"};
    }
    // No network, no output of libxml2's own, and CDATA as plain text; entities stay unexpanded.
    const std::unique_ptr<xmlDoc, XmlDocumentFree> document(
        xmlCtxtReadMemory(context.get(), bytes.data(), static_cast<int>(bytes.size()), nullptr, nullptr,
                          XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING | XML_PARSE_NOCDATA));
    if (!document || !context->wellFormed) {
        const xmlError* error = xmlCtxtGetLastError(context.get());
        // The error belongs to the context, so its message is copied while the context lives.
        // libxml2 ends its messages with a newline, which trimmed removes; int2 holds the column
        // of a parse error.
        std::string reason =
            error != nullptr && error->message != nullptr ? trimmed(error->message) : "not XML";
        throw PropertyListMalformed{std::move(reason), error != nullptr ? error->line : 0,
                                    error != nullptr ? error->int2 : 0};
    }
    xmlNode* root = xmlDocGetRootElement(document.get());
    if (root == nullptr) {
        throw PropertyListMalformed{"no root element"};
    }
    XmlPropertyListCheck check;
    // Prunes the document in place, so it has to run before the save below, or libplist would be
    // given the skipped elements.
    check.checkDocument(root);
    skipped = check.skipped();
    // Empty elements written open and closed: libplist's reader refuses an empty key written as "<key/>".
    const std::unique_ptr<xmlBuffer, decltype(&xmlBufferFree)> text(xmlBufferCreate(), &xmlBufferFree);
    xmlSaveCtxt* save = text ? xmlSaveToBuffer(text.get(), "UTF-8", XML_SAVE_NO_EMPTY) : nullptr;
    if (save == nullptr || xmlSaveDoc(save, document.get()) < 0) {
        if (save != nullptr) {
            xmlSaveClose(save);
        }
        throw PropertyListMalformed{"no memory for the XML writer"};
    }
    // Closing flushes pending output into the buffer, so the length may only be read afterwards.
    xmlSaveClose(save);
    // Stays null both when the buffer is empty and when libplist fails, so one test below covers
    // both.
    plist_t value = nullptr;
    const int length = xmlBufferLength(text.get());
    if (length > 0) {
        plist_from_xml(reinterpret_cast<const char*>(xmlBufferContent(text.get())),
                       static_cast<uint32_t>(length), &value);
    }
    if (value == nullptr) {
        throw PropertyListMalformed{"libplist cannot read the list"};
    }
    return PlistNode(value);
}

} // namespace

std::optional<ZLVPropertyListValue> ZLVPropertyListReader::read(std::string_view bytes) {
    try {
        // Exactly 4194304 bytes still pass. The limit also keeps the narrowing size casts for the
        // input in range.
        if (bytes.size() > kMaximumBytes) {
            throw PropertyListMalformed{"longer than " + std::to_string(kMaximumBytes) + " bytes"};
        }
        std::vector<std::string> skipped;
        // A binary list is read by libplist, written out as XML by libplist and read as XML: one path of
        // checks for both forms, and libplist's own reading of a dictionary's keys, which stops the
        // process on a binary key holding a NUL, never meets one.
        const PlistNode root = bytes.starts_with(kBinarySignature) ? readXml(binaryAsXml(bytes), skipped)
                                                                   : readXml(bytes, skipped);
        PlistConversion conversion;
        auto value = conversion.convert(static_cast<plist_t>(root.get()), 1);
        // Names from the XML check come first, then those from the conversion.
        skipped.insert(skipped.end(), conversion.skipped().begin(), conversion.skipped().end());
        if (!value) {
            throw PropertyListMalformed{"the root element is not one this reader reads"};
        }
        logSkipped(skipped);
        return value;
    } catch (const PropertyListMalformed& malformed) {
        // Testing for more than 0 also covers the -1 that xmlGetLineNo gives when it finds no
        // line.
        if (malformed.line > 0) {
            ZLV_LOG_WARNING("Property list is malformed at line %ld, column %d: %s", malformed.line,
                            malformed.column, malformed.reason.c_str());
        } else {
            ZLV_LOG_WARNING("Property list is malformed: %s", malformed.reason.c_str());
        }
        return std::nullopt;
    }
}

// Loads the whole file into memory and leaves every check on its content to read(). An empty file
// opens normally and gives an empty string, which read() reports as malformed.
std::optional<ZLVPropertyListValue> ZLVPropertyListReader::readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    if (!file) {
        ZLV_LOG_WARNING("Property list file cannot be opened: %s", path.c_str());
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << file.rdbuf();
    return read(bytes.str());
}
